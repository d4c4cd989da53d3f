// A caller's new name throughout the call log: only the name columns of
// that number's lines change, the file is replaced whole, and a call
// appended meanwhile is not lost.
#include "monitor/core/history/NameUpdate.h"
#include "platform/AppendFile.h"
#include "platform/testing/FakeClock.h"
#include "tests/support/FileLocks.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

std::string LineFrom(const std::string& number, const std::string& name, const std::string& digits = "") {
    std::string n = std::string(19 - number.size(), ' ') + number, padded = name;
    padded.resize(40, ' ');
    return "06/14/2026 09:05pm" + n + " " + padded + " 2   In    01:05 Yes   3 " + digits + "\r\n";
}

ino_t Inode(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_ino;
}

class NameUpdateTest : public ::testing::Test {
protected:
    qvtest::TempDir dir_;
    const std::string path_ = dir_ / "CallLogs.txt";
};

TEST_F(NameUpdateTest, OnlyTheNameColumnsOfTheNumbersLinesChange) {
    const std::string log = LineFrom("(555) 123-4567", "Old Name") + LineFrom("(555) 987-6543", "(555) 123-4567") +
                            LineFrom("(555) 123-4567", "Old Name", "12#") + "hand-typed (555) 123-4567\r\n" +
                            LineFrom("(555) 123-4567", "Old Name").substr(0, 60) + "\r\n";
    qvtest::WriteFile(path_, log);
    const auto result = history::NameUpdate(path_, "(555) 123-4567", "Petra Lindqvo");
    EXPECT_TRUE(result.written);
    EXPECT_EQ(result.linesChanged, 2);
    const std::string expected = LineFrom("(555) 123-4567", "Petra Lindqvo") +
                                 LineFrom("(555) 987-6543", "(555) 123-4567") +
                                 LineFrom("(555) 123-4567", "Petra Lindqvo", "12#") + "hand-typed (555) 123-4567\r\n" +
                                 LineFrom("(555) 123-4567", "Old Name").substr(0, 60) + "\r\n";
    EXPECT_EQ(qvtest::ReadFile(path_), expected);
}

TEST_F(NameUpdateTest, ALongNameIsCutAndNoLineChangesItsLength) {
    qvtest::WriteFile(path_, LineFrom("(555) 123-4567", "Old"));
    history::NameUpdate(path_, "(555) 123-4567", std::string(50, 'N'));
    EXPECT_EQ(qvtest::ReadFile(path_), LineFrom("(555) 123-4567", std::string(40, 'N')));
}

TEST_F(NameUpdateTest, NothingToChangeLeavesTheFileAlone) {
    const std::string log = LineFrom("(555) 123-4567", "Petra Lindqvo") + LineFrom("Private", "Unknown Name");
    qvtest::WriteFile(path_, log);
    const ino_t before = Inode(path_);
    // The same name already, a number not in the log, the program closing.
    EXPECT_FALSE(history::NameUpdate(path_, "(555) 123-4567", "Petra Lindqvo").written);
    EXPECT_FALSE(history::NameUpdate(path_, "(555) 000-0000", "Nobody").written);
    EXPECT_FALSE(history::NameUpdate(path_, "(555) 123-4567", "Other", [] { return true; }).written);
    EXPECT_EQ(Inode(path_), before);
    EXPECT_EQ(qvtest::ReadFile(path_), log);
}

TEST_F(NameUpdateTest, AFailureIsReportedAndTheLogKept) {
    const auto missing = history::NameUpdate(dir_ / "none.txt", "(555) 123-4567", "X");
    EXPECT_EQ(missing.errorNumber, 76);
    // A link planted at the log's name is not followed.
    qvtest::WriteFile(dir_ / "other.txt", LineFrom("(555) 123-4567", "Old"));
    ::symlink((dir_ / "other.txt").c_str(), path_.c_str());
    EXPECT_EQ(history::NameUpdate(path_, "(555) 123-4567", "X").errorNumber, 75);
    EXPECT_EQ(qvtest::ReadFile(dir_ / "other.txt"), LineFrom("(555) 123-4567", "Old"));
}

// A call completed while the log is rewritten waits for the rewrite and
// then lands in the new file.
TEST_F(NameUpdateTest, ACallAppendedDuringTheRewriteIsKept) {
    qvtest::WriteFile(path_, LineFrom("(555) 123-4567", "Old"));
    std::thread appender;
    const auto result = history::RewriteCallLog(path_, [&](const std::string& bytes) -> std::optional<std::string> {
        appender = std::thread([this] { platform::AppendWhole(path_, LineFrom("(555) 222-3333", "Meanwhile")); });
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return bytes + LineFrom("(555) 444-5555", "Rewritten");
    });
    appender.join();
    EXPECT_TRUE(result.written);
    EXPECT_EQ(qvtest::ReadFile(path_), LineFrom("(555) 123-4567", "Old") + LineFrom("(555) 444-5555", "Rewritten") +
                                           LineFrom("(555) 222-3333", "Meanwhile"));
}

// Another PC that holds the log past the longest wait is still rewriting
// it: a rewrite of ours renamed over its file would lose what it writes.
// Ours fails instead, and the log is left as it is.
TEST_F(NameUpdateTest, ALogAnotherStillHoldsAfterTheLongestWaitIsNotRewritten) {
    platform::testing::FakeClock clock;
    const std::string log = LineFrom("(555) 123-4567", "Old");
    qvtest::WriteFile(path_, log);
    const int other = qvtest::HoldWholeFileLock(path_);
    ASSERT_GE(other, 0);
    const ino_t before = Inode(path_);

    const auto result = history::NameUpdate(path_, "(555) 123-4567", "New");
    ::close(other);
    EXPECT_FALSE(result.written);
    EXPECT_EQ(result.errorNumber, 70);
    EXPECT_EQ(result.description, "Permission denied");
    EXPECT_EQ(Inode(path_), before);
    EXPECT_EQ(qvtest::ReadFile(path_), log);
}

}  // namespace
