/*
 * Checks where the common data, user data, runtime and program folders come from in the
 * environment. It also covers case-insensitive lookup of names under a folder and the serial-port
 * and broadcast address mappings. Lookup returns each existing entry's own spelling, part by part
 * along the path. It keeps the given spelling for parts that don't exist, and prefers an exact
 * match to another spelling.
 */
#include "platform/Folders.h"
#include "platform/PortMap.h"

#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

using namespace platform;

namespace {

TEST(Folders, RootsFromTheEnvironment) {
    // The test main points these variables at folders under the per-process root.
    EXPECT_EQ(folders::CommonAppDataRoot(), qvtest::ProcessRoot() + "/common");
    EXPECT_EQ(folders::UserAppDataRoot(), qvtest::ProcessRoot() + "/home/.local/share");
    EXPECT_EQ(folders::RuntimeFolder(), qvtest::ProcessRoot() + "/run");
    ::unsetenv("QUORVANE_COMMON_APPDATA");
    // An unset variable and an empty one both fall back to the fixed system folder.
    EXPECT_EQ(folders::CommonAppDataRoot(), "/var/lib/quorvane");
    ::setenv("QUORVANE_COMMON_APPDATA", "", 1);
    EXPECT_EQ(folders::CommonAppDataRoot(), "/var/lib/quorvane");
    ::setenv("QUORVANE_COMMON_APPDATA", (qvtest::ProcessRoot() + "/common").c_str(), 1);
    ::unsetenv("XDG_DATA_HOME");
    // Without XDG_DATA_HOME the user root is .local/share under the home folder, which here lies
    // below the process root.
    EXPECT_EQ(folders::UserAppDataRoot(), qvtest::ProcessRoot() + "/home/.local/share");
    ::setenv("XDG_DATA_HOME", (qvtest::ProcessRoot() + "/home/.local/share").c_str(), 1);
    // The program folder is the folder of the running test binary.
    EXPECT_EQ(folders::ProgramFolder(), qvtest::BinFolder());
}

TEST(Folders, CaseBlindResolution) {
    qvtest::TempDir dir;
    std::filesystem::create_directories(dir / "WaveFiles");
    qvtest::WriteFile(dir / "Quorvane.ini", "x");
    qvtest::WriteFile(dir / "WaveFiles/Ring.WAV", "x");

    EXPECT_EQ(folders::ResolveCaseBlind(dir.path(), "quorvane.ini"), dir / "Quorvane.ini");
    EXPECT_EQ(folders::ResolveCaseBlind(dir.path(), "QUORVANE.INI"), dir / "Quorvane.ini");
    // A trailing slash on the base folder does not change the result.
    EXPECT_EQ(folders::ResolveCaseBlind(dir.path() + "/", "Quorvane.ini"), dir / "Quorvane.ini");
    EXPECT_EQ(folders::ResolveCaseBlind(dir.path(), "wavefiles/ring.wav"), dir / "WaveFiles/Ring.WAV");
    // New names keep the spelling the code uses, below existing folders too.
    EXPECT_EQ(folders::ResolveCaseBlind(dir.path(), "CallLogs.txt"), dir / "CallLogs.txt");
    // The existing folder takes its real spelling, WaveFiles, while the new file name keeps the
    // spelling given.
    EXPECT_EQ(folders::ResolveCaseBlind(dir.path(), "WAVEFILES/New.wav"), dir / "WaveFiles/New.wav");
    // A missing folder keeps the given spelling for every part below it.
    EXPECT_EQ(folders::ResolveCaseBlind(dir.path(), "Missing/Ring.WAV"), dir / "Missing/Ring.WAV");
    // An exact match wins over another spelling.
    qvtest::WriteFile(dir / "quorvane.ini", "y");
    EXPECT_EQ(folders::ResolveCaseBlind(dir.path(), "quorvane.ini"), dir / "quorvane.ini");
    EXPECT_EQ(folders::ResolveCaseBlind(dir.path(), "Quorvane.ini"), dir / "Quorvane.ini");
}

// A folder that has not changed for a while is not listed again for each
// lookup; a file added, removed or renamed in it is seen at once.
TEST(Folders, CaseBlindResolutionFollowsTheFolderAfterItsListingIsKept) {
    qvtest::TempDir dir;
    // Dating the folder an hour back makes it count as unchanged for a while, so its listing may
    // be kept between lookups.
    const auto settle = [&] {
        const std::filesystem::file_time_type then = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
        std::filesystem::last_write_time(dir.path(), then);
    };
    settle();
    EXPECT_EQ(folders::ResolveCaseBlind(dir.path(), "block.txt"), dir / "block.txt");
    EXPECT_EQ(folders::ResolveCaseBlind(dir.path(), "block.txt"), dir / "block.txt");
    // Adding a file updates the folder's modification time, so the next lookup sees BLOCK.TXT at
    // once.
    qvtest::WriteFile(dir / "BLOCK.TXT", "x");
    EXPECT_EQ(folders::ResolveCaseBlind(dir.path(), "block.txt"), dir / "BLOCK.TXT");
    // Settling again makes the kept listing, which now holds BLOCK.TXT, the one used for the
    // lookup.
    settle();
    EXPECT_EQ(folders::ResolveCaseBlind(dir.path(), "block.txt"), dir / "BLOCK.TXT");
    // A rename also touches the folder, so the new spelling is found, and after the removal the
    // given spelling comes back.
    std::filesystem::rename(dir / "BLOCK.TXT", dir / "Block.Txt");
    EXPECT_EQ(folders::ResolveCaseBlind(dir.path(), "block.txt"), dir / "Block.Txt");
    std::filesystem::remove(dir / "Block.Txt");
    EXPECT_EQ(folders::ResolveCaseBlind(dir.path(), "block.txt"), dir / "block.txt");
}

TEST(Folders, Tests) {
    qvtest::TempDir dir;
    qvtest::WriteFile(dir / "f", "x");
    EXPECT_TRUE(folders::FileExists(dir / "f"));
    // FileExists is false for a folder, just as FolderExists is false for a file.
    EXPECT_FALSE(folders::FileExists(dir.path()));
    EXPECT_TRUE(folders::FolderExists(dir.path()));
    EXPECT_FALSE(folders::FolderExists(dir / "f"));
    // An empty path is no file.
    EXPECT_FALSE(folders::FileExists(""));
}

TEST(PortMap, SerialPortsAndBroadcast) {
    ::unsetenv("QUORVANE_COM1");
    // COM n maps to /dev/ttyS(n-1), so port 12 is ttyS11.
    EXPECT_EQ(SerialDevicePath(1), "/dev/ttyS0");
    EXPECT_EQ(SerialDevicePath(12), "/dev/ttyS11");
    // Zero and negative port numbers have no device and give an empty string.
    EXPECT_EQ(SerialDevicePath(0), "");
    EXPECT_EQ(SerialDevicePath(-3), "");
    ::setenv("QUORVANE_COM3", "/dev/pts/7", 1);
    // A QUORVANE_COMn variable overrides the mapping, and an empty value is ignored.
    EXPECT_EQ(SerialDevicePath(3), "/dev/pts/7");
    ::setenv("QUORVANE_COM3", "", 1);
    EXPECT_EQ(SerialDevicePath(3), "/dev/ttyS2");
    ::unsetenv("QUORVANE_COM3");

    EXPECT_EQ(BroadcastAddress(), "127.0.0.1");  // the test main's setting
    ::unsetenv("QUORVANE_BROADCAST");
    // Without the variable the broadcast address is the limited broadcast.
    EXPECT_EQ(BroadcastAddress(), "255.255.255.255");
    ::setenv("QUORVANE_BROADCAST", "127.0.0.1", 1);
}

}  // namespace
