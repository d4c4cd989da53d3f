// The log's lines of a download's days, found through the whole log
// whatever it looks like, and the call each line stands for.
#include "monitor/core/history/LoggedCalls.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string LineAt(const std::string& date, const std::string& time, const std::string& digits = "") {
    return date + " " + time + "     (555) 123-4567 " + std::string(40, ' ') + " 1   In    00:10 Yes   1 " + digits;
}

TEST(LoggedCalls, TheLinesOfTheDaysAskedForFromTheWholeLog) {
    const std::string before = LineAt("06/12/2026", "04:10pm"), first = LineAt("06/13/2026", "04:10pm"),
                      last = LineAt("06/14/2026", "09:05pm"), after = LineAt("06/16/2026", "01:00am");
    struct Case {
        const char* what;
        std::string log;
        std::vector<std::string> lines;  // last first
    } const cases[] = {
        {"plain lines", before + "\r\n" + first + "\r\n" + last + "\r\n", {last, first}},
        // Appended in the order they were written: a download of older
        // calls after the newer live ones.
        {"out of time order", last + "\r\n" + after + "\r\n" + first + "\r\n" + before + "\r\n", {first, last}},
        {"digits after a call", first + "\r\n" + LineAt("06/14/2026", "09:05pm", "1234#") + "\r\n",
         {LineAt("06/14/2026", "09:05pm", "1234#"), first}},
        {"no final line end", first + "\r\n" + last, {last, first}},
        {"blank and garbled lines", first + "\r\n\r\n   \r\ngarbage typed by hand\r\n" + last + "\r\n", {last, first}},
        {"an LF-only log", first + "\n" + last + "\n", {last, first}},
        {"nothing reads as a call", "typed by hand\r\nand more\r\n" + std::string(120, 'x') + "\r\n", {}},
        {"an empty log", "", {}},
    };
    for (const Case& c : cases) {
        qvtest::TempDir dir;
        qvtest::WriteFile(dir / "CallLogs.txt", c.log);
        const history::LogLinesResult result =
            history::ReadLogLinesBetween(dir / "CallLogs.txt", {2026, 6, 13}, {2026, 6, 15});
        EXPECT_EQ(result.error, 0) << c.what;
        EXPECT_EQ(result.lines, c.lines) << c.what;
    }
}

// Since the unit's last erase: only the lines after the log's end then
// (its last line found there again after a name update changed its name,
// though a later try of the caller's reads alike); a log whose line there
// is another, or a log empty then, gives every line of the days.
TEST(LoggedCalls, OnlyTheLinesWrittenSinceTheUnitsLastEraseCount) {
    const std::string first = LineAt("06/13/2026", "04:10pm"), erased = LineAt("06/14/2026", "09:00am"),
                      later = LineAt("06/14/2026", "09:01am");
    std::string renamed = erased;
    renamed.replace(38, 10, "Petra Lind");
    const std::int64_t end = static_cast<std::int64_t>(2 * (erased.size() + 2));
    struct Case {
        const char* what;
        history::EraseMoment since;
        std::vector<std::string> lines;
        bool sinceErase;  // the lines are known to be only those since
    } const cases[] = {
        {"the line at the erase", {end, erased}, {erased, later}, true},
        {"renamed since", {end, renamed}, {erased, later}, true},
        {"a line later", {end + static_cast<std::int64_t>(later.size() + 2), later}, {erased}, true},
        {"another line there", {end, LineAt("06/10/2026", "09:00am")}, {erased, later, erased, first}, false},
        {"an empty log then", {0, ""}, {erased, later, erased, first}, true},
    };
    qvtest::TempDir dir;
    // The caller's next try, alike, after the erase's line and the moment.
    qvtest::WriteFile(dir / "CallLogs.txt", first + "\r\n" + erased + "\r\n" + later + "\r\n" + erased + "\r\n");
    for (const Case& c : cases) {
        const auto read = history::ReadLogLinesBetween(dir / "CallLogs.txt", {2026, 6, 13}, {2026, 6, 15}, c.since);
        EXPECT_EQ(read.lines, c.lines) << c.what;
        EXPECT_EQ(read.sinceErase, c.sinceErase) << c.what;
    }
    EXPECT_FALSE(history::ReadLogLinesBetween(dir / "CallLogs.txt", {2026, 6, 13}, {2026, 6, 15}).sinceErase);
    // The moment kept at an erase, for the log it was kept for.
    const history::EraseMoment moment = history::LogEnd(dir / "CallLogs.txt");
    EXPECT_EQ(moment.size, static_cast<std::int64_t>(qvtest::ReadFile(dir / "CallLogs.txt").size()));
    EXPECT_EQ(moment.lastLine, erased);
    ASSERT_TRUE(history::KeepEraseMoment(dir / "UnitErased.txt", dir / "CallLogs.txt", moment));
    const auto read = history::ReadEraseMoment(dir / "UnitErased.txt", dir / "CallLogs.txt");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->size, moment.size);
    EXPECT_EQ(read->lastLine, erased);
    EXPECT_FALSE(history::ReadEraseMoment(dir / "UnitErased.txt", dir / "Other.txt"));
    EXPECT_FALSE(history::ReadEraseMoment(dir / "missing.txt", dir / "CallLogs.txt"));
}

// A client's check before it writes a call its server went away during:
// the call is in the log when a line appended since the client first
// heard of it (the mark) is of its line, number and direction and began
// within a minute, whatever its seconds and answer. A caller's earlier
// try, before the mark, is another call; a log rewritten shorter than the
// mark is read from its end.
TEST(LoggedCalls, ACallHeardFromALostServerIsLoggedByALineSinceItsFirstNews) {
    const std::string heard = LineAt("06/14/2026", "09:05pm");  // 00:10 Yes
    const auto other = [](const std::string& time, const std::string& duration, const std::string& answered,
                          const std::string& line = " 1", const std::string& direction = "In ") {
        return "06/14/2026 " + time + "     (555) 123-4567 " + std::string(40, ' ') + line + "   " + direction +
               "   " + duration + " " + answered + "   1 ";
    };
    // The caller's earlier try, a minute before: the same call to a check
    // that reads the whole log.
    const std::string before = other("09:04pm", "00:00", "   ") + "\r\n";
    const auto mark = static_cast<std::int64_t>(before.size());
    struct Case {
        const char* what;
        std::string since;  // what the log gained after the mark
        std::int64_t mark;
        bool held;
    } const cases[] = {
        {"the very line", heard, mark, true},
        {"the unit's line, other seconds", other("09:05pm", "00:19", "Yes"), mark, true},
        {"the server's line, not answered", other("09:05pm", "00:03", "   "), mark, true},
        {"a minute off", other("09:06pm", "00:38", "Yes"), mark, true},
        {"two minutes off", other("09:07pm", "00:10", "Yes"), mark, false},
        {"another line", other("09:05pm", "00:10", "Yes", " 2"), mark, false},
        {"another direction", other("09:05pm", "00:10", "   ", " 1", "Out"), mark, false},
        {"only the earlier try, before the mark", "", mark, false},
        {"the earlier try after a mark at the start", "", 0, true},
        {"a log rewritten shorter than the mark", "", 1 << 20, true},
    };
    for (const Case& c : cases) {
        qvtest::TempDir dir;
        qvtest::WriteFile(dir / "CallLogs.txt", before + (c.since.empty() ? "" : c.since + "\r\n"));
        const int fd = ::open((dir / "CallLogs.txt").c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(history::RecentlyLogged(fd, heard, c.mark), c.held) << c.what;
        ::close(fd);
    }
}

// A line replaced where it is first found after an offset; one before it
// that reads the same stays, and a log without the line is left as it is.
TEST(LoggedCalls, ALineIsReplacedWhereItIsFirstFoundAfterTheOffset) {
    const std::string guess = LineAt("06/14/2026", "09:05pm"), unit = LineAt("06/14/2026", "09:05pm", "unit");
    const std::string first = LineAt("06/13/2026", "04:10pm");
    const std::string log = guess + "\r\n" + first + "\r\n" + guess + "\r\n" + guess + "\r\n";
    const auto at = [&](int lines) { return static_cast<std::int64_t>(lines * (guess.size() + 2)); };
    struct Case {
        const char* what;
        std::int64_t from;
        std::string after;
        bool written;
    } const cases[] = {
        {"from the start", 0, unit + "\r\n" + first + "\r\n" + guess + "\r\n" + guess + "\r\n", true},
        {"after a line", at(1), guess + "\r\n" + first + "\r\n" + unit + "\r\n" + guess + "\r\n", true},
        {"inside a line", at(1) + 3, guess + "\r\n" + first + "\r\n" + unit + "\r\n" + guess + "\r\n", true},
        {"past the end: rewritten", at(9), unit + "\r\n" + first + "\r\n" + guess + "\r\n" + guess + "\r\n",
         true},
        {"after the last", at(4), log, false},
    };
    for (const Case& c : cases) {
        qvtest::TempDir dir;
        qvtest::WriteFile(dir / "CallLogs.txt", log);
        const history::RewriteResult result = history::ReplaceLoggedLine(dir / "CallLogs.txt", guess, unit, c.from);
        EXPECT_EQ(result.written, c.written) << c.what;
        EXPECT_EQ(result.errorNumber, 0) << c.what;
        EXPECT_EQ(qvtest::ReadFile(dir / "CallLogs.txt"), c.after) << c.what;
    }
    qvtest::TempDir empty;
    EXPECT_FALSE(history::ReplaceLoggedLine(empty / "CallLogs.txt", guess, unit, 0).written);
}

// A log that cannot be read says why; a fifo planted at its name neither
// blocks the read nor passes for a log.
TEST(LoggedCalls, ALogThatCannotBeReadSaysWhy) {
    qvtest::TempDir dir;
    EXPECT_EQ(history::ReadLogLinesBetween(dir / "missing.txt", {2026, 6, 13}, {2026, 6, 15}).error, ENOENT);
    ASSERT_EQ(::mkfifo((dir / "fifo.txt").c_str(), 0600), 0);
    const history::LogLinesResult fifo = history::ReadLogLinesBetween(dir / "fifo.txt", {2026, 6, 13}, {2026, 6, 15});
    EXPECT_NE(fifo.error, 0);
    EXPECT_TRUE(fifo.lines.empty());
}

// The parts of a line a stored call is matched on.
TEST(LoggedCalls, TheCallOfALine) {
    const auto call = history::ReadLoggedCall(LineAt("06/14/2026", "09:05pm", "1234#"));
    ASSERT_TRUE(call);
    const std::int64_t day = CalendarDate{2026, 6, 14}.Serial();
    EXPECT_EQ(call->minute, day * 1440 + 21 * 60 + 5);
    EXPECT_EQ(call->number, "5551234567");
    EXPECT_EQ(call->line, 1);
    EXPECT_EQ(call->direction, "In");
    EXPECT_TRUE(call->answered);
    EXPECT_EQ(call->seconds, 10);
    const auto hours = history::ReadLoggedCall("06/14/2026 09:05pm            Private " + std::string(40, ' ') +
                                               " 12  Out 1:02:03           ");
    ASSERT_TRUE(hours);
    EXPECT_EQ(hours->number, "Private");
    EXPECT_EQ(hours->line, 12);
    EXPECT_EQ(hours->direction, "Out");
    EXPECT_FALSE(hours->answered);
    EXPECT_EQ(hours->seconds, 3723);
    EXPECT_FALSE(history::ReadLoggedCall("06/14/2026 09:05pm     (555) 123-4567 cut short"));
    EXPECT_FALSE(history::ReadLoggedCall("typed by hand"));
}

}  // namespace
