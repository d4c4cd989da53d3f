// The call log read from its end for its window: steps of whole lines that
// together give the whole log in its order, whatever its line ends.
#include "monitor/core/history/LogBackwards.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

struct LogCase {
    const char* name;
    std::string bytes;
    std::string text;  // the steps together, as the window shows them
};

TEST(LogBackwards, StepsOfWholeLinesGiveTheWholeLog) {
    const std::string longLine(300000, 'x');
    const std::vector<LogCase> cases = {
        {"CR LF lines", "one\r\ntwo\r\nthree\r\n", "one\ntwo\nthree\n"},
        {"no final line end", "one\r\ntwo", "one\ntwo"},
        {"LF lines and empty ones", "one\n\ntwo\n", "one\n\ntwo\n"},
        {"a line longer than a step", "one\r\n" + longLine + "\r\nthree\r\n", "one\n" + longLine + "\nthree\n"},
        {"empty", "", ""},
    };
    for (const LogCase& c : cases) {
        for (const std::size_t step : {std::size_t{1}, std::size_t{5}, std::size_t{1} << 20}) {
            SCOPED_TRACE(std::string(c.name) + ", step " + std::to_string(step));
            qvtest::TempDir dir;
            qvtest::WriteFile(dir / "CallLogs.txt", c.bytes);
            history::LogBackwards log;
            ASSERT_TRUE(log.Open(dir / "CallLogs.txt"));
            EXPECT_EQ(log.Size(), static_cast<std::int64_t>(c.bytes.size()));
            std::string text;
            for (int steps = 0; log.Start() > 0 && steps < 100; ++steps) {
                const std::int64_t before = log.Start();
                const auto earlier = log.Earlier(step);
                ASSERT_TRUE(earlier);
                ASSERT_LT(log.Start(), before);
                // Each step begins at a line's start.
                EXPECT_TRUE(log.Start() == 0 || c.bytes[static_cast<std::size_t>(log.Start()) - 1] == '\n');
                text.insert(0, *earlier);
            }
            EXPECT_EQ(log.Start(), 0);
            EXPECT_EQ(text, c.text);
            EXPECT_EQ(log.Earlier(step), std::string());
        }
    }
}

TEST(LogBackwards, OnlyARegularFileIsOpened) {
    qvtest::TempDir dir;
    history::LogBackwards log;
    EXPECT_FALSE(log.Open(dir / "missing.txt"));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(log.Open(dir.path()));
    EXPECT_EQ(errno, ENOENT);
}

}  // namespace
