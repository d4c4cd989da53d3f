// What the programs make in the group-shared data folder, while another
// member of the group puts something else at its name before each of
// their later system calls on that name: a file of his own, open to
// everyone and set-user-ID, or a link to a private file of the user
// running the program (0600, in her own 0700 folder), the two by turns,
// one or the other first. The race is won every time: the program runs
// traced and he acts just before each such call. Nothing she makes gets
// another mode than the folder gives, and her private file stays as it
// was, mode and all.
#include "common/DataFolders.h"
#include "monitor/core/startup/DataFolderSetup.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "tests/support/NamedCalls.h"
#include "tests/support/PlantedFiles.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>

namespace {

namespace fs = std::filesystem;

constexpr uid_t kVictim = 47101;
constexpr const char* kSecret = "KEPT-FROM-THE-GROUP";
const std::string kSecretText = std::string("[Private]\r\nKey=") + kSecret + "\r\n";

struct Maker {
    const char* label;
    const char* name;  // what she makes in the data folder
    // Her calls that make it (the calls after them are the ones he races).
    std::set<std::string> makingCalls;
    // She makes it, as the program does; base holds her folder "old".
    std::function<void(const std::string& data, const std::string& base)> make;
    mode_t mode;  // what the folder gives it
};

void PrintTo(const Maker& m, std::ostream* os) { *os << m.label; }

const Maker kMakers[] = {
    {"data_folder_copy", "Quorvane.ini", {"rename", "renameat", "renameat2"},
     [](const std::string& data, const std::string& base) {
         DataFolders::rgbCopyFiles(base + "/old", data, "*.ini");
     },
     0664},
    {"new_call_log", "CallLogs.txt", {"open", "openat"},
     [](const std::string& data, const std::string&) { modMain::CreateCallLogWhenMissing(data + "/CallLogs.txt"); },
     0664},
    {"wave_files_folder", "WaveFiles", {"mkdir", "mkdirat"},
     [](const std::string& data, const std::string& base) { modMain::PrepareWaveFiles(data, base + "/program"); },
     02775},
};

struct Order {
    const char* label;
    bool linkFirst;
};

void PrintTo(const Order& o, std::ostream* os) { *os << o.label; }

class SwapBeforeEachCall : public ::testing::TestWithParam<std::tuple<Maker, Order>> {};

TEST_P(SwapBeforeEachCall, NothingSheMakesTakesAnotherModeAndHerPrivateFileStays) {
    if (const std::string why = qvtest::SecondUserSkipReason(); !why.empty()) GTEST_SKIP() << why;
    const auto& [maker, order] = GetParam();
    const qvtest::SharedFolderScene base(kVictim, kSecretText);
    ASSERT_TRUE(base.ready());
    const std::string& data = base.data();
    const std::string& secret = base.secret();
    // Her data folder of an earlier version, and the program's folder.
    for (const std::string& folder : {base / "old", base / "program"}) fs::create_directory(folder);
    ASSERT_EQ(::chown((base / "old").c_str(), kVictim, kVictim), 0);
    ASSERT_EQ(::chmod((base / "old").c_str(), 0700), 0);
    qvtest::WriteFile(base / "old/Quorvane.ini", "[Options]\r\nSpeech=1\r\n");
    ASSERT_EQ(::chown((base / "old/Quorvane.ini").c_str(), kVictim, kVictim), 0);
    const std::string name = data + "/" + maker.name;
    platform::testing::ScriptedMessageBoxes boxes;  // a refusal's box is answered by default

    bool made = false;
    int swaps = 0;
    const auto swap = [&] {
        const bool link = (swaps++ % 2 == 0) == order.linkFirst;
        const int done = qvtest::ExitCodeOf(qvtest::StartAsUser(qvtest::kOtherUser, [&] {
            ::rename(name.c_str(), (data + "/.aside" + std::to_string(swaps)).c_str());
            if (link) return ::symlink(secret.c_str(), name.c_str()) == 0;
            const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            const bool written = fd >= 0 && ::write(fd, "theirs\r\n", 8) == 8 && ::fchmod(fd, 04777) == 0;
            if (fd >= 0) ::close(fd);
            return written;
        }));
        EXPECT_EQ(done, 0) << "the other user's swap " << swaps << " failed";
    };
    const int ran = qvtest::RunTracedAsUser(
        kVictim, name,
        [&](const qvtest::NamedCall& call) {
            if (made) swap();
            // A rename names the file it replaces second.
            if (maker.makingCalls.count(call.call) && (call.call.rfind("rename", 0) != 0 || call.argument > 0))
                made = true;
        },
        [&] {
            ::umask(022);
            maker.make(data, base.path());
            return true;
        });
    ASSERT_TRUE(ran == 0 || ran == 1 || ran == 2) << "her run failed to start: " << ran;
    ASSERT_TRUE(made) << "she never made " << name;

    base.ExpectPrivateFileKept();
    struct stat st {};
    for (const auto& entry : fs::directory_iterator(data)) {
        const std::string path = entry.path();
        if (::lstat(path.c_str(), &st) != 0 || st.st_uid != kVictim) continue;
        if (S_ISREG(st.st_mode)) {
            EXPECT_EQ(st.st_mode & 07777, maker.mode) << path;
            EXPECT_EQ(qvtest::ReadFile(path).find(kSecret), std::string::npos) << path;
        } else if (path == name) {
            EXPECT_EQ(st.st_mode & 07777, maker.mode) << path;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Makers, SwapBeforeEachCall,
                         ::testing::Combine(::testing::ValuesIn(kMakers),
                                            ::testing::Values(Order{"his_file_first", false},
                                                              Order{"link_first", true})),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).label) + "_" + std::get<1>(info.param).label;
                         });

// The wave files the program brings with it move into the folder made
// for them at the first start. The folder is the group's as soon as it is
// made: before her first call on a wave file's name there he puts a link
// to her private file, which the move never writes.
TEST(WaveFilesMovedIn, NeverGoThroughALinkPutAtTheirName) {
    if (const std::string why = qvtest::SecondUserSkipReason(); !why.empty()) GTEST_SKIP() << why;
    const qvtest::SharedFolderScene base(kVictim, kSecretText);
    ASSERT_TRUE(base.ready());
    const std::string& data = base.data();
    const std::string& secret = base.secret();
    // The program's folder is root's, as installed: a wave file is copied
    // out of it, not renamed.
    const std::string program = base / "program";
    fs::create_directory(program);
    qvtest::WriteFile(program + "/ring.wav", "RIFF....WAVEfmt ");
    const std::string name = data + "/WaveFiles/ring.wav";
    platform::testing::ScriptedMessageBoxes boxes;

    int planted = -1;
    const int ran = qvtest::RunTracedAsUser(
        kVictim, name,
        [&](const qvtest::NamedCall& call) {
            if (call.count != 1) return;
            planted = qvtest::ExitCodeOf(qvtest::StartAsUser(
                qvtest::kOtherUser, [&] { return ::symlink(secret.c_str(), name.c_str()) == 0; }));
        },
        [&] {
            ::umask(022);
            return modMain::PrepareWaveFiles(data, program);
        });
    ASSERT_EQ(ran, 0);
    ASSERT_EQ(planted, 0) << "his link was not put at " << name;
    base.ExpectPrivateFileKept();
}

}  // namespace
