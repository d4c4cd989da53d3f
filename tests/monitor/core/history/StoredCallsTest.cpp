// The stored calls of each model's download as call-log lines: the record
// forms, the year of a record without one, the calls the log holds
// already, the caller rules and the phonebook's counters.
#include "common/LIB.h"
#include "monitor/core/calls/CallLogFile.h"
#include "monitor/core/calls/TextFit.h"
#include "monitor/core/history/LoggedCalls.h"
#include "monitor/core/history/StoredCalls.h"
#include "monitor/phonebook/PhonebookRecord.h"
#include "tests/support/MonitorSandbox.h"
#include "tests/support/TestEnv.h"
#include "tools/demo/DemoPhonebook.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using history::StoredCallOptions;

platform::LocalDateTime At(int year, int month, int day, int hour = 10, int minute = 0) {
    return {.year = year, .month = month, .day = day, .hour = hour, .minute = minute};
}

class StoredCalls : public ::testing::Test {
protected:
    void SetUp() override { qvtest::WriteFile(dir_ / "NPA.txt", qvtest::DataFile("history/NPA.txt")); }

    StoredCallOptions Options(int model, const platform::LocalDateTime& today) {
        StoredCallOptions options;
        options.model = model;
        options.numbers.localeCountry = 1;
        options.today = today;
        options.areaCodeFolder = dir_.path();
        return options;
    }

    // The log as the window gives it to a download.
    StoredCallOptions Matching(StoredCallOptions options) const {
        options.loggedBetween = [log = log_](CalendarDate from, CalendarDate to) {
            return history::ReadLogLinesBetween(log, from, to);
        };
        return options;
    }
    // A download processed as the window does it: the records matched
    // against the log, each new call appended; the log's bytes afterwards.
    std::string Download(StoredCallOptions options, const std::string& records) {
        for (const auto& entry : history::TakeStoredCalls(records, Matching(options), lookup_))
            EXPECT_TRUE(calls::AppendCallLogLine(log_, entry.logLine, false).written);
        return qvtest::ReadFile(log_);
    }

    qvtest::TempDir dir_;
    const std::string log_ = dir_ / "CallLogs.txt";
    history::StoredCallLookup lookup_;
};

// Each model's records, downloaded into a log whose last call was
// 06/14/2026 08:00am, give exactly the lines of the golden log: the older
// records are left out, the Rochelle unit's newest-first order is turned
// round, the numbers and names pass the caller rules.
TEST_F(StoredCalls, EachModelsDownloadGivesTheGoldenLog) {
    struct Case {
        int model;
        const char* records;
        const char* golden;
    } const cases[] = {{1, "rochelle-download.txt", "rochelle-download.log"},
                       {2, "yes-download.txt", "yes-download.log"},
                       {3, "whozz2-download.txt", "whozz2-download.log"},
                       {7, "whozz2-download.txt", "whozz2-download.log"}};
    for (const Case& c : cases) {
        qvtest::WriteFile(log_, qvtest::DataFile("history/calllog-before.txt"));
        EXPECT_EQ(Download(Options(c.model, At(2026, 6, 15)), qvtest::DataFile(std::string("history/") + c.records)),
                  qvtest::DataFile(std::string("history/") + c.golden))
            << "model " << c.model;
    }
}

TEST_F(StoredCalls, ARochelle2802SendsItsOldestCallFirst) {
    qvtest::WriteFile(log_, qvtest::DataFile("history/calllog-before.txt"));
    StoredCallOptions options = Matching(Options(1, At(2026, 6, 15)));
    options.is2802 = true;
    // The newest-first records read oldest first: taken as they come.
    const auto entries =
        history::TakeStoredCalls(qvtest::DataFile("history/rochelle-download.txt"), options, lookup_);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].logLine.date, "06/15/2026");
    EXPECT_EQ(entries[3].logLine.date, "06/13/2026");
}

TEST_F(StoredCalls, TheYearOfARecord) {
    struct Case {
        platform::LocalDateTime today;
        const char* record;  // model 3
        const char* date;
    } const cases[] = {
        {At(2027, 1, 2), "001 01 12/31 22:00 I E 0010 G A1 5551234567", "12/31/2026"},
        {At(2026, 6, 20), "001 01 03/14 22:00 I E 0010 G A1 5551234567", "03/14/2026"},
        {At(2027, 1, 20), "001 01 01/02 22:00 I E 0010 G A1 5551234567", "01/02/2027"},
        {At(2026, 12, 31), "001 01 12/30 22:00 I E 0010 G A1 5551234567", "12/30/2026"},
    };
    for (const Case& c : cases) {
        const auto call = history::ParseStoredCall(3, c.record, c.today, 1);
        ASSERT_TRUE(call) << c.record;
        EXPECT_EQ(call->date, c.date) << c.record;
        EXPECT_EQ(call->time, "10:00pm");
    }
    const auto comma = history::ParseStoredCall(2, "001,12312305,5551234567,X,2,10,1", At(2027, 1, 2), 1);
    ASSERT_TRUE(comma);
    EXPECT_EQ(comma->date, "12/31/2026");
    EXPECT_EQ(comma->time, "11:05pm");
}

// A record is in the log only when a logged line is its call: the same
// number, line and direction, answered or not alike, the same minute (or
// one off: the unit's clock and the PC's each round to their minute) and
// the same seconds within what each rounds. One line stands for one record.
std::string LogLine(const std::string& date, const std::string& time, const std::string& number, int line,
                    const std::string& direction, const std::string& duration, bool answered) {
    return calls::CallLogLine{date, time, calls::FitRight(number, 19), "Some Name", line, direction, duration,
                              answered, answered ? "  2" : "   ", ""}
        .Text();
}

TEST_F(StoredCalls, ARecordIsInTheLogOnlyWhenALoggedLineIsItsCall) {
    const auto line = LogLine;
    const std::string a = line("03/14/2026", "09:05pm", "(555) 123-0001", 1, "In", "00:45", true);
    struct Case {
        const char* what;
        std::vector<std::string> records, logged;
        std::vector<bool> held;
    } const cases[] = {
        {"the very call", {a}, {a}, {true}},
        {"its name, rings and digits as the PC logged them", {a},
         {calls::CallLogLine{"03/14/2026", "09:05pm", "     (555) 123-0001", "Petra Lindqvo", 1, "In", "00:45", true,
                             "  4", "12#"}
              .Text()},
         {true}},
        {"another number", {a}, {line("03/14/2026", "09:05pm", "(555) 123-0002", 1, "In", "00:45", true)}, {false}},
        {"another line", {a}, {line("03/14/2026", "09:05pm", "(555) 123-0001", 2, "In", "00:45", true)}, {false}},
        {"another direction", {a}, {line("03/14/2026", "09:05pm", "(555) 123-0001", 1, "Out", "00:45", false)},
         {false}},
        {"another day", {a}, {line("03/13/2026", "09:05pm", "(555) 123-0001", 1, "In", "00:45", true)}, {false}},
        {"a call not answered", {a}, {line("03/14/2026", "09:05pm", "(555) 123-0001", 1, "In", "00:00", false)},
         {false}},
        {"a second off", {a}, {line("03/14/2026", "09:05pm", "(555) 123-0001", 1, "In", "00:46", true)}, {true}},
        {"five seconds off", {a}, {line("03/14/2026", "09:05pm", "(555) 123-0001", 1, "In", "00:50", true)}, {false}},
        {"a minute off", {a}, {line("03/14/2026", "09:06pm", "(555) 123-0001", 1, "In", "00:45", true)}, {true}},
        {"two minutes off", {a}, {line("03/14/2026", "09:07pm", "(555) 123-0001", 1, "In", "00:45", true)}, {false}},
        {"an unanswered call the PC timed from its last ring",
         {line("03/14/2026", "09:05pm", "(555) 123-0001", 1, "In", "00:00", false)},
         {line("03/14/2026", "09:05pm", "(555) 123-0001", 1, "In", "00:06", false)}, {true}},
        {"a word for a number", {line("03/14/2026", "09:05pm", "Private", 1, "In", "00:00", false)},
         {line("03/14/2026", "09:05pm", "Private", 1, "In", "00:00", false)}, {true}},
        {"a caller who tries twice in a minute, one logged",
         {line("03/14/2026", "09:05pm", "(555) 123-0001", 1, "In", "00:00", false), a},
         {line("03/14/2026", "09:05pm", "(555) 123-0001", 1, "In", "00:00", false)}, {true, false}},
        {"the second try logged", {line("03/14/2026", "09:05pm", "(555) 123-0001", 1, "In", "00:00", false), a},
         {a}, {false, true}},
        {"both logged", {a, a}, {a, a}, {true, true}},
        {"a caller's three calls of a minute, seconds close, the newest line first",
         {line("03/14/2026", "09:05pm", "(555) 123-0001", 1, "In", "00:01", true),
          line("03/14/2026", "09:05pm", "(555) 123-0001", 1, "In", "00:03", true),
          line("03/14/2026", "09:05pm", "(555) 123-0001", 1, "In", "00:04", true)},
         {line("03/14/2026", "09:05pm", "(555) 123-0001", 1, "In", "00:04", true),
          line("03/14/2026", "09:05pm", "(555) 123-0001", 1, "In", "00:03", true),
          line("03/14/2026", "09:05pm", "(555) 123-0001", 1, "In", "00:01", true)},
         {true, true, true}},
        {"the exact minute before the one off",
         {line("03/14/2026", "09:04pm", "(555) 123-0001", 1, "In", "00:45", true), a}, {a}, {false, true}},
        {"a call past midnight dated by its end",
         {line("03/14/2026", "11:59pm", "(555) 123-0001", 1, "In", "02:10", true)},
         {line("03/15/2026", "11:59pm", "(555) 123-0001", 1, "In", "02:10", true)}, {true}},
        {"a morning call of the day before", {line("03/14/2026", "09:05am", "(555) 123-0001", 1, "In", "00:45", true)},
         {line("03/15/2026", "09:05am", "(555) 123-0001", 1, "In", "00:45", true)}, {false}},
        {"lines that are no calls", {a}, {"typed by hand", "", a.substr(0, 60)}, {false}},
    };
    for (const Case& c : cases) EXPECT_EQ(history::LoggedAlready(c.records, c.logged), c.held) << c.what;
}

// A record the matches above leave takes, where the log's lines are only
// those since the unit's last erase, a line no record took of the same
// number, line and direction begun within a minute of it, whatever its
// seconds and answer: what a PC that only heard the call from a server
// gone away during it wrote of it. The same minute first. Without an erase
// moment a caller's next try stays a call of its own.
TEST_F(StoredCalls, ARecordTakesTheLineAClientGuessedOfItsCall) {
    const auto line = [](const std::string& time, const std::string& duration, bool answered, int on = 1,
                         const std::string& number = "(555) 123-0001", const std::string& direction = "In") {
        return LogLine("03/14/2026", time, number, on, direction, duration, answered);
    };
    const std::string record = line("09:05pm", "00:16", true);
    struct Case {
        const char* what;
        bool sinceErase;
        std::vector<std::string> records, logged;
        std::vector<std::string> matched;  // per record: "held", "guess N" (the log line's index) or "new"
    } const cases[] = {
        {"a guess cut short at a goodbye", true, {record}, {line("09:05pm", "00:00", true)}, {"guess 0"}},
        {"a guess not answered", true, {record}, {line("09:05pm", "00:03", false)}, {"guess 0"}},
        // The caller's other call, logged live, whose record came in
        // another part of a download.
        {"an answered line of a call not answered", true, {line("09:05pm", "00:00", false)},
         {line("09:06pm", "00:03", true)}, {"new"}},
        {"a line longer than the call", true, {record}, {line("09:05pm", "00:40", true)}, {"new"}},
        {"a guess a minute off", true, {record}, {line("09:06pm", "00:00", true)}, {"guess 0"}},
        {"no erase moment", false, {record}, {line("09:05pm", "00:00", true)}, {"new"}},
        {"two minutes off", true, {record}, {line("09:07pm", "00:00", true)}, {"new"}},
        {"another line", true, {record}, {line("09:05pm", "00:00", true, 2)}, {"new"}},
        {"another number", true, {record}, {line("09:05pm", "00:00", true, 1, "(555) 123-0002")}, {"new"}},
        {"another direction", true, {record}, {line("09:05pm", "00:00", false, 1, "(555) 123-0001", "Out")}, {"new"}},
        {"the same minute before one off", true, {record},
         {line("09:04pm", "00:00", true), line("09:05pm", "00:00", true)}, {"guess 1"}},
        {"a line a record took is no guess for another", true, {record, line("09:05pm", "00:40", true)}, {record},
         {"held", "new"}},
        {"one held, one guessed", true, {record, line("09:05pm", "00:40", true)},
         {line("09:05pm", "00:00", true), record}, {"held", "guess 0"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> matched;
        for (const history::StoredMatch& m : history::MatchStoredCalls(c.records, c.logged, c.sinceErase))
            matched.push_back(m.held ? "held" : m.guess ? "guess " + std::to_string(*m.guess) : "new");
        EXPECT_EQ(matched, c.matched) << c.what;
        EXPECT_EQ(history::LoggedAlready(c.records, c.logged).size(), c.records.size());
    }
}

// A download as the window makes it since the unit's last erase: the
// unit's line replaces the guess of its call written since then, and
// leaves a caller's earlier try before the erase as it was. A log whose
// line at the erase moment is another (rewritten) has no lines known to be
// since the erase, and gets the unit's line appended.
TEST_F(StoredCalls, TheUnitsLineReplacesAGuessWrittenSinceTheErase) {
    const std::string earlier = LogLine("03/14/2026", "09:04pm", "(555) 123-0001", 1, "In", "00:00", true);
    const std::string guess = LogLine("03/14/2026", "09:05pm", "(555) 123-0001", 1, "In", "00:00", true);
    const std::string record = "001 01 03/14 21:05 I E 0016 G A2 5551230001\r\n";
    const std::string other = LogLine("03/14/2026", "08:04pm", "(555) 123-0009", 1, "In", "00:00", true);
    struct Case {
        const char* what;
        std::string before, after;  // the log before and after the erase
        bool erased;                // an erase moment kept
        std::vector<std::string> log;
        std::string rewritten = {};  // the log's lines before the erase since
    } const cases[] = {
        {"a guess since the erase", earlier + "\r\n", guess + "\r\n", true, {earlier, "guess replaced"}},
        {"a guess before the erase", earlier + "\r\n" + guess + "\r\n", "", true,
         {earlier, guess, "unit's line"}},
        {"no erase moment", earlier + "\r\n", guess + "\r\n", false, {earlier, guess, "unit's line"}},
        {"the log rewritten since", earlier + "\r\n", guess + "\r\n", true, {other, guess, "unit's line"},
         other + "\r\n"},
    };
    for (const Case& c : cases) {
        qvtest::WriteFile(log_, c.before);
        const std::optional<history::EraseMoment> since =
            c.erased ? std::optional(history::LogEnd(log_)) : std::nullopt;
        qvtest::WriteFile(log_, (c.rewritten.empty() ? c.before : c.rewritten) + c.after);
        StoredCallOptions options = Options(3, At(2026, 3, 15));
        options.loggedBetween = [&](CalendarDate from, CalendarDate to) {
            return history::ReadLogLinesBetween(log_, from, to, since);
        };
        const auto entries = history::TakeStoredCalls(record, options, lookup_);
        ASSERT_EQ(entries.size(), 1u) << c.what;
        const std::string unit = entries[0].logLine.Text();
        if (entries[0].replaces.empty())
            EXPECT_TRUE(calls::AppendCallLogLine(log_, entries[0].logLine, false).written);
        else
            EXPECT_TRUE(history::ReplaceLoggedLine(log_, entries[0].replaces, unit, since->size).written) << c.what;
        std::vector<std::string> expected;
        for (const std::string& l : c.log)
            expected.push_back((l == "guess replaced" || l == "unit's line" ? unit : l) + "\r\n");
        EXPECT_EQ(qvtest::CrLfLines(qvtest::ReadFile(log_)), expected) << c.what;
    }
}

// The log's last call is 03/14/2026 09:05pm: the record of that call is in
// the log already; the records before and after it are not, whatever their
// time.
TEST_F(StoredCalls, EveryRecordTheLogLacksIsTaken) {
    qvtest::WriteFile(log_, "03/14/2026 09:05pm     (555) 123-9999 Last Logged" + std::string(29, ' ') +
                                " 1   In    00:10 Yes   1 \r\n");
    const std::string records =
        "001 01 03/14 20:00 I E 0010 G A1 5551230001\r\n"
        "002 01 03/14 21:05 I E 0010 G A1 5551239999      LAST LOGGED\r\n"
        "003 01 03/14 21:06 I E 0010 G A1 5551230003\r\n"
        "004 01 03/14 19:00 I E 0010 G A1 5551230004\r\n";
    StoredCallOptions options = Matching(Options(3, At(2026, 3, 15)));
    std::vector<std::string> numbers;
    for (const auto& e : history::TakeStoredCalls(records, options, lookup_)) numbers.push_back(e.logLine.number);
    EXPECT_EQ(numbers, (std::vector<std::string>{"     (555) 123-0001", "     (555) 123-0003", "     (555) 123-0004"}));

    // Viewing takes them all and leaves the log aside.
    options.viewOnly = true;
    EXPECT_EQ(history::TakeStoredCalls(records, options, lookup_).size(), 4u);
}

// Only the days of the records (and the day after) are asked of the log,
// once.
TEST_F(StoredCalls, TheLogIsAskedForTheRecordsDays) {
    std::vector<std::pair<CalendarDate, CalendarDate>> asked;
    StoredCallOptions options = Options(3, At(2026, 3, 15));
    options.loggedBetween = [&](CalendarDate from, CalendarDate to) {
        asked.emplace_back(from, to);
        return history::LogLinesResult{};
    };
    history::TakeStoredCalls("001 01 03/12 20:00 I E 0010 G A1 5551230001\r\n"
                             "002 01 03/14 21:05 I E 0010 G A1 5551239999\r\n"
                             "003 01 03/11 21:05 I E 0010 G A1 5551239999\r\n",
                             options, lookup_);
    EXPECT_EQ(asked, (std::vector<std::pair<CalendarDate, CalendarDate>>{{{2026, 3, 11}, {2026, 3, 15}}}));
}

// A download cut short (the program killed while it wrote) logged the
// first of two calls of one minute: the next download writes the second,
// and only it.
TEST_F(StoredCalls, ACallOfTheLastLoggedMinuteIsTakenUnlessItsLineIsLogged) {
    const std::string first = "001 01 03/14 21:05 I E 0010 G A1 5551230001\r\n";
    const std::string second = "002 02 03/14 21:05 I E 0020 G A2 5551230002\r\n";
    const std::string newer = "003 01 03/14 21:06 I E 0010 G A1 5551230003\r\n";
    const std::string cutShort = Download(Options(3, At(2026, 3, 15)), first);
    const std::string whole = Download(Options(3, At(2026, 3, 15)), first + second + newer);
    const std::vector<std::string> lines = qvtest::CrLfLines(whole);
    ASSERT_EQ(lines.size(), 3u) << whole;
    EXPECT_EQ(lines[0], cutShort);
    EXPECT_NE(lines[1].find("(555) 123-0002"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("(555) 123-0003"), std::string::npos) << lines[2];
    // Downloaded again: nothing new.
    EXPECT_EQ(Download(Options(3, At(2026, 3, 15)), first + second + newer), whole);
}

// A caller who tries twice in one minute on the same line, the second
// time answered: two calls. The first is logged and the program killed;
// the next download writes the second, each model alike.
TEST_F(StoredCalls, ACallerWhoTriesTwiceInAMinuteIsTwoCalls) {
    struct Case {
        int model;
        const char* first;
        const char* second;
    } const cases[] = {
        {1, "001,03142105,5551230001,PETRA,0,0,1", "002,03142105,5551230001,PETRA,0,45,1"},
        {2, "001,03142105,5551230001,PETRA,3,0,1", "002,03142105,5551230001,PETRA,1,45,1"},
        {3, "001 01 03/14 21:05 I E 0000 G A3 5551230001", "002 01 03/14 21:05 I E 0045 G A1 5551230001"},
        {7, "001 01 03/14 21:05 I E 0000 G A3 5551230001", "002 01 03/14 21:05 I E 0045 G A1 5551230001"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(log_);
        StoredCallOptions options = Options(c.model, At(2026, 3, 15));
        options.is2802 = true;
        const std::string first = std::string(c.first) + "\r\n", both = first + c.second + "\r\n";
        Download(options, first);
        const std::vector<std::string> lines = qvtest::CrLfLines(Download(options, both));
        ASSERT_EQ(lines.size(), 2u) << "model " << c.model;
        EXPECT_EQ(lines[0].substr(87, 11), "  00:00    ") << "model " << c.model;
        EXPECT_EQ(lines[1].substr(87, 11), "  00:45 Yes") << "model " << c.model;
        EXPECT_EQ(qvtest::CrLfLines(Download(options, both)).size(), 2u) << "model " << c.model;
    }
}

// A caller's calls of one minute on one line, their seconds within the
// rounding of each other, all logged (the last one live just before the
// unit was read): each record takes the line of its own seconds, and the
// download writes none of them again.
TEST_F(StoredCalls, ACallersCallsOfAMinuteEachTakeTheLineOfTheirSeconds) {
    std::string logged;
    for (const char* duration : {"00:01", "00:03", "00:04"})
        logged += calls::CallLogLine{"03/14/2026", "09:05pm", "     (555) 123-0001", "Petra", 1, "In", duration, true,
                                     "  1", ""}
                      .Text() +
                  "\r\n";
    const std::string records = "001 01 03/14 21:05 I E 0001 G A1 5551230001      PETRA\r\n"
                                "002 01 03/14 21:05 I E 0003 G A1 5551230001      PETRA\r\n"
                                "003 01 03/14 21:05 I E 0004 G A1 5551230001      PETRA\r\n";
    for (int model : {3, 7}) {
        qvtest::WriteFile(log_, logged);
        EXPECT_EQ(Download(Options(model, At(2026, 3, 15)), records), logged) << "model " << model;
    }
}

// The unit's copies of the calls the log holds: nothing to write.
TEST_F(StoredCalls, ADownloadWithNothingNewWritesNothing) {
    qvtest::WriteFile(log_, qvtest::DataFile("history/calllog-before.txt"));
    const std::string records =
        "001 01 06/13 16:10 I E 0130 G A2 5559870001      EARLIER CALLER\r\n"
        "002 02 06/14 08:00 I E 0030 G A1 5559870002      LAST LOGGED\r\n";
    EXPECT_EQ(Download(Options(3, At(2026, 6, 15)), records), qvtest::DataFile("history/calllog-before.txt"));
}

// Records the unit garbled, or that are none of its calls, are skipped;
// the rest of the download goes on.
TEST_F(StoredCalls, RecordsThatAreNoCallsAreSkipped) {
    const std::string records =
        "\r\n"
        "   \r\n"
        "001 01 13/45 09:15 I E 0045 G A2 5551230021\r\n"   // no such day
        "002 01 02/30 09:15 I E 0045 G A2 5551230022\r\n"   // nor this one
        "003 01 06/14 9h15 I E 0045 G A2 5551230023\r\n"    // no time
        "004 01 06/14 09:15 I E\r\n"                         // cut short
        "005 01 06/14 09:15 I E 0045 G A2\r\n"               // no number field
        "006 01 06/14 09:16 I E 0045 G A2 5551230026\r\n\r\n"
        "007 01 06/14 09:17 I E 0045 G A2 5551230027\r\n";
    const auto entries = history::TakeStoredCalls(records, Options(3, At(2026, 6, 15)), lookup_);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].logLine.number, "     (555) 123-0026");
    EXPECT_EQ(entries[1].logLine.number, "     (555) 123-0027");
    EXPECT_TRUE(history::TakeStoredCalls("001,0614,5551234567,X,2,10,1\r\n1,2,3\r\n", Options(2, At(2026, 6, 15)),
                                         lookup_)
                    .empty());
    // A model that keeps no calls takes none.
    EXPECT_TRUE(history::TakeStoredCalls(records, Options(4, At(2026, 6, 15)), lookup_).empty());
}

TEST_F(StoredCalls, NumbersOfTheRecordsAndTheOutgoingMinimum) {
    StoredCallOptions options = Options(2, At(2026, 6, 15));
    options.abandonedOutDial = 7;
    const std::string records =
        "001,06141000,011-44-20-7946-0000,ABROAD,2,10,1\r\n"   // international: whole
        "002,06141001,1 555 123 0002,TRUNK,2,10,1\r\n"        // trunk 1 and blanks
        "003,06141002,555123,,O,10,1\r\n"                      // too short to have been dialed
        "004,06141003,5551230004123,LONG,2,10,1\r\n";          // cut to ten digits
    const auto entries = history::TakeStoredCalls(records, options, lookup_);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(calls::TrimBlanks(entries[0].logLine.number), "011442079460000");
    EXPECT_EQ(calls::TrimBlanks(entries[1].logLine.number), "(555) 123-0002");
    EXPECT_EQ(calls::TrimBlanks(entries[2].logLine.number), "(555) 123-0004");

    // Outside North America the number stays as the unit gave it.
    options.numbers.localeCountry = 44;
    EXPECT_EQ(LIB::DigitsOnly(
                  history::TakeStoredCalls("004,06141003,5551230004123,LONG,2,10,1\r\n", options, lookup_)[0]
                      .logLine.number),
              "5551230004123");
}

// A caller the phonebook knows gets the contact's name (the company for a
// company contact); processing counts the call in the record, viewing and
// outgoing calls do not.
TEST_F(StoredCalls, PhonebookNamesAndCounters) {
    const std::string path = dir_ / "contacts.dat";
    std::string error;
    ASSERT_TRUE(demo::AddContact(path, {{"First", "Petra"}, {"Last", "Lindqvo"}, {"Phone2", "5551230021"},
                                        {"NumCalls", "7"}}, error)) << error;
    ASSERT_TRUE(demo::AddContact(path, {{"Company", "Acme Tools"}, {"PrimaryID", "1"}, {"Phone1", "5550001111"}},
                                 error)) << error;
    phonebook::Database db(phonebook::PhonebookRecord::NumberFields());
    db.Open(path);
    lookup_.phonebook = &db;
    const std::string records =
        "001 01 06/14 09:15 I E 0045 G A2 5551230021      PETRA L\r\n"
        "002 02 06/14 11:02 O E 0120 G A0 5550001111\r\n"
        "003 02 06/14 11:03 I E 0120 G A0 5550001111      ACME\r\n";

    StoredCallOptions options = Options(3, At(2026, 6, 15));
    options.viewOnly = true;
    auto entries = history::TakeStoredCalls(records, options, lookup_);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "Petra Lindqvo");
    EXPECT_EQ(entries[1].name, "Acme Tools");
    EXPECT_EQ(entries[2].name, "Acme Tools");
    db.SetCurrentRecord(1);
    EXPECT_EQ(db.Field("NumCalls"), "7");

    options.viewOnly = false;
    entries = history::TakeStoredCalls(records, options, lookup_);
    db.SetCurrentRecord(1);
    EXPECT_EQ(db.Field("NumCalls"), "8");
    EXPECT_EQ(db.Field("LastCall"), "06/14/2026");
    db.SetCurrentRecord(2);
    EXPECT_EQ(db.Field("NumCalls"), "1");  // the incoming call only
}

// With Outlook as the phonebook the contact's name comes from Outlook, and
// a caller it does not know is offered as a new contact when asked for.
TEST_F(StoredCalls, OutlookNamesAndNewContacts) {
    lookup_.useOutlook = true;
    lookup_.outlookContact = [](const std::string& number) { return number == "5551230021" ? "Outlook Petra" : ""; };
    std::vector<std::string> offered;
    lookup_.addNewContact = [&](const std::string& number, const std::string& name) {
        offered.push_back(number + "," + name);
    };
    const std::string records =
        "001 01 06/14 09:15 I E 0045 G A2 5551230021\r\n"
        "002 01 06/14 09:16 I E 0045 G A2 5551230022      NEW ONE\r\n";
    auto entries = history::TakeStoredCalls(records, Options(3, At(2026, 6, 15)), lookup_);
    EXPECT_EQ(entries[0].name, "Outlook Petra");
    EXPECT_EQ(entries[1].name, "New One");
    EXPECT_TRUE(offered.empty());
    lookup_.addNewContacts = true;
    entries = history::TakeStoredCalls(records, Options(3, At(2026, 6, 15)), lookup_);
    EXPECT_EQ(offered, (std::vector<std::string>{"5551230022,New One"}));
}

// The caller-list row of a viewed call: the line, the name, the number in
// its 19 columns, the date and time, direction, duration, answer, rings.
TEST_F(StoredCalls, TheRowOfAViewedCall) {
    StoredCallOptions options = Options(3, At(2026, 6, 15));
    options.viewOnly = true;
    const auto entries =
        history::TakeStoredCalls("001 02 06/14 21:05 I E 0065 G A3 5551230021      PETRA L\r\n", options, lookup_);
    ASSERT_EQ(entries.size(), 1u);
    const auto& e = entries[0];
    EXPECT_EQ(e.line, "2");
    EXPECT_EQ(e.name, "Petra L");
    EXPECT_EQ(e.number, "     (555) 123-0021");
    EXPECT_EQ(e.dateTime, "06/14   09:05pm");
    EXPECT_EQ(e.type, "In");
    EXPECT_EQ(e.duration, "01:05");
    EXPECT_EQ(e.answered, "Yes");
    EXPECT_EQ(e.rings, "  3");
}

}  // namespace
