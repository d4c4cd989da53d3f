// The last days of the call log for the caller list, read from the log's
// end: the first line of the period and every line after it, the columns
// the list shows, the line end a log lacks.
#include "monitor/core/history/HistoryScan.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using history::HistoryRow;
using history::ScanHistory;

std::string Line(const std::string& date, const std::string& name, const std::string& type = "In",
                 const std::string& digits = "") {
    std::string padded = name;
    padded.resize(40, ' ');
    std::string dir = type;
    dir.resize(3, ' ');
    return date + " 09:05pm     (555) 123-4567 " + padded + " 2   " + dir + "   01:05 Yes   3 " + digits + "\r\n";
}

std::vector<std::string> Names(const history::HistoryScan& scan) {
    std::vector<std::string> names;
    for (const HistoryRow& row : scan.rows) names.push_back(row.name);
    return names;
}

class HistoryScanTest : public ::testing::Test {
protected:
    history::HistoryScan Scan(const std::string& log, CalendarDate firstDay, bool all = false) {
        qvtest::WriteFile(path_, log);
        return ScanHistory(path_, firstDay, all);
    }
    qvtest::TempDir dir_;
    const std::string path_ = dir_ / "CallLogs.txt";
};

TEST_F(HistoryScanTest, TheRowsColumns) {
    const auto scan = Scan(Line("06/14/2026", "Petra Lindqvo"), {2026, 6, 14});
    ASSERT_EQ(scan.status, history::HistoryStatus::Read);
    ASSERT_EQ(scan.rows.size(), 1u);
    const HistoryRow& row = scan.rows[0];
    EXPECT_EQ(row.line, "2");
    EXPECT_EQ(row.name, "Petra Lindqvo");
    EXPECT_EQ(row.number, "(555) 123-4567");
    EXPECT_EQ(row.dateTime, "06/14   09:05pm");
    EXPECT_EQ(row.type, "In");
    EXPECT_EQ(row.duration, "01:05");
    EXPECT_EQ(row.answered, "Yes");
    EXPECT_EQ(row.ring, "  3");
}

TEST_F(HistoryScanTest, TheDaysOfThePeriod) {
    const std::string log = Line("06/08/2026", "Eight") + Line("06/09/2026", "Nine") + Line("06/14/2026", "Fourteen") +
                            Line("06/15/2026", "Fifteen");
    // One day is today's calls only; seven are the last seven with today.
    EXPECT_EQ(Names(Scan(log, {2026, 6, 15})), (std::vector<std::string>{"Fifteen"}));
    EXPECT_EQ(Names(Scan(log, {2026, 6, 9})), (std::vector<std::string>{"Nine", "Fourteen", "Fifteen"}));
    EXPECT_TRUE(Scan(log, {2026, 6, 16}).rows.empty());
}

// From the first line of the period on, every line is taken: a line edited
// by hand that is older, or that has no date at all, is listed too.
TEST_F(HistoryScanTest, EveryLineAfterTheFirstOfThePeriod) {
    const std::string log = Line("06/01/2026", "Old") + Line("06/14/2026", "First") + Line("05/02/2026", "Edited") +
                            Line("no date 00", "Undated") + Line("06/15/2026", "Last");
    EXPECT_EQ(Names(Scan(log, {2026, 6, 14})), (std::vector<std::string>{"First", "Edited", "Undated", "Last"}));
}

TEST_F(HistoryScanTest, IncomingOnlyUnlessAllAndTheNamesFirst34) {
    const std::string name40 = "Abcdefghij Klmnopqrst Uvwxyzabcd Efghijkl";
    const std::string log = Line("06/15/2026", name40.substr(0, 40)) + Line("06/15/2026", "Outgoing Call", "Out");
    EXPECT_EQ(Names(Scan(log, {2026, 6, 15})), (std::vector<std::string>{name40.substr(0, 34)}));
    EXPECT_EQ(Scan(log, {2026, 6, 15}, true).rows.size(), 2u);
}

TEST_F(HistoryScanTest, ALogWithoutItsLastLineEndGetsOne) {
    const std::string log = Line("06/15/2026", "One") + Line("06/15/2026", "Two");
    const std::string cut = log.substr(0, log.size() - 2);
    EXPECT_EQ(Names(Scan(cut, {2026, 6, 15})), (std::vector<std::string>{"One", "Two"}));
    EXPECT_EQ(qvtest::ReadFile(path_), log);
    // A second reload finds the line end there and adds none.
    EXPECT_EQ(ScanHistory(path_, {2026, 6, 15}, false).rows.size(), 2u);
    EXPECT_EQ(qvtest::ReadFile(path_), log);
}

TEST_F(HistoryScanTest, MissingAndShortLogs) {
    EXPECT_EQ(ScanHistory(dir_ / "none.txt", {2026, 6, 15}, false).status, history::HistoryStatus::Missing);
    EXPECT_EQ(Scan(std::string(49, 'x'), {2026, 6, 15}).status, history::HistoryStatus::TooShort);
    EXPECT_EQ(Scan(std::string(50, 'x'), {2026, 6, 15}).status, history::HistoryStatus::Read);
}

// Against the rule read from the file's start: logs of varied lines
// (digits after some calls, LF-only line ends, blank and garbled lines,
// a few older lines within the period) longer than the reader's blocks,
// read for many periods.
TEST_F(HistoryScanTest, TheSameRowsAsReadingFromTheStart) {
    std::mt19937 random(7);
    std::string log;
    std::vector<std::pair<CalendarDate, std::string>> lines;
    CalendarDate day{2026, 1, 1};
    for (int i = 0; i < 6000; ++i) {
        if (i % 40 == 39) day = CalendarDate::FromSerial(day.Serial() + 1);
        CalendarDate date = day;
        if (random() % 97 == 0) date = CalendarDate::FromSerial(day.Serial() - 3);  // edited by hand
        std::string line = Line(date.ToMDY(), "Caller " + std::to_string(i), random() % 5 ? "In" : "Out",
                                random() % 9 ? "" : std::string(random() % 30, '7'));
        if (random() % 50 == 0) line = "garbled " + std::to_string(i) + "\r\n";
        if (random() % 31 == 0) line.erase(line.size() - 2, 1);  // LF only
        log += line;
        lines.push_back({date, line});
    }
    qvtest::WriteFile(path_, log);
    for (int back : {0, 1, 3, 20, 80, 150, 400}) {
        const CalendarDate firstDay = CalendarDate::FromSerial(day.Serial() - back);
        std::vector<std::string> expected;
        bool taking = false;
        for (const auto& [date, line] : lines) {
            const bool dated = line.rfind("garbled", 0) != 0;
            taking = taking || (dated && date >= firstDay);
            if (taking && dated && line.find(" In  ") != std::string::npos)
                expected.push_back(line.substr(38, 34).substr(0, line.substr(38, 34).find_last_not_of(' ') + 1));
        }
        EXPECT_EQ(Names(ScanHistory(path_, firstDay, false)), expected) << back << " days back";
    }
}

// A log longer than the blocks it is read in: the lines that straddle two
// blocks come whole, each row's columns where the row's own line has them.
TEST_F(HistoryScanTest, ALongLogReadInBlocksGivesEveryLineWhole) {
    std::string log;
    std::vector<std::string> expected;
    for (int i = 0; i < 14000; ++i) {
        expected.push_back("Caller " + std::to_string(i));
        log += Line("06/15/2026", expected.back(), "In", i % 7 ? "" : std::string(static_cast<std::size_t>(i % 23), '9'));
    }
    ASSERT_GT(log.size(), 1u << 20);
    const history::HistoryScan scan = Scan(log, {2026, 6, 15});
    EXPECT_EQ(Names(scan), expected);
    for (const HistoryRow& row : scan.rows) {
        ASSERT_EQ(row.dateTime, "06/15   09:05pm");
        ASSERT_EQ(row.ring, "  3");
    }
}

}  // namespace
