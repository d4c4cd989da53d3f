// The last logged call, where a download starts writing: found from the
// log's end whatever the last line looks like.
#include "monitor/core/history/LastDate.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

namespace {

// Builds a CR LF-ended log line: date, time, a number right-aligned in its column, a 40-blank name
// column, then line, direction, duration, answer and rings, with optional digits trailing after
// them.
std::string Line(const std::string& date, const std::string& time, const std::string& digits = "") {
    return date + " " + time + "     (555) 123-4567 " + std::string(40, ' ') + " 1   In    00:10 Yes   1 " + digits +
           "\r\n";
}

TEST(LastDate, FromTheLogsEnd) {
    platform::LocalDateTime today;
    today.year = 2026;
    today.month = 6;
    today.day = 15;
    const std::string first = Line("06/13/2026", "04:10pm");
    // The last line is a day after the first, so each case shows that the log's end is read, not
    // its start.
    const std::string last = Line("06/14/2026", "09:05pm");
    struct Case {
        const char* what;
        std::string log;
        CalendarDate date;
        // Minutes since midnight: 09:05pm is 21 * 60 + 5 = 1265.
        int minute;
    } const cases[] = {
        {"plain last line", first + last, {2026, 6, 14}, 21 * 60 + 5},
        {"digits after the last call", first + Line("06/14/2026", "09:05pm", "1234#"), {2026, 6, 14}, 21 * 60 + 5},
        {"no final line end", first + last.substr(0, last.size() - 2), {2026, 6, 14}, 21 * 60 + 5},
        {"blank lines behind", first + last + "\r\n   \r\n", {2026, 6, 14}, 21 * 60 + 5},
        {"a garbled line behind", first + last + "garbage typed by hand\r\n", {2026, 6, 14}, 21 * 60 + 5},
        {"an LF-only log", "06/14/2026 12:00am x\n06/14/2026 11:59pm x\n", {2026, 6, 14}, 23 * 60 + 59},
        {"nothing reads as a call", "typed by hand\r\nand more\r\n" + std::string(120, 'x') + "\r\n",
         {2026, 6, 15}, 1},
    };
    // A fresh directory per case keeps one case's log from leaking into the next.
    for (const Case& c : cases) {
        qvtest::TempDir dir;
        qvtest::WriteFile(dir / "CallLogs.txt", c.log);
        const history::LastDateResult result = history::LastDate(dir / "CallLogs.txt", today);
        // When no line reads as a call, the expected moment is today at minute 1.
        ASSERT_TRUE(result.moment) << c.what;
        EXPECT_EQ(result.moment->date, c.date) << c.what;
        EXPECT_EQ(result.moment->minuteOfDay, c.minute) << c.what;
    }
}

TEST(LastDate, ALogThatCannotBeReadSaysWhy) {
    qvtest::TempDir dir;
    const history::LastDateResult result = history::LastDate(dir / "missing.txt", {});
    EXPECT_FALSE(result.moment);
    // A missing file leaves the moment empty and reports the errno in error.
    EXPECT_EQ(result.error, ENOENT);
}

}  // namespace
