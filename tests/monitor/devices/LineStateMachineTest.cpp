// The line state machine on its own: completions, durations, names and
// numbers, and what the listener is told of the unit's call time.
#include "monitor/devices/LineStateMachine.h"
#include "monitor/devices/UnitModel.h"
#include "platform/testing/FakeClock.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "monitor/devices/testing/DeviceTestSupport.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

using devices::LineStateMachine;

struct Machine {
    explicit Machine(int model, LineStateMachine::Transport t = LineStateMachine::Transport::Serial)
        : lines(4, t) {
        lines.SetEvents(&events);
        lines.SetHost(&host);
        lines.SetModel(model);
    }
    platform::testing::FakeClock clock;
    platform::testing::ScriptedMessageBoxes boxes;
    devtest::RecordingEvents events;
    devtest::RecordingHost host;
    LineStateMachine lines;
};

// A call's start and end hand the listener the unit's own name and time,
// which no listener changes in the line's state; the end carries the
// start's version of the call time while the unit set no other, and
// another version once it set one, even to the same text.
TEST(LineStateMachine, StartAndEndCarryTheUnitsTimeAndWhetherItChanged) {
    Machine m(devices::model::kWhozzCalling48);
    m.lines.Call_Status(2, devices::kStateRinging);
    m.lines.At(2).SetCallTime("10:30PM");
    m.lines.Call_Received(2, "555-1234", "JONES", "In");
    EXPECT_EQ(m.lines.At(2).Name, "JONES");
    m.lines.Call_Status(2, devices::kStateIdle);
    EXPECT_EQ(m.events.log.back(), "State 2 0");
    EXPECT_EQ(m.events.log[m.events.log.size() - 2], "Complete 2 5551234|JONES|10:30PM|In|0|0|   |");
    ASSERT_EQ(m.events.starts.size(), 1u);
    ASSERT_EQ(m.events.ends.size(), 1u);
    EXPECT_EQ(m.events.ends[0].timeVersion, m.events.starts[0].timeVersion);
    // The name stays for the line; number and call time are cleared.
    EXPECT_EQ(m.lines.At(2).Name, "JONES");
    EXPECT_EQ(m.lines.At(2).Number, "");
    EXPECT_EQ(m.lines.At(2).CallTime(), "");
    EXPECT_NE(m.lines.At(2).CallTimeVersion(), m.events.ends[0].timeVersion);

    m.lines.Call_Status(2, devices::kStateRinging);
    m.lines.At(2).SetCallTime("10:31PM");
    m.lines.Call_Received(2, "555-1234", "JONES", "In");
    m.lines.At(2).SetCallTime("10:31PM");
    m.lines.Call_Status(2, devices::kStateIdle);
    ASSERT_EQ(m.events.ends.size(), 2u);
    EXPECT_EQ(m.events.ends[1].time, "10:31PM");
    EXPECT_NE(m.events.ends[1].timeVersion, m.events.starts[1].timeVersion);
    // No two lines share a version.
    EXPECT_NE(m.lines.At(1).CallTimeVersion(), m.lines.At(3).CallTimeVersion());
}

TEST(LineStateMachine, DurationAcrossMidnightIsTrue) {
    Machine m(devices::model::kWhozzCalling48);
    m.clock.Set(2026, 12, 31, 23, 59, 50);
    m.lines.Call_Status(1, devices::kStateRinging);
    m.lines.Call_Received(1, "5551234567", "NAME", "In");
    m.clock.Advance(25000);
    m.lines.Call_Status(1, devices::kStateIdle);
    EXPECT_EQ(m.events.log[m.events.log.size() - 2], "Complete 1 5551234567|NAME||In|25|0|   |");
}

TEST(LineStateMachine, DurationRoundsToWholeSeconds) {
    Machine m(devices::model::kRochelle);
    m.lines.Call_Status(1, devices::kStateOutbound);
    m.lines.At(1).Number = "5551234";
    m.clock.Advance(2600);
    m.lines.Call_Status(1, devices::kStateIdle);
    EXPECT_EQ(m.events.log[m.events.log.size() - 2], "Complete 1 5551234|Outgoing||Out|3|0|   |");
}

TEST(LineStateMachine, IdleWithoutNumberOnlyChangesState) {
    Machine m(devices::model::kRochelle);
    m.lines.Call_Status(3, devices::kStateRinging);
    m.lines.Call_Status(3, devices::kStateIdle);
    EXPECT_EQ(devtest::Joined(m.events.log), "Ring 3 1\nState 3 1\nState 3 0\n");
}

// A number with no ring or off-hook before it starts the call: the call
// ends with the direction it came with and lasts from the number.
TEST(LineStateMachine, NumberArrivingOnAnIdleLineCompletesInItsDirection) {
    Machine m(devices::model::kRochelle);
    m.clock.Set(2026, 1, 15, 15, 0, 0);
    m.lines.Call_Received(1, "5551234567", "NAME", "In");
    m.clock.Advance(9000);
    m.lines.Call_Status(1, devices::kStateIdle);
    m.lines.Call_Received(2, "5551234", "Outgoing Call", "Out");
    m.clock.Advance(4000);
    m.lines.Call_Status(2, devices::kStateIdle);
    EXPECT_EQ(devtest::Joined(m.events.log),
              "Received 1 5551234567|NAME||In\n"
              "Complete 1 5551234567|NAME||In|9|0|   |\nState 1 0\n"
              "Received 2 5551234|Outgoing Call||Out\n"
              "Complete 2 5551234|Outgoing Call||Out|4|0|   |\nState 2 0\n");
}

// Durations come from the clock's tick: the wall clock's jump of an hour
// at a daylight-saving change is no part of a call.
TEST(LineStateMachine, DurationAcrossADaylightSavingChangeIsTrue) {
    for (const auto& [month, day] : {std::pair{3, 8}, std::pair{11, 1}}) {
        Machine m(devices::model::kWhozzCalling48);
        m.clock.SetTimeZone("America/New_York");
        m.clock.Set(2026, month, day, 1, 59, 55);
        m.lines.Call_Status(1, devices::kStateRinging);
        m.lines.Call_Received(1, "5551234567", "NAME", "In");
        m.lines.Call_Status(1, devices::kStateAnswered);
        m.clock.Advance(12000);
        m.lines.Call_Status(1, devices::kStateIdle);
        EXPECT_EQ(m.events.log[m.events.log.size() - 2], "Complete 1 5551234567|NAME||In|12|-1|   |")
            << month;
    }
}

TEST(LineStateMachine, NamesAndNumbersAreCleaned) {
    struct Row {
        std::string number, name, storedNumber, storedName;
    };
    const Row rows[] = {
        // One pass over the blanks: the comma's blank and two more leave two.
        {"(555) 123-4567", "  SMITH,  JOHN ", "5551234567", "SMITH  JOHN"},
        {"5551234567", "SMITH, JOHN", "5551234567", "SMITH JOHN"},
        {"P", "PRIVATE", "P", "PRIVATE"},
        {"O", "OUT OF AREA", "O", "OUT OF AREA"},
        {"555-1234", "A   B", "5551234", "A  B"},
    };
    for (const Row& row : rows) {
        Machine m(devices::model::kWhozzCalling48);
        m.lines.Call_Received(1, row.number, row.name, "In");
        EXPECT_EQ(m.lines.At(1).Number, row.storedNumber);
        EXPECT_EQ(m.lines.At(1).Name, row.storedName);
    }
}

TEST(LineStateMachine, EthernetKeepsNonDashesAndHidesNoCallerID) {
    Machine m(devices::model::kWhozzCalling48, LineStateMachine::Transport::Ethernet);
    m.lines.Call_Received(1, "(555) 123-4567", "X", "In");
    EXPECT_EQ(m.lines.At(1).Number, "(555) 1234567");
    m.lines.Call_Received(2, "No-CallerID", "X", "In");
    EXPECT_EQ(m.events.log.size(), 1u);
    EXPECT_EQ(m.lines.At(2).Number, "NoCallerID");
    // Rings are not counted and a busy ring is the parser's business.
    m.lines.Call_Status(3, devices::kStateRinging);
    m.lines.Call_Status(3, devices::kStateRinging);
    EXPECT_EQ(m.events.log.back(), "State 3 1");
    EXPECT_EQ(m.events.log[m.events.log.size() - 2], "Ring 3 0");
}

TEST(LineStateMachine, StateForAMissingLineIsReportedOnceWithOK) {
    Machine m(devices::model::kRochelle);
    m.clock.Set(2026, 1, 15, 22, 30, 5);
    m.lines.Call_Status(9, devices::kStateRinging);
    m.lines.Call_Status(0, devices::kStateIdle);
    m.lines.Call_Status(9, devices::kStateRingStopped);
    ASSERT_EQ(m.host.errors.size(), 2u);
    EXPECT_EQ(m.host.errors[0],
              "Error 9: Subscript out of range\r\nin Class CallID.Call_Status.\r\n"
              "The error occured at line: 0\r\n1/15/2026 10:30:05 PM\r\n\r\nProcessing the following...\r\n"
              "Line: 9\r\nData: Ring\r\n\r\nError also logged in ErrorLog.txt\r\n" +
                  std::string(35, '-'));
    ASSERT_EQ(m.boxes.shown().size(), 2u);
    EXPECT_EQ(m.boxes.shown()[0].buttons, platform::Buttons::OK);
    EXPECT_EQ(m.boxes.shown()[0].title, "Error");
    EXPECT_TRUE(m.events.log.empty());
    // A caller ID for a missing line below 1 is dropped quietly.
    m.lines.Call_Received(0, "5551234567", "X", "In");
    EXPECT_TRUE(m.events.log.empty());
}

TEST(LineStateMachine, RingsText) {
    EXPECT_EQ(devices::RingsText(0), "   ");
    EXPECT_EQ(devices::RingsText(4), "  4");
    EXPECT_EQ(devices::RingsText(12), " 12");
    EXPECT_EQ(devices::RingsText(1234), "1234");
}

}  // namespace
