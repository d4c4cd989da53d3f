/*
 * Google tests for DataFolders. They check paths taken from the environment, folder helpers,
 * copying the old data files into the new folder, INI tidying, and the properties call. LogLines
 * captures start-up log lines through the module's hook. ScriptedMessageBoxes records each message
 * box and answers it from a queue. The data folders are shared across the process, so the copy
 * tests reset them first.
 */
#include "common/DataFolders.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Collects the start-up log lines of one test.
class LogLines {
public:
    // The destructor clears the hook, so no later log line writes into a destroyed vector.
    LogLines() {
        DataFolders::SetStartupLog([this](const std::string& line) { lines.push_back(line); });
    }
    ~LogLines() { DataFolders::SetStartupLog(nullptr); }
    std::vector<std::string> lines;
};

TEST(DataPath, FromTheEnvironment) {
    // Relies on the test environment pointing the common folder at ProcessRoot()/common. The end
    // of this test restores that setting.
    const std::string root = qvtest::ProcessRoot() + "/common";
    EXPECT_EQ(DataFolders::DataPath(), root + "/Quorvane Software/Quorvane Verasco");
    EXPECT_EQ(DataFolders::OldDataPath(),
              qvtest::ProcessRoot() + "/home/.local/share/Quorvane Verasco");
    EXPECT_EQ(DataFolders::GetFolderPath(DataFolders::kCommonAppData), root);
    EXPECT_EQ(DataFolders::GetFolderPath(DataFolders::kUserAppData),
              qvtest::ProcessRoot() + "/home/.local/share");
    // An unknown folder id gives an empty path.
    EXPECT_EQ(DataFolders::GetFolderPath(5), "");

    ::setenv("QUORVANE_COMMON_APPDATA", "/srv/q", 1);
    EXPECT_EQ(DataFolders::DataPath(), "/srv/q/Quorvane Software/Quorvane Verasco");
    ::unsetenv("QUORVANE_COMMON_APPDATA");
    // With the variable unset, the path falls back to a fixed system folder.
    EXPECT_EQ(DataFolders::DataPath(), "/var/lib/quorvane/Quorvane Software/Quorvane Verasco");
    ::setenv("QUORVANE_COMMON_APPDATA", root.c_str(), 1);
}

TEST(FolderRoutines, ExistsCreateTrimNull) {
    qvtest::TempDir dir;
    EXPECT_TRUE(DataFolders::FolderExists(dir.path()));
    EXPECT_FALSE(DataFolders::FolderExists(dir / "WaveFiles"));
    EXPECT_FALSE(DataFolders::FolderExists(""));
    EXPECT_TRUE(DataFolders::CreateFolder(dir / "WaveFiles"));
    EXPECT_TRUE(DataFolders::FolderExists(dir / "WaveFiles"));
    // Creating a folder that already exists reports false.
    EXPECT_FALSE(DataFolders::CreateFolder(dir / "WaveFiles"));
    EXPECT_FALSE(DataFolders::CreateFolder(dir / "a/b"));  // one level only
    qvtest::WriteFile(dir / "f", "x");
    // A plain file does not count as a folder.
    EXPECT_FALSE(DataFolders::FolderExists(dir / "f"));

    // TrimNull cuts at the first NUL, so a string of only a NUL becomes empty.
    EXPECT_EQ(DataFolders::TrimNull(std::string("abc\0def", 7)), "abc");
    EXPECT_EQ(DataFolders::TrimNull("abc"), "abc");
    EXPECT_EQ(DataFolders::TrimNull(std::string("\0", 1)), "");
}

TEST(FolderIsEmpty, OnlyTheStartupLog) {
    LogLines log;
    qvtest::TempDir dir;
    EXPECT_TRUE(DataFolders::FolderIsEmpty(dir.path()));
    // The start-up log file is ignored, with or without a trailing slash, and nothing is logged
    // while the folder counts as empty.
    qvtest::WriteFile(dir / "STARTUPLOG.TXT", "x");
    EXPECT_TRUE(DataFolders::FolderIsEmpty(dir.path()));
    EXPECT_TRUE(DataFolders::FolderIsEmpty(dir.path() + "/"));
    EXPECT_TRUE(log.lines.empty());

    fs::create_directory(dir / "WaveFiles");
    EXPECT_FALSE(DataFolders::FolderIsEmpty(dir.path()));
    ASSERT_EQ(log.lines.size(), 1u);
    // Any other entry makes it non-empty and logs one line naming that entry.
    EXPECT_EQ(log.lines[0], "Application data folder not empty. found - WaveFiles");
}

// Both folders empty, whatever an earlier test in this process left.
void FreshDataFolders() {
    fs::remove_all(DataFolders::OldDataPath());
    fs::remove_all(DataFolders::DataPath());
    fs::create_directories(DataFolders::OldDataPath());
    fs::create_directories(DataFolders::DataPath());
}

TEST(MoveDataFiles, CopiesTheDataFilesOnce) {
    FreshDataFolders();
    LogLines log;
    platform::testing::ScriptedMessageBoxes boxes;
    const std::string from = DataFolders::OldDataPath();
    const std::string to = DataFolders::DataPath();
    fs::create_directories(from);
    fs::create_directories(to);
    qvtest::WriteFile(from + "/a.txt", "new a");
    qvtest::WriteFile(from + "/b.ini", "[x]\r\n");
    qvtest::WriteFile(from + "/c.DAT", "cc");
    qvtest::WriteFile(from + "/skip.exe", "no");
    // This differs only in letter case from the destination's start-up log, which must survive
    // (checked below).
    qvtest::WriteFile(from + "/startuplog.TXT", "an older run");
    qvtest::WriteFile(to + "/StartupLog.txt", "this run");
    // Read-only source; its copy must still end up writable.
    ASSERT_EQ(::chmod((from + "/c.DAT").c_str(), 0444), 0);
    qvtest::WriteFile(to + "/A.TXT", "old a");
    // A read-only destination file of another case, which the copy must replace.
    ASSERT_EQ(::chmod((to + "/A.TXT").c_str(), 0444), 0);

    DataFolders::MoveDataFiles(false);

    ASSERT_EQ(log.lines.size(), 1u);
    // Three copies: a.txt, b.ini and c.DAT. The .exe and the start-up log are not counted.
    EXPECT_EQ(log.lines[0], "3 files copied to " + to + "/");
    // The existing file of another letter case is the one replaced.
    EXPECT_EQ(qvtest::ReadFile(to + "/A.TXT"), "new a");
    EXPECT_FALSE(fs::exists(to + "/a.txt"));
    EXPECT_EQ(qvtest::ReadFile(to + "/b.ini"), "[x]\r\n");
    EXPECT_EQ(qvtest::ReadFile(to + "/c.DAT"), "cc");
    EXPECT_FALSE(fs::exists(to + "/skip.exe"));
    EXPECT_EQ(qvtest::ReadFile(to + "/StartupLog.txt"), "this run");
    EXPECT_EQ(::access((to + "/c.DAT").c_str(), W_OK), 0);
    EXPECT_EQ(::access((to + "/A.TXT").c_str(), W_OK), 0);
    // The source stays.
    EXPECT_TRUE(fs::exists(from + "/a.txt"));
    // A run with no failures shows no message box.
    EXPECT_TRUE(boxes.shown().empty());
}

TEST(MoveDataFiles, SkipSettings) {
    FreshDataFolders();
    LogLines log;
    const std::string from = DataFolders::OldDataPath();
    fs::create_directories(from);
    fs::create_directories(DataFolders::DataPath());
    qvtest::WriteFile(from + "/Quorvane.ini", "[x]\r\n");
    qvtest::WriteFile(from + "/CallLogs.txt", "log");
    // With true the settings file is skipped, so only CallLogs.txt is counted.
    DataFolders::MoveDataFiles(true);
    EXPECT_EQ(log.lines.at(0), "1 files copied to " + DataFolders::DataPath() + "/");
    EXPECT_FALSE(fs::exists(DataFolders::DataPath() + "/Quorvane.ini"));
}

TEST(rgbCopyFiles, FailedCopyShowsTheBoxAndStillCounts) {
    platform::testing::ScriptedMessageBoxes boxes;
    qvtest::TempDir src;
    qvtest::WriteFile(src / "a.txt", "a");
    qvtest::WriteFile(src / "b.txt", "b");
    const std::string missing = src / "no-such-folder";
    // Two queued Ignore answers: each failed copy shows one box, and both files still count toward
    // the result of 2.
    boxes.Queue(platform::Answer::Ignore);
    boxes.Queue(platform::Answer::Ignore);
    EXPECT_EQ(DataFolders::rgbCopyFiles(src.path() + "/", missing + "/", "*.txt"), 2);
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[0].title, "Error");
    EXPECT_EQ(boxes.shown()[0].text,
              "Error 75: Path/File access error\r\nin Module DataFolders procedure rgbCopyFiles.");

    boxes.Clear();
    // Retry and then Abort use two boxes and leave a count of 0.
    boxes.Queue(platform::Answer::Retry);
    boxes.Queue(platform::Answer::Abort);
    EXPECT_EQ(DataFolders::rgbCopyFiles(src.path() + "/", missing + "/", "*.txt"), 0);
    EXPECT_EQ(boxes.shown().size(), 2u);

    // A missing source folder, or a pattern that matches nothing, copies nothing.
    EXPECT_EQ(DataFolders::rgbCopyFiles(src / "none", src.path(), "*.txt"), 0);
    EXPECT_EQ(DataFolders::rgbCopyFiles(src.path(), src.path(), "*.csv"), 0);
}

struct TidyCase {
    const char* input;
    const char* expected;
};

TEST(TidyIniFile, Fixtures) {
    // An input listed as its own expected output must come out unchanged.
    const std::vector<TidyCase> cases = {
        {"common/tidy-two-sections.ini", "common/tidy-two-sections.expected.ini"},
        {"common/tidy-one-section.ini", "common/tidy-one-section.ini"},
        {"common/tidy-leading-blank.ini", "common/tidy-leading-blank.expected.ini"},
    };
    qvtest::TempDir dir;
    for (const auto& c : cases) {
        // Each case rewrites the same path, so every case starts from its own input.
        const std::string path = dir / "Quorvane.ini";
        qvtest::WriteFile(path, qvtest::DataFile(c.input));
        DataFolders::TidyIniFile(path);
        EXPECT_EQ(qvtest::ReadFile(path), qvtest::DataFile(c.expected)) << c.input;
    }
}

TEST(TidyIniFile, KeepsModeAndNeverLosesTheFile) {
    qvtest::TempDir dir;
    const std::string path = dir / "Quorvane.ini";
    const std::string input = qvtest::DataFile("common/tidy-two-sections.ini");
    qvtest::WriteFile(path, input);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    DataFolders::TidyIniFile(path);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The rewrite keeps the file's permission bits.
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    // A folder where no new file can be made: the rewrite fails and the
    // file stays exactly as it was, with no temporary file left beside it.
    qvtest::WriteFile(path, input);
    // A read-only folder stops a new file from being created there.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
    DataFolders::TidyIniFile(path);
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    // Root ignores the folder's permission bits, so the unchanged-content check is made only for
    // other users.
    if (::geteuid() != 0) {
        EXPECT_EQ(qvtest::ReadFile(path), input);
    }
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++entries;
    // Only the INI file itself may remain in the folder.
    EXPECT_EQ(entries, 1u);
}

TEST(TidyIniFile, BadPathsAreIgnored) {
    qvtest::TempDir dir;
    // An empty path, a missing file and a folder are each passed over without creating anything.
    DataFolders::TidyIniFile("");
    DataFolders::TidyIniFile(dir / "missing.ini");
    DataFolders::TidyIniFile(dir.path());
    EXPECT_FALSE(fs::exists(dir / "missing.ini"));
}

TEST(ShowFileProperties, MissingPath) {
    qvtest::TempDir dir;
    // A missing file gives 2.
    EXPECT_EQ(DataFolders::ShowFileProperties(dir / "missing"), 2);
}

}  // namespace
