// The stored calls of each model's download as call-log lines: the record
// forms, the year of a record without one, the cut-off at the last logged
// call, the caller rules and the phonebook's counters.
#include "common/LIB.h"
#include "monitor/core/calls/CallLogFile.h"
#include "monitor/core/calls/TextFit.h"
#include "monitor/core/history/LastDate.h"
#include "monitor/core/history/StoredCalls.h"
#include "monitor/phonebook/PhonebookRecord.h"
#include "tests/support/MonitorSandbox.h"
#include "tests/support/TestEnv.h"
#include "tools/demo/DemoPhonebook.h"

#include <gtest/gtest.h>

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

    // A download processed as the window does it: the cut-off from the
    // log, each call appended; the log's bytes afterwards.
    std::string Download(StoredCallOptions options, const std::string& records) {
        const history::LastDateResult last = history::LastDate(log_, options.today);
        options.cutOff = last.moment;
        options.loggedAtCutOff = last.linesOfMoment;
        for (const auto& entry : history::TakeStoredCalls(records, options, lookup_))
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
    StoredCallOptions options = Options(1, At(2026, 6, 15));
    options.is2802 = true;
    options.cutOff = history::LastDate(log_, options.today).moment;
    // The newest-first records read oldest first: the first one is past the
    // cut-off already, so every record after it is taken, the older too.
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

// The log's last call is 03/14/2026 09:05pm: the record of that call is in
// the log already, the next minute's is new, and once one record is new
// every record after it is taken, even an older one.
TEST_F(StoredCalls, TheCutOffEndsAtTheFirstNewerRecord) {
    qvtest::WriteFile(log_, "03/14/2026 09:05pm     (555) 123-9999 Last Logged" + std::string(29, ' ') +
                                " 1   In    00:10 Yes   1 \r\n");
    const std::string records =
        "001 01 03/14 20:00 I E 0010 G A1 5551230001\r\n"
        "002 01 03/14 21:05 I E 0010 G A1 5551239999      LAST LOGGED\r\n"
        "003 01 03/14 21:06 I E 0010 G A1 5551230003\r\n"
        "004 01 03/14 19:00 I E 0010 G A1 5551230004\r\n";
    StoredCallOptions options = Options(3, At(2026, 3, 15));
    const history::LastDateResult last = history::LastDate(log_, options.today);
    options.cutOff = last.moment;
    options.loggedAtCutOff = last.linesOfMoment;
    std::vector<std::string> numbers;
    for (const auto& e : history::TakeStoredCalls(records, options, lookup_)) numbers.push_back(e.logLine.number);
    EXPECT_EQ(numbers, (std::vector<std::string>{"     (555) 123-0003", "     (555) 123-0004"}));

    // Viewing takes them all and leaves the cut-off aside.
    options.viewOnly = true;
    EXPECT_EQ(history::TakeStoredCalls(records, options, lookup_).size(), 4u);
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

TEST_F(StoredCalls, ADownloadWithNothingNewWritesNothing) {
    qvtest::WriteFile(log_, qvtest::DataFile("history/calllog-before.txt"));
    const std::string records =
        "001 01 06/13 09:15 I E 0045 G A2 5551230021\r\n"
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
