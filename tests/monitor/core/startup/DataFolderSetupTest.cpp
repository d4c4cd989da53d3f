/*
 * Tests the start-up helpers that prepare the data folder. PrepareWaveFiles moves .wav files from
 * the program folder into a WaveFiles subfolder. CreateCallLogWhenMissing creates an empty call
 * log and writes a line to StartupLog.txt. FileAttributesText names a file's attributes, and the
 * run-path helpers build data-file paths. The fixture fixes the clock and points the start-up log
 * at a temporary folder, so the expected log lines carry known stamps.
 */
#include "monitor/core/startup/DataFolderSetup.h"

#include "monitor/core/logs/DiagnosticLogs.h"
#include "monitor/core/startup/RunPaths.h"
#include "platform/Folders.h"
#include "platform/testing/FakeClock.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

namespace folders = platform::folders;

class DataFolderSetupTest : public ::testing::Test {
protected:
    DataFolderSetupTest() {
        // Gives the stamp "09:05:03:007" and the date text "3/14/2024 9:05:03 AM" that the
        // expected log lines contain.
        clock.Set(2024, 3, 14, 9, 5, 3, 7);
        modMain::SetLogFolder(dir.path());
    }
    // Clears the log folder so it does not keep naming this fixture's temporary folder after the
    // test.
    ~DataFolderSetupTest() override { modMain::SetLogFolder(""); }

    platform::testing::FakeClock clock;
    qvtest::TempDir dir;
};

TEST_F(DataFolderSetupTest, WaveFilesOfTheProgramFolderMoveIntoTheNewFolder) {
    qvtest::TempDir program;
    qvtest::WriteFile(program / "ring.wav", "RIFF1");
    qvtest::WriteFile(program / "BELL.WAV", "RIFF2");
    qvtest::WriteFile(program / "notes.txt", "keep");
    // Both ring.wav and BELL.WAV move, so the extension test ignores letter case; notes.txt stays
    // where it was and is not copied.
    ASSERT_TRUE(modMain::PrepareWaveFiles(dir.path(), program.path()));
    EXPECT_EQ(qvtest::ReadFile(dir / "WaveFiles/ring.wav"), "RIFF1");
    EXPECT_EQ(qvtest::ReadFile(dir / "WaveFiles/BELL.WAV"), "RIFF2");
    EXPECT_FALSE(folders::FileExists(program / "ring.wav"));
    EXPECT_TRUE(folders::FileExists(program / "notes.txt"));
    EXPECT_FALSE(folders::FileExists(dir / "WaveFiles/notes.txt"));

    // Once the folder exists nothing more is moved.
    qvtest::WriteFile(program / "late.wav", "RIFF3");
    // WaveFiles exists after the first call, so this call moves nothing and late.wav stays in the
    // program folder.
    ASSERT_TRUE(modMain::PrepareWaveFiles(dir.path(), program.path()));
    EXPECT_TRUE(folders::FileExists(program / "late.wav"));
}

TEST_F(DataFolderSetupTest, AnExistingWaveFolderInOtherLetterCaseIsUsed) {
    ::mkdir((dir / "wavefiles").c_str(), 0755);
    qvtest::TempDir program;
    qvtest::WriteFile(program / "ring.wav", "RIFF1");
    // The lower-case wavefiles folder counts as the wave folder: no WaveFiles is made and ring.wav
    // is not moved.
    ASSERT_TRUE(modMain::PrepareWaveFiles(dir.path(), program.path()));
    EXPECT_FALSE(folders::FolderExists(dir / "WaveFiles"));
    EXPECT_TRUE(folders::FileExists(program / "ring.wav"));
}

TEST_F(DataFolderSetupTest, AMissingCallLogIsCreatedEmptyAndLogged) {
    const std::string path = dir / "CallLogs.txt";
    modMain::CreateCallLogWhenMissing(path);
    EXPECT_TRUE(folders::FileExists(path));
    EXPECT_EQ(qvtest::ReadFile(path), "");
    // A log line is the stamp, two spaces and the message, ended by CR LF; the message names the
    // creation time and the new file's attributes.
    EXPECT_EQ(qvtest::ReadFile(dir / "StartupLog.txt"),
              "09:05:03:007  Created Call Log File on 3/14/2024 9:05:03 AM: File Attributes: "
              "Normal\r\n");
}

TEST_F(DataFolderSetupTest, AnExistingCallLogIsLeftAsItIs) {
    const std::string path = dir / "CallLogs.txt";
    qvtest::WriteFile(path, "a call\r\n");
    modMain::CreateCallLogWhenMissing(path);
    EXPECT_EQ(qvtest::ReadFile(path), "a call\r\n");
    // An existing call log is not rewritten and nothing is logged, so StartupLog.txt never comes
    // into being.
    EXPECT_FALSE(folders::FileExists(dir / "StartupLog.txt"));
}

TEST_F(DataFolderSetupTest, ACallLogThatCannotBeCreatedIsOnlyLogged) {
    // The parent folder does not exist, so creation fails; only the reason is logged.
    modMain::CreateCallLogWhenMissing(dir / "missing/CallLogs.txt");
    EXPECT_EQ(qvtest::ReadFile(dir / "StartupLog.txt"),
              "09:05:03:007  Create Log File Failed: Path not found\r\n");
}

TEST_F(DataFolderSetupTest, FileAttributesAreNamed) {
    qvtest::WriteFile(dir / "plain.txt", "");
    qvtest::WriteFile(dir / "locked.txt", "");
    qvtest::WriteFile(dir / ".hidden", "");
    qvtest::WriteFile(dir / ".both", "");
    ::chmod((dir / "locked.txt").c_str(), 0444);
    ::chmod((dir / ".both").c_str(), 0444);
    EXPECT_EQ(modMain::FileAttributesText(dir / "plain.txt"), "Normal");
    EXPECT_EQ(modMain::FileAttributesText(dir / "locked.txt"), "Read Only");
    EXPECT_EQ(modMain::FileAttributesText(dir / ".hidden"), "Hidden");
    // Read-only and hidden together get no name; the text is the number "3".
    EXPECT_EQ(modMain::FileAttributesText(dir / ".both"), "3");
}

TEST_F(DataFolderSetupTest, RunPathsFindTheWizardsSpellingAndNeverDoubleTheSlash) {
    qvtest::WriteFile(dir / "quorvane.ini", "[Ports]\r\n");
    // Only the lower-case quorvane.ini exists, so IniPath takes that spelling; the trailing slash
    // on the folder is not doubled in any of the paths.
    modMain::FixPaths(dir.path() + "/");
    EXPECT_EQ(modMain::IniPath(), dir / "quorvane.ini");
    EXPECT_EQ(modMain::CallLogPath(), dir / "CallLogs.txt");
    EXPECT_EQ(modMain::SpeedDBPath(), dir / "SpeedDB.dat");
    // Repeated slashes collapse, both in the folder and inside the relative name.
    EXPECT_EQ(modMain::DataFilePath(dir.path() + "//", "a//b.txt"), dir / "a/b.txt");
}

TEST_F(DataFolderSetupTest, ALinkPlantedAsTheCallLogIsNeverFollowed) {
    qvtest::TempDir victim;
    const std::string target = victim / "notes.txt";
    qvtest::WriteFile(target, "keep me");
    ::symlink(target.c_str(), (dir / "CallLogs.txt").c_str());
    // A link in the call log's place counts as an existing file; its target keeps its text.
    modMain::CreateCallLogWhenMissing(dir / "CallLogs.txt");
    EXPECT_EQ(qvtest::ReadFile(target), "keep me");
    // A link to nothing makes nothing there either.
    ::symlink((victim / "new.txt").c_str(), (dir / "Other.txt").c_str());
    // The link points at a file that does not exist, and the call does not create that file
    // through the link.
    modMain::CreateCallLogWhenMissing(dir / "Other.txt");
    EXPECT_FALSE(folders::FileExists(victim / "new.txt"));
}

TEST_F(DataFolderSetupTest, AFolderThatCannotTakeTheWaveFolderIsNamedInTheBox) {
    platform::testing::ScriptedMessageBoxes boxes;
    qvtest::TempDir program;
    // A file in the folder's place fails the folder as a read-only data
    // folder does, for root too.
    qvtest::WriteFile(dir / "WaveFiles", "");
    boxes.Queue(platform::Answer::Ignore);
    // With the box answered Ignore, PrepareWaveFiles still returns true; the box's description
    // names the path of the failed folder.
    EXPECT_TRUE(modMain::PrepareWaveFiles(dir.path(), program.path()));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_NE(boxes.shown()[0].text.find("Description: Path/File access error: " + dir / "WaveFiles\r\n"),
              std::string::npos);
}

}  // namespace
