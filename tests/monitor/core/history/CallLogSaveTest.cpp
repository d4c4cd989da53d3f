// The call-log window's save: the user's text as lines the report program
// reads to the end, and the calls appended meanwhile kept behind it.
#include "monitor/core/history/CallLogSave.h"
#include "platform/AppendFile.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

TEST(CallLogSave, LinesEndInCrLfAndNoneIsEmpty) {
    EXPECT_EQ(history::CallLogText("a\nb\r\n\r\n  \n\tc\rd"), "a\r\nb\r\n\tc\r\nd\r\n");
    EXPECT_EQ(history::CallLogText("\n\n"), "");
}

TEST(CallLogSave, CallsAppendedSinceLoadingAreKept) {
    qvtest::TempDir dir;
    const std::string path = dir / "CallLogs.txt";
    const std::string loaded = "line one\r\nline two\r\n";
    qvtest::WriteFile(path, loaded);
    ::chmod(path.c_str(), 0664);
    ASSERT_EQ(platform::AppendWhole(path, "line three\r\n"), 0);
    const auto result = history::SaveCallLog(path, "line one\nedited two\n\n", static_cast<std::int64_t>(loaded.size()));
    EXPECT_TRUE(result.written) << result.description;
    EXPECT_EQ(qvtest::ReadFile(path), "line one\r\nedited two\r\nline three\r\n");
    struct stat st {};
    ::stat(path.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0664u);
}

// The window read only the log's last lines: the ones before them stay as
// the log has them, the edited text after them.
TEST(CallLogSave, TheLinesBeforeThoseReadAreKept) {
    qvtest::TempDir dir;
    const std::string path = dir / "CallLogs.txt";
    const std::string before = "old one\r\nold two\r\n";
    qvtest::WriteFile(path, before + "shown\r\n");
    ASSERT_TRUE(history::SaveCallLog(path, "edited\n", static_cast<std::int64_t>(before.size() + 7),
                                     static_cast<std::int64_t>(before.size()))
                    .written);
    EXPECT_EQ(qvtest::ReadFile(path), before + "edited\r\n");
}

// Another PC rewrote the log meanwhile (it is shorter now): what it holds
// cannot be told apart from what was read, and the user's text is saved.
TEST(CallLogSave, ALogRewrittenMeanwhileKeepsNothingOfIt) {
    qvtest::TempDir dir;
    const std::string path = dir / "CallLogs.txt";
    qvtest::WriteFile(path, "short\r\n");
    EXPECT_TRUE(history::SaveCallLog(path, "mine", 100).written);
    EXPECT_EQ(qvtest::ReadFile(path), "mine\r\n");
    // A log deleted meanwhile is written anew.
    std::remove(path.c_str());
    EXPECT_TRUE(history::SaveCallLog(path, "again\n", 7).written);
    EXPECT_EQ(qvtest::ReadFile(path), "again\r\n");
}

}  // namespace
