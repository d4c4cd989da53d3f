// Files read from folders other users share are opened only as regular
// files, and never waited on: a FIFO, a device or a folder at the name is
// taken for a missing file by every reader of the platform.
#include "platform/RegularFile.h"

#include "platform/MachineStore.h"
#include "platform/ProfileFile.h"
#include "platform/Sound.h"
#include "platform/UserStore.h"
#include "tests/support/PlantedFiles.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>

namespace {

namespace fs = std::filesystem;

// Each case opens one name with the given flags. A FIFO, a folder, and links to a FIFO or to a
// device all come back as -1 with ENOENT, the same as a name with nothing at it. Only O_NOFOLLOW
// on a link to the regular file gives ELOOP instead. O_NOFOLLOW on the FIFO itself still gives
// ENOENT.
TEST(RegularFile, OpensOnlyARegularFileAndTakesAnythingElseForAMissingOne) {
    qvtest::TempDir dir;
    const std::string file = dir / "file", fifo = dir / "fifo";
    qvtest::WriteFile(file, "bytes");
    // An open of a FIFO for reading only, without O_NONBLOCK, waits for a writer. So if
    // OpenRegularFile ever waits on a FIFO, this test hangs rather than failing.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0664), 0);
    fs::create_directory(dir / "folder");
    fs::create_symlink(file, dir / "link-to-file");
    fs::create_symlink(fifo, dir / "link-to-fifo");
    // /dev/null is a character device, so this link checks that a device reached through a link is
    // refused even for O_RDWR.
    fs::create_symlink("/dev/null", dir / "link-to-device");
    const struct {
        const char* name;
        int flags;
        // Zero means the open must succeed. Any other value is the errno expected alongside a
        // descriptor of -1.
        int error;  // 0: opened
    } cases[] = {
        {"file", O_RDONLY, 0},
        {"file", O_RDWR, 0},
        {"link-to-file", O_RDONLY, 0},
        {"missing", O_RDONLY, ENOENT},
        {"fifo", O_RDONLY, ENOENT},
        {"fifo", O_RDWR, ENOENT},
        {"folder", O_RDONLY, ENOENT},
        {"link-to-fifo", O_RDONLY, ENOENT},
        {"link-to-device", O_RDWR, ENOENT},
        {"link-to-file", O_RDONLY | O_NOFOLLOW, ELOOP},
        {"fifo", O_RDONLY | O_NOFOLLOW, ENOENT},
    };
    for (const auto& c : cases) {
        // The " not followed" suffix tells apart the two rows that reuse a name with O_NOFOLLOW
        // added.
        SCOPED_TRACE(std::string(c.name) + ((c.flags & O_NOFOLLOW) ? " not followed" : ""));
        // Cleared so that an errno left by an earlier case cannot pass the errno check below.
        errno = 0;
        const int fd = platform::OpenRegularFile(dir / c.name, c.flags);
        if (c.error == 0) {
            ASSERT_GE(fd, 0) << std::strerror(errno);
            // A successful open must leave O_NONBLOCK off, so reads on the regular file behave as
            // ordinary blocking reads.
            EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0) << "left non-blocking";
            // FD_CLOEXEC keeps the descriptor from passing into any program started later through
            // exec.
            EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0) << "not close-on-exec";
            std::string bytes;
            // Every opening case reaches the same five-byte file, either directly or through the
            // link, so each must read back exactly "bytes".
            EXPECT_TRUE(platform::ReadRest(fd, bytes));
            EXPECT_EQ(bytes, "bytes");
            ::close(fd);
        } else {
            EXPECT_EQ(fd, -1);
            EXPECT_EQ(errno, c.error) << std::strerror(errno);
        }
    }
}

// One reader of the platform, its result as text, for a file at path.
struct Reader {
    // The name is used only as the failure trace label.
    const char* name;
    // Each reader's result is turned into text, so optionals, strings, numbers and booleans all
    // reach one common check.
    std::function<std::string(const std::string& path)> read;
    // The name the reader reads, in the folder given.
    std::function<std::string(const std::string& folder)> place;
};

// A plain join: "/tmp/x" and "a.ini" give "/tmp/x/a.ini".
std::string InFolder(const std::string& folder, const char* name) { return folder + "/" + name; }

// A present value is quoted, so an empty string shows as two quote marks and stays distinct from
// "nothing".
std::string Shown(const std::optional<std::string>& value) { return value ? "\"" + *value + "\"" : "nothing"; }

TEST(RegularFile, EveryReaderTakesAFifoOrAFolderForAMissingFileWithoutWaiting) {
    qvtest::TempDir dir;
    // The machine store finds its file through QUORVANE_MACHINE_STORE. So its place function
    // points that variable into the test folder and returns whatever StorePath then reports.
    const auto store = [](const std::string& folder) {
        ::setenv("QUORVANE_MACHINE_STORE", InFolder(folder, "machine.ini").c_str(), 1);
        return platform::machinestore::StorePath();
    };
    // The settings readers get defaults ("none" and 4), so a file taken for missing reads as those
    // defaults. The per-user store ignores the folder and looks wherever StorePath puts its
    // title's file.
    const Reader readers[] = {
        {"whole file", [](const std::string& p) { return Shown(platform::ReadWholeFile(p)); },
         [](const std::string& f) { return InFolder(f, "Quorvane.ini"); }},
        {"settings file, text",
         [](const std::string& p) { return platform::profile::ReadString(p, "Ports", "HardwareName", "none", 255); },
         [](const std::string& f) { return InFolder(f, "Quorvane.ini"); }},
        {"settings file, number",
         [](const std::string& p) { return std::to_string(platform::profile::ReadInt(p, "Ports", "ActiveLines", 4)); },
         [](const std::string& f) { return InFolder(f, "Quorvane.ini"); }},
        {"per-user store",
         [](const std::string&) { return Shown(platform::userstore::Read("Quorvane Verasco", "Reports", "Path")); },
         [](const std::string&) { return platform::userstore::StorePath("Quorvane Verasco"); }},
        {"machine store", [](const std::string&) { return Shown(platform::machinestore::Read("SOFTWARE", "x")); }, store},
        {"wave file", [](const std::string& p) { return platform::ReadWaveFile(p) ? "a sound" : "no sound"; },
         [](const std::string& f) { return InFolder(f, "ring.wav"); }},
    };
    for (const Reader& r : readers) {
        SCOPED_TRACE(r.name);
        const std::string path = r.place(dir.path());
        // The per-user store's path can lie in folders that do not exist yet, and the planted
        // thing needs its parent folder.
        fs::create_directories(fs::path(path).parent_path());
        qvtest::ExpectReadAsMissing(path, [&] { return r.read(path); });
    }
    ::unsetenv("QUORVANE_MACHINE_STORE");
}

// WriteString over a planted FIFO must fail. It must also neither replace the FIFO with a regular
// file nor ever open it.
TEST(RegularFile, SettingsAreNeverWrittenOverAFifo) {
    qvtest::TempDir dir;
    const std::string ini = dir / "Quorvane.ini";
    const qvtest::PlantedFifo fifo(ini);
    ASSERT_TRUE(fifo.planted());
    EXPECT_FALSE(platform::profile::WriteString(ini, "Ports", "ActiveLines", "8"));
    struct stat st {};
    // lstat examines the name itself, so a link or a replacement would show here rather than what
    // it points to.
    ASSERT_EQ(::lstat(ini.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_TRUE(fifo.NeverOpened());
}

}  // namespace
