// Every file the programs read and then rewrite in the group-shared data
// folder, while another member of the group swaps its name back and forth
// between a link to a private file of the user running the program (0600,
// in her own 0700 folder) and a regular file of his own, open to everyone.
// Whatever each of her many rewrites leaves at the name is never her
// private file's content, never open to everyone and never closed to the
// group; her private file stays as it was.
#include "common/DataFolders.h"
#include "monitor/core/history/CallLogRewrite.h"
#include "monitor/phonebook/DBmodule.h"
#include "monitor/phonebook/DbCompaction.h"
#include "monitor/phonebook/PhonebookRecord.h"
#include "monitor/phonebook/dialing/AreaCodeRules.h"
#include "monitor/phonebook/dialing/SpeedDB.h"
#include "platform/ProfileFile.h"
#include "tests/support/NamedCalls.h"
#include "tests/support/PlantedFiles.h"
#include "tests/support/TestEnv.h"
#include "wizard/WizardSettings.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

namespace {

namespace fs = std::filesystem;

constexpr uid_t kVictim = 47101;
// The private file's text, which no rewrite may carry into the folder.
constexpr const char* kSecret = "KEPT-FROM-THE-GROUP";
// His swaps of the name; her rewrites go on until the last is done. On a
// slow machine he goes on until he has moved this many of hers aside.
constexpr int kSwaps = 300;
constexpr int kHersAtLeast = 10;

struct Rewriter {
    const char* name;  // the file's name in the data folder
    std::string theirs;  // what the other user's own file holds
    // One rewrite, as the program that makes it does; a refusal throws or
    // returns, either is fine.
    std::function<void(const std::string& folder)> rewrite;
    const char* label;  // the case's name
};

void PrintTo(const Rewriter& r, std::ostream* os) { *os << r.label; }

// A phonebook with a deleted record, which its compaction rewrites.
std::string PhonebookToCompact() {
    qvtest::TempDir dir;
    phonebook::Database db{phonebook::PhonebookRecord::NumberFields()};
    DBmodule::CreatePhonebook(db, dir / "contacts.dat");
    db.Open(dir / "contacts.dat");
    for (const char* name : {"Lee", "Kim"}) {
        db.AddNew();
        db.SetField("Last", name);
    }
    db.SetCurrentRecord(1);
    db.Delete();
    db.Close();
    return qvtest::ReadFile(dir / "contacts.dat");
}

std::vector<Rewriter> Rewriters() {
    return {
        {"Quorvane.ini", "[Options]\r\nShared=1\r\n",
         [](const std::string& folder) {
             platform::profile::WriteString(folder + "/Quorvane.ini", "Options", "Speech", "1");
         },
         "settings_key"},
        {"Quorvane.ini", "[Options]\r\nShared=1\r\n",
         [](const std::string& folder) { platform::profile::DeleteSection(folder + "/Quorvane.ini", "Options"); },
         "settings_section"},
        {"Quorvane.ini", "[Options]\r\nShared=1\r\n[Ports]\r\nActiveLines=4\r\n",
         [](const std::string& folder) { DataFolders::TidyIniFile(folder + "/Quorvane.ini"); }, "settings_tidy"},
        {"quorvane.ini", "[Ports]\r\nActiveLines=2\r\n",
         [](const std::string& folder) {
             wizard::WriteWizardSettings(folder + "/quorvane.ini", {{"Ports", "ActiveLines", "4"}});
         },
         "wizard_settings"},
        {"SpeedDB.dat", "",
         [](const std::string& folder) {
             dialing::SpeedDB(folder + "/SpeedDB.dat").WriteSlots({{3, {"Lee", "5551234567"}}});
         },
         "speed_dial_slots"},
        {"SpeedDB.dat", "",
         [](const std::string& folder) { dialing::SpeedDB(folder + "/SpeedDB.dat").CreateWhenEmpty(); },
         "speed_dial_start"},
        {"areacodes.dat", "555,123\r\n",
         [](const std::string& folder) { dialing::AreaCodeRules(folder).Learn("555", "456"); }, "area_codes"},
        {"CallLogs.txt", "03/14/2026 10:30pm\r\n",
         [](const std::string& folder) {
             history::RewriteCallLog(folder + "/CallLogs.txt",
                                     [](const std::string& bytes) { return bytes + "renamed\r\n"; });
         },
         "call_log"},
        {"contacts.dat", PhonebookToCompact(),
         [](const std::string& folder) { phonebook::CompactFile(folder + "/contacts.dat"); }, "phonebook_compaction"},
    };
}

std::string SecretText() {
    std::string text = "[Private]\r\n";
    for (int i = 0; i < 40; ++i)
        text += (i == 20 ? "[More]\r\n" : "") + std::string("Line") + std::to_string(i) + "=" + kSecret + "\r\n";
    return text;
}

// The other user's round: whatever the name holds is moved aside into
// seen (his own folder) and something new renamed in: a link to her file,
// then a file of his own, 0666. His pace varies from round to round, from
// none to several milliseconds and now and then longer, so that swaps
// fall anywhere in her rewrites and some of her rewrites also find the
// name left alone.
bool Swap(const std::string& name, const std::string& secret, const std::string& seen, const std::string& theirs,
          uid_t victim) {
    const std::string plant = fs::path(name).parent_path() / ".planted";
    int hers = 0;
    for (int round = 0; round < kSwaps || (hers < kHersAtLeast && round < 20 * kSwaps); ++round) {
        struct stat st {};
        if (::lstat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == victim) ++hers;
        ::rename(name.c_str(), (seen + "/" + std::to_string(round)).c_str());
        ::unlink(plant.c_str());
        if (round % 2 == 0) {
            if (::symlink(secret.c_str(), plant.c_str()) != 0) return false;
        } else {
            const int fd = ::open(plant.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0 || ::fchmod(fd, 0666) != 0 ||
                ::write(fd, theirs.data(), theirs.size()) != static_cast<ssize_t>(theirs.size()))
                return false;
            ::close(fd);
        }
        if (::rename(plant.c_str(), name.c_str()) != 0) return false;
        ::usleep(static_cast<useconds_t>(round % 16 == 15 ? 30 : round % 8) * 1000);
    }
    return true;
}

class SwappedNames : public ::testing::TestWithParam<Rewriter> {};

TEST_P(SwappedNames, NoRewriteLeavesHerPrivateFileOrAModeOtherThanTheFoldersAtTheName) {
    if (const std::string why = qvtest::SecondUserSkipReason(); !why.empty()) GTEST_SKIP() << why;
    const Rewriter& r = GetParam();
    const qvtest::SharedFolderScene base(kVictim, SecretText());
    ASSERT_TRUE(base.ready());
    const std::string& data = base.data();
    const std::string& secret = base.secret();
    const std::string seen = base / "seen";
    fs::create_directory(seen);
    ASSERT_EQ(::chown(seen.c_str(), qvtest::kOtherUser, qvtest::kOfficeGroup), 0);
    const std::string name = data + "/" + r.name, stop = base / "stop";

    const pid_t victim = qvtest::StartAsUser(kVictim, [&] {
        ::umask(022);
        while (::access(stop.c_str(), F_OK) != 0) {
            try {
                r.rewrite(data);
            } catch (const std::exception&) {
                // Refused: fine, as long as nothing leaked.
            }
        }
        return true;
    });
    const int swapped = qvtest::ExitCodeOf(
        qvtest::StartAsUser(qvtest::kOtherUser, [&] { return Swap(name, secret, seen, r.theirs, kVictim); }));
    qvtest::WriteFile(stop, "");
    ASSERT_EQ(qvtest::ExitCodeOf(victim), 0);
    ASSERT_EQ(swapped, 0) << "the other user's swaps failed";

    // Everything her rewrites left at the name, whether he moved it aside
    // or it is there still.
    int hers = 0, leaked = 0, open = 0, closed = 0;
    std::vector<std::string> left{name};
    for (const auto& entry : fs::directory_iterator(seen)) left.push_back(entry.path());
    for (const std::string& path : left) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != kVictim) continue;
        ++hers;
        if (qvtest::ReadFile(path).find(kSecret) != std::string::npos) ++leaked;
        const mode_t mode = st.st_mode & 07777;
        if ((mode & 0002) != 0) ++open;
        if ((mode & 0060) != 0060) ++closed;
        EXPECT_EQ(mode, 0664u) << path;
    }
    EXPECT_GT(hers, 0) << "no rewrite of hers reached the name: the case rewrote nothing";
    EXPECT_EQ(leaked, 0) << leaked << " of her " << hers << " rewrites carried her private file into the folder";
    EXPECT_EQ(open, 0) << open << " of her " << hers << " rewrites left a file everyone may write";
    EXPECT_EQ(closed, 0) << closed << " of her " << hers << " rewrites closed the shared file to the group";
    base.ExpectPrivateFileKept();
}

INSTANTIATE_TEST_SUITE_P(Rewriters, SwappedNames, ::testing::ValuesIn(Rewriters()),
                         [](const auto& info) { return std::string(info.param.label); });

// The same rewrites, the race won every time: she runs traced, and just
// before her n-th system call on the name he moves what is there aside
// and puts there a link to her private file, or a file of his own open to
// everyone, or one closed to the group; one run for each n her rewrite
// reaches.
enum class Planted { LinkToHerFile, HisFileForEveryone, HisFileClosed };

const char* PlantedName(Planted planted) {
    switch (planted) {
        case Planted::LinkToHerFile: return "link";
        case Planted::HisFileForEveryone: return "his_file_0666";
        case Planted::HisFileClosed: return "his_file_0600";
    }
    return "";
}
void PrintTo(Planted planted, std::ostream* os) { *os << PlantedName(planted); }

class SwappedBeforeACall : public ::testing::TestWithParam<std::tuple<Rewriter, Planted>> {
protected:
    // One rewrite with his swap before her call number raced on the name;
    // false when she made fewer calls on it.
    bool RewriteRaced(int raced) {
        const auto& [r, planted] = GetParam();
        const qvtest::SharedFolderScene base(kVictim, SecretText());
        const std::string& data = base.data();
        const std::string& secret = base.secret();
        const std::string name = data + "/" + r.name;
        // Her shared file, as the rewrites before left it.
        qvtest::WriteFile(name, r.theirs);
        EXPECT_EQ(::chown(name.c_str(), kVictim, qvtest::kOfficeGroup), 0);
        EXPECT_EQ(::chmod(name.c_str(), 0664), 0);

        const auto swap = [&] {
            return qvtest::ExitCodeOf(qvtest::StartAsUser(qvtest::kOtherUser, [&] {
                ::rename(name.c_str(), (data + "/.aside").c_str());
                if (planted == Planted::LinkToHerFile) return ::symlink(secret.c_str(), name.c_str()) == 0;
                const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
                const bool written =
                    fd >= 0 && ::write(fd, r.theirs.data(), r.theirs.size()) == static_cast<ssize_t>(r.theirs.size()) &&
                    ::fchmod(fd, planted == Planted::HisFileForEveryone ? 0666 : 0600) == 0;
                if (fd >= 0) ::close(fd);
                return written;
            }));
        };
        int swapped = -1;
        const int ran = qvtest::RunTracedAsUser(
            kVictim, name,
            [&](const qvtest::NamedCall& call) {
                if (call.count == raced) swapped = swap();
            },
            [&] {
                ::umask(022);
                try {
                    r.rewrite(data);
                } catch (const std::exception&) {
                    // Refused: fine, as long as nothing leaked.
                }
                return true;
            });
        EXPECT_EQ(ran, 0);
        if (swapped == -1) return false;
        EXPECT_EQ(swapped, 0) << "the other user's swap failed";

        struct stat st {};
        for (const auto& entry : fs::directory_iterator(data)) {
            const std::string path = entry.path();
            if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != kVictim) continue;
            EXPECT_EQ(qvtest::ReadFile(path).find(kSecret), std::string::npos) << path << " holds her private file's text";
            EXPECT_EQ(st.st_mode & 07777, 0664u) << path;
        }
        base.ExpectPrivateFileKept();
        return true;
    }
};

TEST_P(SwappedBeforeACall, NoRewriteLeavesHerPrivateFileOrAModeOtherThanTheFoldersAtTheName) {
    if (const std::string why = qvtest::SecondUserSkipReason(); !why.empty()) GTEST_SKIP() << why;
    int raced = 1;
    for (; raced < 64; ++raced) {
        SCOPED_TRACE("his swap before her call " + std::to_string(raced) + " on the name");
        if (!RewriteRaced(raced)) break;
    }
    EXPECT_GT(raced, 1) << "the rewrite made no call on the name";
}

INSTANTIATE_TEST_SUITE_P(Rewriters, SwappedBeforeACall,
                         ::testing::Combine(::testing::ValuesIn(Rewriters()),
                                            ::testing::Values(Planted::LinkToHerFile, Planted::HisFileForEveryone,
                                                              Planted::HisFileClosed)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).label) + "_" +
                                    PlantedName(std::get<1>(info.param));
                         });

}  // namespace
