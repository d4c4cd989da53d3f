// The modes of the files and folders the programs make in shared folders.
#include "platform/AppendFile.h"
#include "platform/FileModes.h"

#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

using namespace platform;

namespace {

// Umask 077 would strip the group and other bits. The expected modes show that the new file takes
// the folder's read/write bits without execute or setgid, and that a new subfolder copies the
// folder's mode. For example, folder 02770 gives file 0660 and subfolder 02770.
TEST(FileModes, NewFilesAndFoldersTakeTheFoldersBitsWhateverTheUmask) {
    const struct {
        mode_t folder, file, subfolder;
    } cases[] = {{02775, 0664, 02775}, {02770, 0660, 02770}, {0755, 0644, 0755}, {0700, 0600, 0700}};
    const mode_t old = ::umask(077);
    for (const auto& c : cases) {
        qvtest::TempDir dir;
        ASSERT_EQ(::chmod(dir.path().c_str(), c.folder), 0);
        EXPECT_EQ(AppendWhole(dir / "CallLogs.txt", "line\r\n"), 0);
        EXPECT_EQ(qvtest::ModeOf(dir / "CallLogs.txt"), c.file) << std::oct << c.folder;
        // The creation mode comes from the folder of the path, not from the umask.
        const int fd = files::CreateExclusive(dir / "made.dat", O_WRONLY, files::NewFileModeFor(dir / "made.dat"));
        ASSERT_GE(fd, 0);
        ::close(fd);
        EXPECT_EQ(qvtest::ModeOf(dir / "made.dat"), c.file);
        ASSERT_TRUE(files::MakeFolder(dir / "WaveFiles"));
        EXPECT_EQ(qvtest::ModeOf(dir / "WaveFiles"), c.subfolder);
    }
    ::umask(old);
}

TEST(FileModes, AppendRefusesALinkAndLeavesItsTarget) {
    qvtest::TempDir dir;
    qvtest::WriteFile(dir / "victim", "mine\n");
    std::filesystem::create_symlink(dir / "victim", dir / "ErrorLog.txt");
    // Appending through a symlink fails with ELOOP and leaves the link's target unchanged.
    EXPECT_EQ(AppendWhole(dir / "ErrorLog.txt", "raw unit record\r\n"), ELOOP);
    EXPECT_EQ(qvtest::ReadFile(dir / "victim"), "mine\n");
    std::filesystem::create_symlink(dir / "nowhere", dir / "LogRawData.txt");
    // A dangling link is refused too, and its target is not created.
    EXPECT_EQ(AppendWhole(dir / "LogRawData.txt", "x\r\n"), ELOOP);
    EXPECT_FALSE(std::filesystem::exists(dir / "nowhere"));
    // A fifo planted there fails at once instead of hanging the program.
    ASSERT_EQ(::mkfifo((dir / "Client.log").c_str(), 0666), 0);
    EXPECT_NE(AppendWhole(dir / "Client.log", "x\r\n"), 0);
}

}  // namespace
