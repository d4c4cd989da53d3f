// The call log's fixed columns, as the monitor and the report program read
// them back.
#include "common/DataFolders.h"
#include "common/LIB.h"
#include "monitor/core/calls/CallLogFile.h"
#include "monitor/core/calls/CallTimeText.h"
#include "platform/AppendFile.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

calls::CallLogLine Incoming() {
    return {"03/14/2026", "09:05pm", "(555) 123-4567", "John Smith", 2, "In", "01:05", true, "  3", ""};
}

// Together with Incoming, the bytes this call appends must equal the golden file
// calls/CallLogs.txt. It differs in direction, flag and an all-blank rings text.
calls::CallLogLine Outgoing() {
    return {"03/14/2026", "10:15am", "(555) 987-6543", "Outgoing Call", 1, "Out", "00:42", false, "   ", ""};
}

// Column text as the readers take it: 1-based first column and width.
std::string Col(const std::string& line, std::size_t first, std::size_t width) {
    // Converts the readers' 1-based column to a 0-based index: Col(line, 12, 7) is substr(11, 7),
    // characters 12 to 18. substr clamps a width that runs past the end, but throws
    // std::out_of_range when first is beyond size + 1.
    return line.substr(first - 1, width);
}

void ExpectFixedColumns(const std::string& line) {
    // The size check must come before line[102] is indexed. ASSERT only returns from this helper,
    // so the caller goes on with its own checks.
    ASSERT_GE(line.size(), 103u);
    for (std::size_t column : {11, 38, 79, 83, 87, 95, 99, 103})
        EXPECT_EQ(line[column - 1], ' ') << "column " << column << " of [" << line << "]";
    // Every byte is checked, including the digits after column 103. The cast keeps bytes above
    // 0x7F from reading as negative chars below 0x20, so high bytes such as Windows-1252 letters
    // pass.
    for (const char c : line)
        EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7F) << "control in [" << line << "]";
}

// Comparing against a hand-kept file catches any change in padding, separators or the CR LF that
// ends each appended line.
TEST(CallLogLine, AppendedLinesMatchTheLogByteForByte) {
    qvtest::TempDir dir;
    const std::string path = calls::DefaultCallLogPath(dir.path());
    EXPECT_TRUE(calls::AppendCallLogLine(path, Incoming(), false).written);
    EXPECT_TRUE(calls::AppendCallLogLine(path, Outgoing(), false).written);
    EXPECT_EQ(qvtest::ReadFile(path), qvtest::DataFile("calls/CallLogs.txt"));
}

TEST(CallLogLine, ReadsBackByTheReadersColumns) {
    const std::string line = Incoming().Text();
    // With empty digits the line is exactly 103 characters; any digits follow from index 103 on.
    ASSERT_EQ(line.size(), 103u);
    ExpectFixedColumns(line);
    EXPECT_EQ(Col(line, 1, 10), "03/14/2026");
    EXPECT_EQ(Col(line, 12, 7), "09:05pm");
    // The number is right-aligned: its 14 characters follow 5 blanks.
    EXPECT_EQ(Col(line, 19, 19), "     (555) 123-4567");
    EXPECT_EQ(Col(line, 39, 40), std::string("John Smith") + std::string(30, ' '));
    // The line number is left-aligned in its 3 columns, and the direction is too.
    EXPECT_EQ(Col(line, 80, 3), "2  ");
    EXPECT_EQ(Col(line, 84, 3), "In ");
    // The duration is right-aligned in 7 columns.
    EXPECT_EQ(Col(line, 88, 7), "  01:05");
    EXPECT_EQ(Col(line, 96, 3), "Yes");
    EXPECT_EQ(Col(line, 100, 3), "  3");
}

// MaskTelWith fills each @ with the next digit, turning 5551234567 into "(555) 123-4567". The
// digits "1234#" are appended unpadded after column 103.
TEST(CallLogLine, TakesThePipelinesTexts) {
    calls::CallLogLine line = Incoming();
    line.number = LIB::MaskTelWith("5551234567", "In", "(@@@) @@@-@@@@");
    line.duration = LIB::FormatDuration(std::int32_t{3600}, false);
    line.rings = "3";
    line.digits = "1234#";
    const std::string text = line.Text();
    EXPECT_EQ(Col(text, 19, 19), "     (555) 123-4567");
    EXPECT_EQ(Col(text, 88, 7), "1:00:00");
    EXPECT_EQ(Col(text, 100, 3), "  3");
    EXPECT_EQ(text.substr(103), "1234#");
}

// One changed call, and the 1-based span that Col reads back, which must hold expected.
struct WidthCase {
    const char* what;
    calls::CallLogLine line;
    std::size_t first;
    std::size_t width;
    const char* expected;
};

// Changes one field of a copy of Incoming, so each case differs from the known line in that field
// only. A lambda with no capture converts to the function pointer.
calls::CallLogLine With(void (*change)(calls::CallLogLine&)) {
    calls::CallLogLine line = Incoming();
    change(line);
    return line;
}

TEST(CallLogLine, NoFieldEverLeavesItsColumns) {
    const std::vector<WidthCase> cases{
        {"19 characters fill column 19",
         With([](calls::CallLogLine& l) { l.number = "1234567890123456789"; }), 19, 19, "1234567890123456789"},
        {"a long number keeps its digits",
         With([](calls::CallLogLine& l) { l.number = "+44 (20) 7946-0958 x12"; }), 19, 19, "     44207946095812"},
        {"too many digits keep the last 19 characters",
         With([](calls::CallLogLine& l) { l.number = "123456789012345678901234"; }), 19, 19, "6789012345678901234"},
        {"names are cut to 40",
         With([](calls::CallLogLine& l) { l.name = std::string(39, 'N') + "XYZ"; }), 39, 40, "NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNX"},
        {"direction is cut to 3",
         With([](calls::CallLogLine& l) { l.direction = "Outbound"; }), 84, 3, "Out"},
        {"duration is cut to 7",
         With([](calls::CallLogLine& l) { l.duration = "100:00:00"; }), 88, 7, "100:00:"},
        {"control characters in a name become blanks",
         With([](calls::CallLogLine& l) { l.name = "Smith\r\nJohn\t\x7F"; }), 39, 12, "Smith  John "},
        {"control characters in a number become blanks",
         With([](calls::CallLogLine& l) { l.number = "555\n1234"; }), 19, 19, "           555 1234"},
        {"blanks in the date are dropped",
         With([](calls::CallLogLine& l) { l.date = " 3/14/2026"; }), 1, 11, "3/14/2026  "},
        {"a line number beyond 999 stays in 3 columns",
         With([](calls::CallLogLine& l) { l.line = 1234; }), 80, 4, "123 "},
    };
    for (const auto& c : cases) {
        const std::string text = c.line.Text();
        EXPECT_EQ(text.size(), 103u) << c.what;
        ExpectFixedColumns(text);
        EXPECT_EQ(Col(text, c.first, c.width), c.expected) << c.what;
    }
}

// CR and LF each become one blank, so "12\r\n3" ends the line as "12  3" and never starts a second
// log line.
TEST(CallLogLine, DigitsNeverSplitTheLine) {
    calls::CallLogLine line = Incoming();
    line.digits = "12\r\n3";
    EXPECT_EQ(line.Text().substr(103), "12  3");
}

// A call is dated by the day it began, which is not today's for one that
// ran past midnight; a clock put back an hour is no day's change.
TEST(CallLogLine, IsDatedByTheDayTheCallBegan) {
    // Only date, hour and minute are set; the other fields keep their defaults.
    const auto at = [](int year, int month, int day, int hour, int minute) {
        return platform::LocalDateTime{.year = year, .month = month, .day = day, .hour = hour, .minute = minute};
    };
    // A call time later than now means the call began the day before. So 10:45pm read at 01:30 on
    // 1 March gives 02/28/2026, and 11:59pm at midnight on New Year's Day gives 12/31/2026. An
    // equal time such as 10:00am, an earlier one, or an unreadable one keeps today's date.
    struct Case {
        platform::LocalDateTime now;
        const char* callTime;
        const char* date;
    } const cases[] = {
        {at(2026, 3, 14, 10, 0), "09:59am", "03/14/2026"},
        {at(2026, 3, 14, 10, 0), "10:00am", "03/14/2026"},
        {at(2026, 3, 15, 0, 1), "11:59pm", "03/14/2026"},
        {at(2026, 3, 1, 1, 30), "10:45pm", "02/28/2026"},
        {at(2027, 1, 1, 0, 0), "11:59pm", "12/31/2026"},
        {at(2026, 11, 1, 1, 0), "01:59am", "11/01/2026"},  // the hour that comes twice
        {at(2026, 3, 14, 10, 0), "no time", "03/14/2026"},
    };
    for (const Case& c : cases) EXPECT_EQ(calls::CallStartDate(c.now, c.callTime), c.date) << c.callTime;
}

// Without a file, the default and shared paths differ only in spelling. Once CALLLOGS.TXT exists,
// both resolve to it whatever its case. An empty folder gives an empty shared path.
TEST(CallLogPaths, ResolveInTheFoldersWithoutRegardToCase) {
    qvtest::TempDir dir;
    EXPECT_EQ(calls::DefaultCallLogPath(dir.path()), dir / "CallLogs.txt");
    EXPECT_EQ(calls::BusyLinesPath(dir.path()), dir / "BusyLines.log");
    EXPECT_EQ(calls::SharedCallLogPath(dir.path()), dir / "calllogs.txt");
    EXPECT_EQ(calls::SharedCallLogPath(""), "");
    qvtest::WriteFile(dir / "CALLLOGS.TXT", "");
    EXPECT_EQ(calls::DefaultCallLogPath(dir.path()), dir / "CALLLOGS.TXT");
    EXPECT_EQ(calls::SharedCallLogPath(dir.path()), dir / "CALLLOGS.TXT");
}

// Only the folder of the named file counts, whatever its name or extension. A bare name with no
// folder gives an empty path.
TEST(CallLogPaths, TheServersLogLiesBesideTheFileItNamed) {
    qvtest::TempDir dir;
    EXPECT_EQ(calls::ServerCallLogPath(dir / "contacts.dat"), dir / "callLogs.txt");
    EXPECT_EQ(calls::ServerCallLogPath(dir / "evil.sh"), dir / "callLogs.txt");
    EXPECT_EQ(calls::ServerCallLogPath("contacts.dat"), "");
}

// With the report flag false, a failed append logs nothing; with it true, one "opening" line is
// logged. Both lines are marked waiting and kept in memory. The captured start-up log must stay
// set until after FinishWaitingAppends, which writes each waiting line to it with the "Not written
// to" prefix.
TEST(CallLogFile, AnUnwritableLogKeepsTheLineAndSaysWhyWhenAsked) {
    std::vector<std::string> logged;
    DataFolders::SetStartupLog([&](const std::string& line) { logged.push_back(line); });
    qvtest::TempDir dir;
    const std::string path = dir / "missing/CallLogs.txt";

    const calls::AppendResult quiet = calls::AppendCallLogLine(path, Incoming(), false);
    EXPECT_FALSE(quiet.written);
    EXPECT_TRUE(quiet.waiting);
    EXPECT_TRUE(logged.empty());

    calls::AppendCallLogLine(path, Incoming(), true);
    EXPECT_EQ(logged, (std::vector<std::string>{"Error [Path not found] opening " + path}));
    // Neither line is lost: at the end both are kept in the start-up log.
    platform::FinishWaitingAppends(0);
    // Clears the callback, which captures logged by reference and would otherwise outlive it.
    DataFolders::SetStartupLog(nullptr);
    const std::string kept = "Not written to " + path + " before the program ended, Error 76 [Path not found]: ";
    EXPECT_EQ(logged, (std::vector<std::string>{"Error [Path not found] opening " + path, kept + Incoming().Text(),
                                                kept + Incoming().Text()}));
}

}  // namespace
