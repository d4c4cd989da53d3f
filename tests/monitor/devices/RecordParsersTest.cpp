// Each model's records, sent the way the unit sends them, become the line
// events they stand for.
#include "monitor/devices/CallID.h"
#include "monitor/devices/UnitModel.h"
#include "platform/testing/FakeClock.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "monitor/devices/testing/DeviceTestSupport.h"

#include <gtest/gtest.h>

namespace {

using devices::CallID;
namespace model = devices::model;

// A TCI record: line, time, number and name in their columns.
std::string TciRecord(const std::string& line, const std::string& time, const std::string& number,
                      const std::string& name) {
    // Starts from 70 blanks and overwrites each field in place at a fixed column: line at 0, a
    // fixed "01/15" at 5 to 9, time at 17, number at 30 and name at 55. Because each replace swaps
    // exactly as many characters as it writes, the record stays 70 long while the name is at most
    // 15 characters. Shorter values leave blanks behind them, so " 2" and " 9:05 AM" keep their
    // leading blank in the column.
    std::string r(70, ' ');
    r.replace(0, line.size(), line);
    r.replace(5, 5, "01/15");
    r.replace(17, time.size(), time);
    r.replace(30, number.size(), number);
    r.replace(55, name.size(), name);
    return r;
}

// A Lite/POS record: the blank-separated start record with the number and
// name in their columns.
std::string LiteRecord(char checksum, const std::string& number, const std::string& name) {
    // Fixed start-record prefix whose character at index 12 (the 'X') is overwritten by the
    // checksum argument. The number is then padded or cut to exactly 12 characters, followed by
    // three blanks and the name padded or cut to 15. This keeps the name's column fixed whatever
    // the number's length.
    std::string r = "01 I S 0000 X A1 01/15 10:30 PM ";
    r[12] = checksum;
    std::string num = number;
    num.resize(12, ' ');
    std::string nam = name;
    nam.resize(15, ' ');
    return r + num + "   " + nam;
}

// One parsing scenario. The model is handed to SetHardware. Entries in records that begin with
// "+wait N" move the fake clock N seconds instead of being sent. The expected list is the whole
// event log in order, so any missing, extra or reordered event fails the case.
struct Case {
    const char* title;
    int model;
    std::vector<std::string> records;
    std::vector<std::string> expected;
    // Passed to SetIgnoreBlocked; only the two blocked-call cases that swallow the call set it.
    bool ignoreBlocked = false;
};

class RecordParsers : public ::testing::TestWithParam<Case> {};

// Every case builds a fresh driver, clock and recorders, so no line state carries from one case to
// the next.
TEST_P(RecordParsers, RecordsBecomeLineEvents) {
    const Case& c = GetParam();
    platform::testing::FakeClock clock;
    // A fixed clock means the durations in the Complete events come only from the "+wait" entries.
    // For example, "+wait 7" yields the 7 in the outbound Rochelle case.
    clock.Set(2026, 1, 15, 22, 30, 0);
    platform::testing::ScriptedMessageBoxes boxes;
    devtest::RecordingEvents events;
    devtest::RecordingHost host;
    auto link = std::make_unique<devtest::FakeSerialLink>();
    // Raw pointer taken before ownership of the link moves into the driver. It is used to push
    // bytes in while the driver, and so the link, is alive.
    devtest::FakeSerialLink* port = link.get();
    CallID driver(4, std::move(link));
    driver.SetEvents(&events);
    driver.SetHost(&host);
    driver.SetHardware(c.model);
    driver.SetIgnoreBlocked(c.ignoreBlocked);
    for (const std::string& record : c.records) {
        // rfind with position 0 only matches at the start, so this is a starts-with test. The
        // number after "+wait " is seconds and is scaled to the clock's milliseconds: "+wait 65"
        // advances 65000.
        if (record.rfind("+wait ", 0) == 0) {
            clock.Advance(std::stoi(record.substr(6)) * 1000);
            continue;
        }
        // Records go through the serial link framed as the unit frames them, a leading "$" and a
        // trailing CR LF. This exercises the receive path and not just the parser.
        port->Receive("$" + record + "\r\n");
    }
    // Both logs are joined before comparing, so a failure prints the whole sequence side by side,
    // with the case title appended.
    EXPECT_EQ(devtest::Joined(events.log), devtest::Joined(c.expected)) << c.title;
    // A good record must neither raise a message box nor log an error, even when it produces no
    // events (the "ignored" cases).
    EXPECT_TRUE(boxes.shown().empty()) << c.title;
    EXPECT_TRUE(host.errors.empty()) << c.title;
}

const std::string kCaller = "01 I S 0000 G A1 01/15 10:30 PM 5551234567 CALLER NAME";
const std::string kEnd = "01 I E 0125 G A3 01/15 10:32 PM 5551234567";

// Case names are the parameter index ("case0", "case1", ...), because the titles contain blanks,
// which gtest does not allow in names. One trace: in the Rochelle rings case, three "2,1,2"
// records give Ring 2 1, 2, 3, each followed by State 2 1. Then "2,0,2" sets the line idle, so the
// next ring counts from 1 again.
INSTANTIATE_TEST_SUITE_P(
    Models, RecordParsers,
    ::testing::Values(
        Case{"Rochelle caller ID", model::kRochelle, {"1,5551234567,CALLER NAME,2"},
             {"Received 2 5551234567|CALLER NAME|10:30pm|In"}},
        Case{"Rochelle rings count up and idle resets",
             model::kRochelle,
             {"2,1,2", "2,1,2", "2,1,2", "2,0,2", "2,1,2"},
             {"Ring 2 1", "State 2 1", "Ring 2 2", "State 2 1", "Ring 2 3", "State 2 1", "State 2 0",
              "Ring 2 1", "State 2 1"}},
        Case{"Rochelle outbound digits",
             model::kRochelle,
             {"2,4,2", "3,555,2", "3,1234,2", "+wait 7", "2,0,2"},
             {"State 2 4", "Complete 2 5551234|Outgoing|10:30pm|Out|7|0|   |", "State 2 0"}},
        Case{"Rochelle ring stop and unknown state do nothing", model::kRochelle,
             {"2,2,1", "2,7,1", "9,1,1"}, {}},
        Case{"Rochelle without comma or with a letter type", model::kRochelle,
             {"RING", "A,1,2", "3,555,2"}, {}},
        Case{"Rochelle caller ID above the line count goes to line 1", model::kRochelle,
             {"1,5551234567,CALLER NAME,9"}, {"Received 1 5551234567|CALLER NAME|10:30pm|In"}},
        Case{"Rochelle answered call counts from the answer",
             model::kRochelle,
             {"2,1,1", "1,(555) 123-4567,SMITH JOHN,1", "+wait 10", "2,3,1", "+wait 65", "2,0,1"},
             {"Ring 1 1", "State 1 1", "Received 1 5551234567|SMITH JOHN|10:30pm|In", "State 1 3",
              "Complete 1 5551234567|SMITH JOHN|10:30pm|In|65|-1|  1|", "State 1 0"}},
        Case{"YES first and last name", model::kYesIdentifier, {"1,5551234567,FIRST,LAST,3"},
             {"Received 3 5551234567|FIRST LAST|10:30pm|In"}},
        Case{"YES number as name", model::kYesIdentifier, {"4,5551234567,3"},
             {"Received 3 5551234567|5551234567|10:30pm|In"}},
        Case{"YES echo, bad line field and odd field counts are ignored", model::kYesIdentifier,
             {"ATQ1,1,1", "1,5551234567,NAME,x", "1,5551234567,3", "1,a,b,c,d,3"}, {}},
        Case{"YES private caller keeps its word", model::kYesIdentifier, {"1,P,PRIVATE,1"},
             {"Received 1 P|PRIVATE|10:30pm|In"}},
        Case{"YES outbound digits", model::kYesIdentifier,
             {"2,4,1", "5,555,1", "5,1212,1", "2,0,1"},
             {"State 1 4", "Complete 1 5551212|Outgoing|10:30pm|Out|0|0|   |", "State 1 0"}},
        Case{"TCI record is a whole call", model::kTci,
             {TciRecord("01", "10:30 PM", "555-123-4567", "CALLER NAME")},
             {"Ring 1 0", "State 1 1", "Received 1 5551234567|CALLER NAME|10:30pm|In",
              "Complete 1 5551234567|CALLER NAME|10:30pm|In|0|0|   |", "State 1 0"}},
        Case{"TCI morning time", model::kTci, {TciRecord(" 2", " 9:05 AM", "5551234", "X")},
             {"Ring 2 0", "State 2 1", "Received 2 5551234|X|09:05am|In",
              "Complete 2 5551234|X|09:05am|In|0|0|   |", "State 2 0"}},
        Case{"TCI letters in the line columns and lines without slash", model::kTci,
             {TciRecord("AB", "10:30 PM", "5551234", "X"), "01 no date here"}, {}},
        Case{"Whozz 4/8 start and end", model::kWhozzCalling48, {kCaller, "+wait 20", kEnd},
             {"Ring 1 0", "State 1 1", "Received 1 5551234567|CALLER NAME|10:30pm|In",
              "Complete 1 5551234567|CALLER NAME|10:30pm|In|20|0|  3|", "State 1 0"}},
        Case{"Whozz start without a name", model::kWhozzCalling48,
             {"02 I S 0000 G A1 01/15 10:30 AM 5551234567"},
             {"Ring 2 0", "State 2 1", "Received 2 5551234567|Unknown|10:30am|In"}},
        Case{"Whozz name with comma and blanks", model::kWhozzCalling48,
             {"01 I S 0000 G A1 01/15 10:30 PM 5551234567 SMITH,  JOHN"},
             {"Ring 1 0", "State 1 1", "Received 1 5551234567|SMITH  JOHN|10:30pm|In"}},
        Case{"Whozz 4/8 ring on a busy line closes the old call", model::kWhozzCalling48,
             {kCaller, "01 R 0000 G A0 01/15 10:31 PM"},
             {"Ring 1 0", "State 1 1", "Received 1 5551234567|CALLER NAME|10:30pm|In",
              "Complete 1 5551234567|CALLER NAME|10:30pm|In|0|0|  4|", "State 1 0", "Ring 1 4",
              "State 1 1"}},
        Case{"Whozz 2 ring on a busy line closes the old call", model::kWhozzCalling2,
             {"01 R 0000 G A0 01/15 10:31 PM", "01 R 0000 G A0 01/15 10:31 PM"},
             {"Ring 1 0", "State 1 1", "State 1 0", "Ring 1 4", "State 1 1"}},
        // The busy-line rule belongs to models 3 and 4 only, not to 7.
        Case{"Model 7 ring on a busy line keeps the call", model::kWhozzCalling48Memory,
             {kCaller, "01 R 0000 G A0 01/15 10:31 PM"},
             {"Ring 1 0", "State 1 1", "Received 1 5551234567|CALLER NAME|10:30pm|In", "Ring 1 0",
              "State 1 1"}},
        Case{"Whozz answered call ignores on-hook, completes at end", model::kWhozzCalling48,
             {"01 R 0000 G A0 01/15 10:30 PM", kCaller, "+wait 5", "01 F 0000 G A0 01/15 10:30 PM",
              "+wait 30", "01 N 0000 G A0 01/15 10:31 PM", "01 I E 0125 G A2 01/15 10:31 PM 5551234567"},
             {"Ring 1 0", "State 1 1", "Received 1 5551234567|CALLER NAME|10:30pm|In", "State 1 3",
              "Complete 1 5551234567|CALLER NAME|10:30pm|In|30|-1|  2|", "State 1 0"}},
        Case{"Whozz chained unit line 801", model::kWhozzCalling48,
             {"801 I S 0000 G A1 01/15 10:30 PM 5551234567 X"},
             {"Ring 1 0", "State 1 1", "Received 1 5551234567|X|10:30pm|In"}},
        Case{"Whozz blocked call without IgnoreBlocked is an ordinary call", model::kWhozzCalling48,
             {"02 I B 0000 G A1 01/15 10:30 PM 5551234567 PEST", "02 I E 0125 G A1 01/15 10:30 PM"},
             {"Ring 2 0", "State 2 1", "Received 2 5551234567|PEST|10:30pm|In",
              "Complete 2 5551234567|PEST|10:30pm|In|0|0|  1|", "State 2 0"}},
        // Swallowed, but the line goes idle at the end record all the same.
        Case{"Whozz blocked call with IgnoreBlocked is swallowed", model::kWhozzCalling48,
             {"02 I B 0000 G A1 01/15 10:30 PM 5551234567 PEST", "02 I E 0125 G A1 01/15 10:30 PM"},
             {"State 2 0"},
             true},
        Case{"Whozz blocked call after a ring leaves its line free", model::kWhozzCalling48,
             {"02 R S 0000 G A1 01/15 10:30 PM", "02 I B 0000 G A1 01/15 10:30 PM 5551234567 PEST",
              "02 F S 0000 G A1 01/15 10:30 PM", "02 N E 0000 G A1 01/15 10:30 PM",
              "02 I E 0125 G A1 01/15 10:30 PM 5551234567", "02 R S 0000 G A1 01/15 10:31 PM"},
             {"Ring 2 0", "State 2 1", "State 2 3", "State 2 0", "Ring 2 0", "State 2 1"},
             true},
        Case{"Whozz outbound start with no off-hook completes Out", model::kWhozzCalling48,
             {"03 O S 0000 G A0 01/15 10:30 PM 5551234", "+wait 40", "03 O E 0000 G A0 01/15 10:31 PM 5551234"},
             {"Received 3 5551234|Outgoing Call|10:30pm|Out",
              "Complete 3 5551234|Outgoing Call|10:30pm|Out|40|0|   |", "State 3 0"}},
        // Line 2's open outbound call does not make line 1 deaf to its on-hook.
        Case{"Whozz two lines with an outbound call open", model::kWhozzCalling48,
             {"02 F 0000 G A0 01/15 10:30 PM", "02 O S 0000 G A0 01/15 10:30 PM 5551234",
              "01 F 0000 G A0 01/15 10:30 PM", "01 N 0000 G A0 01/15 10:30 PM",
              "02 N 0000 G A0 01/15 10:31 PM", "+wait 65", "02 O E 0000 G A0 01/15 10:31 PM 5551234"},
             {"State 2 4", "Received 2 5551234|Outgoing Call|10:30pm|Out", "State 1 4", "State 1 0",
              "Complete 2 5551234|Outgoing Call|10:30pm|Out|65|0|   |", "State 2 0"}},
        Case{"Rochelle caller ID on an idle line completes In", model::kRochelle,
             {"1,5551234567,CALLER NAME,2", "+wait 12", "2,0,2"},
             {"Received 2 5551234567|CALLER NAME|10:30pm|In",
              "Complete 2 5551234567|CALLER NAME|10:30pm|In|12|0|   |", "State 2 0"}},
        Case{"YES caller ID on an idle line, answered", model::kYesIdentifier,
             {"1,5551234567,FIRST,LAST,3", "+wait 4", "2,3,3", "+wait 30", "2,0,3"},
             {"Received 3 5551234567|FIRST LAST|10:30pm|In", "State 3 3",
              "Complete 3 5551234567|FIRST LAST|10:30pm|In|30|-1|   |", "State 3 0"}},
        Case{"Whozz outbound call", model::kWhozzCalling48,
             {"03 F 0000 G A0 01/15 10:30 PM", "03 O S 0000 G A0 01/15 10:30 PM 5551234",
              "03 N 0000 G A0 01/15 10:31 PM", "+wait 90", "03 O E 0000 G A0 01/15 10:32 PM 5551234"},
             {"State 3 4", "Received 3 5551234|Outgoing Call|10:30pm|Out",
              "Complete 3 5551234|Outgoing Call|10:30pm|Out|90|0|   |", "State 3 0"}},
        Case{"Whozz on-hook of an unanswered call goes idle", model::kWhozzCalling48,
             {"04 R 0000 G A0 01/15 10:30 PM", "04 N 0000 G A0 01/15 10:30 PM"},
             {"Ring 4 0", "State 4 1", "State 4 0"}},
        Case{"Whozz records without slash, unknown kinds and phases", model::kWhozzCalling48,
             {"01 R", "01 Z 0000 G A0 01/15 10:30 PM", "01 I X 0000 G A0 01/15 10:30 PM"}, {}},
        Case{"Whozz properties-looking and 00/00 records on a high line are ignored",
             model::kWhozzCalling48, {"09 V 01/02", "07 X 00/00 10:30 PM"}, {}},
        Case{"Lite record is a whole call", model::kWhozzCallingLite,
             {LiteRecord('G', "5551234567", "CALLER NAME")},
             {"Ring 1 0", "State 1 1", "Received 1 5551234567|CALLER NAME|10:30pm|In",
              "Complete 1 5551234567|CALLER NAME|10:30pm|In|0|0|   |", "State 1 0"}},
        Case{"Lite record with a bad checksum", model::kWhozzCallingLite,
             {LiteRecord('B', "5551234567", "CALLER NAME")},
             {"Ring 1 0", "State 1 1", "Received 1 O|Bad Checksum|10:30pm|In",
              "Complete 1 O|Bad Checksum|10:30pm|In|0|0|   |", "State 1 0"}}),
    [](const ::testing::TestParamInfo<Case>& info) { return "case" + std::to_string(info.index); });

// Records the parsers cannot use: each gives its report, none crashes, and
// the lines stay as they were.
struct BadCase {
    // Model passed to SetHardware before the record is handled.
    int model;
    // One raw record, handed to the parser directly without the "$" and CR LF framing.
    std::string record;
    std::string logStart;  // how the error log entry begins
    // Whether exactly one box titled "Error" with only an OK button must appear once raised boxes
    // are shown. When false, none may appear.
    bool box;
};

// Each bad record must leave no events, exactly one error log entry starting with logStart and
// ending in 35 dashes, and the stated box count.
class BadRecords : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadRecords, AreReportedAndDropped) {
    const BadCase& c = GetParam();
    platform::testing::FakeClock clock;
    platform::testing::ScriptedMessageBoxes boxes;
    devtest::RecordingEvents events;
    devtest::RecordingHost host;
    // No pointer to the link is kept: here the record skips the serial link and is given straight
    // to Proc_InStr.
    CallID driver(4, std::make_unique<devtest::FakeSerialLink>());
    driver.SetEvents(&events);
    driver.SetHost(&host);
    driver.SetHardware(c.model);
    // Proc_InStr is handed a local copy, not the constant case string itself.
    std::string record = c.record;
    driver.Proc_InStr(record);
    // Boxes are raised while the record is handled and appear only here, which is why the box
    // count is checked after this call.
    devtest::ShowRaisedBoxes();
    EXPECT_TRUE(events.log.empty()) << devtest::Joined(events.log);
    ASSERT_EQ(host.errors.size(), 1u) << c.record;
    // rfind at position 0 returns 0 only when the entry begins with logStart, so logStart is a
    // prefix check rather than an exact match.
    EXPECT_EQ(host.errors[0].rfind(c.logStart, 0), 0u) << host.errors[0];
    // The last 35 characters of the entry must all be dashes, the separator ending every logged
    // error.
    EXPECT_EQ(host.errors[0].substr(host.errors[0].size() - 35), std::string(35, '-'));
    ASSERT_EQ(boxes.shown().size(), c.box ? 1u : 0u);
    if (c.box) {
        EXPECT_EQ(boxes.shown()[0].title, "Error");
        EXPECT_EQ(boxes.shown()[0].buttons, platform::Buttons::OK);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Models, BadRecords,
    ::testing::Values(
        BadCase{model::kRochelle, "1,5551234567,NAME,X",
                "Error 13: Type mismatch\r\nin Class CallID.Proc_Rochelle.The error occured at line: 0\r\n1,5551234567,NAME,X\r\n",
                true},
        BadCase{model::kRochelle, "1,3", "Error 9: Subscript out of range\r\nin Class CallID.Proc_Rochelle.", true},
        BadCase{model::kRochelle, "2,1,9", "Error 9: Subscript out of range\r\nin Class CallID.Call_Status.\r\n", true},
        BadCase{model::kRochelle, "2,1,0", "Error 9: Subscript out of range\r\nin Class CallID.Call_Status.\r\n", true},
        BadCase{model::kRochelle, "3,555,77", "Error 9: Subscript out of range\r\nin Class CallID.Proc_Rochelle.", true},
        BadCase{model::kRochelle, "2,1,99999", "Error 6: Overflow\r\nin Class CallID.Proc_Rochelle.", true},
        BadCase{model::kYesIdentifier, "2,1,-3", "Error 9: Subscript out of range\r\nin Class CallID.Call_Status.", true},
        BadCase{model::kYesIdentifier, "4,3-", "Error 13: Type mismatch in Class CallID.Proc_YES.\r\n", true},
        BadCase{model::kTci, std::string("07") + std::string(20, ' ') + "01/15", "Error 9: Subscript out of range\r\nin Class CallID.Call_Status.", true},
        BadCase{model::kWhozzCalling48, "850 I S 0000 G A1 01/15 10:30 PM 5551234567 X",
                "Error 700: Missing Line Number in Class Proc_Whozz.\r\n850 I S", false},
        BadCase{model::kWhozzCalling48, "00 I S 0000 G A1 01/15 10:30 PM 5551234567 X",
                "Error 700: Missing Line Number in Class Proc_Whozz.\r\n", false},
        BadCase{model::kWhozzCalling48, " I S 01/15", "Error 700: Missing Line Number in Class Proc_Whozz.\r\n", false},
        BadCase{model::kWhozzCalling48, "01 I S 0000 G A1 01/15",
                "Error 9: Subscript out of range in Class CallID.Proc_Whozz.\r\nThe error occured at line: 0\r\n01 I S 0000 G A1 01/15\r\n", true},
        BadCase{model::kWhozzCalling48, "01 I E 0000 G Ax 01/15", "Error 13: Type mismatch in Class CallID.Proc_Whozz.", true}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return "case" + std::to_string(info.index); });

TEST(WhozzLineTooHigh, IsLoggedShowsTheBoxOnceAndKeepsThePort) {
    platform::testing::FakeClock clock;
    platform::testing::ScriptedMessageBoxes boxes;
    devtest::RecordingEvents events;
    devtest::RecordingHost host;
    auto link = std::make_unique<devtest::FakeSerialLink>();
    devtest::FakeSerialLink* port = link.get();
    CallID driver(4, std::move(link));
    driver.SetEvents(&events);
    driver.SetHost(&host);
    driver.SetHardware(model::kWhozzCalling48);
    port->Receive("05 I S 0000 G A1 01/15 10:30 PM 5551234567 X\r01 R 0000 G A0 01/15 10:30 PM\r");
    // The box must not appear while the record is being handled, only when raised boxes are shown.
    EXPECT_TRUE(boxes.shown().empty()) << "shown while the record was handled";
    devtest::ShowRaisedBoxes();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].title, "Processing Calls Stopped");
    EXPECT_EQ(boxes.shown()[0].icon, platform::Icon::Critical);
    // Only the box's first 30 characters (the heading and its CR LF) and its last 25 are checked,
    // not the text between.
    EXPECT_EQ(boxes.shown()[0].text.substr(0, 30), "Error: Line Number Too High.\r\n");
    EXPECT_EQ(boxes.shown()[0].text.substr(boxes.shown()[0].text.size() - 25), "will resume monitoring.\r\n");
    ASSERT_EQ(host.errors.size(), 1u);
    // Unlike the BadRecords cases, the error 9 entry is checked exactly here, with the record and
    // the 35-dash separator.
    EXPECT_EQ(host.errors[0], "Error 9: Line Number Too High in Class CallID.Proc_Whozz.\r\n05 I S 0000 G A1 "
                              "01/15 10:30 PM 5551234567 X\r\n" + std::string(35, '-'));
    EXPECT_TRUE(driver.PortOpen());
    EXPECT_EQ(events.log, (std::vector<std::string>{"Ring 1 0", "State 1 1"}));

    port->Receive("06 R 0000 G A0 01/15 10:31 PM\r05 R 0000 G A0 01/15 10:31 PM\r");
    devtest::ShowRaisedBoxes();
    EXPECT_EQ(host.errors.size(), 3u);
    EXPECT_EQ(boxes.shown().size(), 1u);
}

// FixBadID is called with no events or host set. It returns the cleaned line field, or "Error",
// "Ignore" or "Stopped", depending on both the field and the record.
TEST(FixBadID, ChecksTheLineField) {
    platform::testing::FakeClock clock;
    platform::testing::ScriptedMessageBoxes boxes;
    CallID driver(4, std::make_unique<devtest::FakeSerialLink>());
    const std::string record = "01 I S 01/15";
    EXPECT_EQ(driver.FixBadID("02", record), "02");
    // Characters that are not digits are dropped from the field: "0E2" keeps 0 and 2, and "#3?"
    // keeps only 3.
    EXPECT_EQ(driver.FixBadID("0E2", record), "02");
    EXPECT_EQ(driver.FixBadID("#3?", record), "3");
    EXPECT_EQ(driver.FixBadID("", record), "Error");
    EXPECT_EQ(driver.FixBadID("  ", record), "Error");
    // Empty, blank, zero, negative, letter-led and overlong fields all come back "Error".
    EXPECT_EQ(driver.FixBadID("0", record), "Error");
    EXPECT_EQ(driver.FixBadID("-1", record), "Error");
    EXPECT_EQ(driver.FixBadID("A1", record), "Error");
    // An 8 before the line is stripped for 801 to 804, but 805 and above stay "Error".
    EXPECT_EQ(driver.FixBadID("801", record), "01");
    EXPECT_EQ(driver.FixBadID("804", record), "04");
    EXPECT_EQ(driver.FixBadID("805", record), "Error");
    EXPECT_EQ(driver.FixBadID("850", record), "Error");
    EXPECT_EQ(driver.FixBadID("900", record), "Error");
    EXPECT_EQ(driver.FixBadID("999", record), "Error");
    EXPECT_EQ(driver.FixBadID("99999999999999999999", record), "Error");
    // With an out-of-range line, a record with "V" as its kind or "00/00" as its date gives
    // "Ignore" instead of "Stopped".
    EXPECT_EQ(driver.FixBadID("05", "05 V 1.0"), "Ignore");
    EXPECT_EQ(driver.FixBadID("05", "05 I S 00/00"), "Ignore");
    EXPECT_TRUE(driver.PortOpen());
    // The "Stopped" answer for too high a line leaves the port open.
    EXPECT_EQ(driver.FixBadID("05", record), "Stopped");
    EXPECT_TRUE(driver.PortOpen());
}

}  // namespace
