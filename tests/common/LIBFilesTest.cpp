// File tests, the block-list search and file attributes.
#include "common/DataFolders.h"
#include "common/LIB.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

namespace {

// A temp folder holds one plain file, one dot-led file and one folder. Each assertion then
// isolates one rule: case-blind names, wildcard patterns, skipped dot files and folders, and false
// for an empty path or one ending in a slash.
TEST(FileExists, OrdinaryFilesAndWildcards) {
    qvtest::TempDir dir;
    qvtest::WriteFile(dir / "CallLogs.txt", "x");
    qvtest::WriteFile(dir / ".hidden.dat", "x");
    std::filesystem::create_directory(dir / "WaveFiles");

    EXPECT_TRUE(LIB::FileExists(dir / "CallLogs.txt"));
    EXPECT_TRUE(LIB::FileExists(dir / "calllogs.TXT"));  // names match case-blind
    EXPECT_TRUE(LIB::FileExists(dir / "*.txt"));
    EXPECT_TRUE(LIB::FileExists(dir / "*.TXT"));
    EXPECT_TRUE(LIB::FileExists(dir / "Call?ogs.*"));
    EXPECT_FALSE(LIB::FileExists(dir / "*.dat"));  // hidden files do not count
    EXPECT_FALSE(LIB::FileExists(dir / ".hidden.dat"));
    EXPECT_FALSE(LIB::FileExists(dir / "WaveFiles"));  // a folder is no file
    EXPECT_FALSE(LIB::FileExists(dir / "Wave*"));
    EXPECT_FALSE(LIB::FileExists(dir / "missing.txt"));
    EXPECT_FALSE(LIB::FileExists(dir / "nofolder/x.txt"));
    EXPECT_FALSE(LIB::FileExists(""));
    EXPECT_FALSE(LIB::FileExists(dir.path() + "/"));
}

// Before each test the fixture writes block.txt into the data folder with CR LF line ends. Its
// lines mix a dash-formatted range, a parenthesized number, a bare numeric range, a blank line, a
// single number and a name.
class BlockFile : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(DataFolders::DataPath());
        qvtest::WriteFile(DataFolders::DataPath() + "/block.txt",
                          "888-000-0000,888-999-9999\r\n"
                          "(888) 000-0000\r\n"
                          "100,200\r\n"
                          "\r\n"
                          "5551234567\r\n"
                          "Telemarketer Inc\r\n");
    }
};

// The first argument is the caller's number. 8885551234 lies between 888-000-0000 and 888-999-9999
// once the dashes are gone, and both ends themselves match, while 8870000000 sorts below
// 8880000000 and misses.
TEST_F(BlockFile, RangesSingleNumbersAndNames) {
    EXPECT_TRUE(LIB::SearchBlockFile("8885551234"));
    EXPECT_TRUE(LIB::SearchBlockFile("8880000000"));
    EXPECT_TRUE(LIB::SearchBlockFile("8889999999"));
    EXPECT_FALSE(LIB::SearchBlockFile("8870000000"));
    // Ranges compare as texts, character by character.
    EXPECT_TRUE(LIB::SearchBlockFile("1500"));
    // As text, "1500" is inside 100,200 because "15" > "10" and "1" < "2", while "300" is outside
    // because "3" > "2".
    EXPECT_FALSE(LIB::SearchBlockFile("300"));
    EXPECT_TRUE(LIB::SearchBlockFile("5551234567"));
    // A single number must equal the whole line, so one digit short of 5551234567 misses.
    EXPECT_FALSE(LIB::SearchBlockFile("555123456"));

    // The optional second argument is a caller name. It matches a whole line case-blind, so a
    // prefix of the name fails, and number "1" with no name finds nothing.
    EXPECT_TRUE(LIB::SearchBlockFile("1", std::string("TELEMARKETER INC")));
    EXPECT_FALSE(LIB::SearchBlockFile("1", std::string("Telemarketer")));
    EXPECT_FALSE(LIB::SearchBlockFile("1"));
    // "(888) 000-0000" keeps its blank after the removal: it is a name.
    EXPECT_TRUE(LIB::SearchBlockFile("1", std::string("888 0000000")));
    // A blank line of the list names nobody.
    EXPECT_FALSE(LIB::SearchBlockFile("1", std::string("")));
}

// With the data folder removed the list file is absent: the search returns false and the scripted
// boxes record no dialog.
TEST(BlockFileMissing, GivesFalseWithoutABox) {
    platform::testing::ScriptedMessageBoxes boxes;
    std::filesystem::remove_all(DataFolders::DataPath());
    EXPECT_FALSE(LIB::SearchBlockFile("8885551234", std::string("x")));
    EXPECT_TRUE(boxes.shown().empty());
}

// The list file is looked up case-blind, so Block.TXT serves where block.txt is asked for.
TEST(BlockFileCase, FoundWhateverItsLetterCase) {
    std::filesystem::remove_all(DataFolders::DataPath());
    std::filesystem::create_directories(DataFolders::DataPath());
    qvtest::WriteFile(DataFolders::DataPath() + "/Block.TXT", "5551234567\n");
    EXPECT_TRUE(LIB::SearchBlockFile("5551234567"));
}

// Mode 0 makes a read-only file writable for its owner, and mode 1 clears every write bit. Neither
// success shows a box.
TEST(SetAttr, NormalAndReadOnly) {
    platform::testing::ScriptedMessageBoxes boxes;
    qvtest::TempDir dir;
    const std::string path = dir / "a.dat";
    qvtest::WriteFile(path, "x");
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    EXPECT_TRUE(LIB::SetAttr(path, 0));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_TRUE(st.st_mode & S_IWUSR);
    EXPECT_TRUE(LIB::SetAttr(path, 1));
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_FALSE(st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH));
    EXPECT_TRUE(boxes.shown().empty());
}

// For a missing file SetAttr shows an Abort/Retry/Ignore error box. Retry repeats the attempt, so
// the box appears a second time, and Abort then gives false.
TEST(SetAttr, MissingFileShowsTheErrorBox) {
    platform::testing::ScriptedMessageBoxes boxes;
    qvtest::TempDir dir;
    boxes.Queue(platform::Answer::Retry);
    boxes.Queue(platform::Answer::Abort);
    EXPECT_FALSE(LIB::SetAttr(dir / "missing.dat", 0));
    ASSERT_EQ(boxes.shown().size(), 2u);
    const auto& box = boxes.shown()[0];
    EXPECT_EQ(box.title, "Error");
    EXPECT_EQ(box.buttons, platform::Buttons::AbortRetryIgnore);
    EXPECT_EQ(box.text.rfind("Error: 53\r\nDescription: File not found\r\nModule Name: LIB\r\n"
                             "Procedure Name: SetAttr.\r\nDate: ", 0), 0u);
    EXPECT_NE(box.text.find("\r\n\r\nPress Ctrl-C to copy this error to the clipboard and\r\n"
                            "press Ctrl-V to paste error into email for support."),
              std::string::npos);

    // Ignore makes SetAttr return true even though the file is still missing.
    boxes.Queue(platform::Answer::Ignore);
    EXPECT_TRUE(LIB::SetAttr(dir / "missing.dat", 0));
}

}  // namespace
