// The serial driver's commands and receive path against a port in memory,
// on a clock that moves only when the driver waits.
#include "monitor/devices/CallID.h"
#include "monitor/devices/PropertiesBox.h"
#include "monitor/devices/UnitModel.h"
#include "platform/testing/FakeClock.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "monitor/devices/testing/DeviceTestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

using devices::CallID;
using devices::SerialOpenError;
namespace model = devices::model;

class CallIDTest : public ::testing::Test {
protected:
    CallIDTest() {
        clock.Set(2026, 1, 15, 22, 30, 0);
        auto fake = std::make_unique<devtest::FakeSerialLink>();
        port = fake.get();
        driver = std::make_unique<CallID>(4, std::move(fake));
        driver->SetEvents(&events);
        driver->SetHost(&host);
    }

    // The unit answers "V" with its properties line.
    void AnswerProperties(const std::string& reply) {
        port->responder = [reply](devtest::FakeSerialLink& link, char c) {
            if (c == 'V') link.ReceiveLater(reply);
        };
    }

    platform::testing::FakeClock clock;
    platform::testing::ScriptedMessageBoxes boxes;
    devtest::RecordingEvents events;
    devtest::RecordingHost host;
    devtest::FakeSerialLink* port = nullptr;
    std::unique_ptr<CallID> driver;
};

TEST_F(CallIDTest, RochelleInitialisationAndModelQuery) {
    driver->SetHardware(model::kRochelle);
    driver->InitBox();
    EXPECT_EQ(port->written, "ATQ1\rATE0\rAT_F0\rAT_R0=1\rAT_C1\r");
    EXPECT_EQ(port->settings.baud, 2400);
    EXPECT_TRUE(port->settings.rtsFlow);
    port->Receive("OK\r\n");  // three characters or fewer: still waiting
    EXPECT_FALSE(driver->Is2802());
    port->Receive("2802\r\n");
    EXPECT_TRUE(driver->Is2802());
    port->Receive("2802\r\n");
    driver->SetIs2802(false);
    port->Receive("2802\r\n");  // only the first longer reply answers the query
    EXPECT_FALSE(driver->Is2802());
}

// A unit that echoes its commands until ATE0 reaches it, the echoes coming
// after the query was sent: an echo is no answer, the "2802" after is.
TEST_F(CallIDTest, AnEchoIsNoAnswerToTheModelQuery) {
    driver->SetHardware(model::kRochelle);
    driver->InitBox();
    port->Receive("ATQ1\rATE0\r");
    port->Receive("  AT_C1 \r\n");
    EXPECT_FALSE(driver->Is2802());
    port->Receive("2802\r\n");
    EXPECT_TRUE(driver->Is2802());
}

TEST_F(CallIDTest, YesInitialisation) {
    driver->SetHardware(model::kYesIdentifier);
    driver->InitBox();
    EXPECT_EQ(port->written, "ATQ1\rATE0\rAT\rATF 27\r");
    EXPECT_EQ(port->settings.baud, 4800);
    EXPECT_TRUE(port->settings.rtsFlow);
}

TEST_F(CallIDTest, WhozzInitialisationSendsOnlyMissingTogglesThenTheClock) {
    driver->SetHardware(model::kWhozzCalling48);
    driver->SetExtraInit("ubK");
    AnswerProperties("$V4.2 cdoAEXu 01\r\n");
    driver->InitBox();
    EXPECT_EQ(port->written, "VbKTZ01152230\r");
    EXPECT_EQ(port->settings.baud, 9600);
    EXPECT_FALSE(port->settings.rtsFlow);
    // Each letter after the query is followed by 60 ms.
    for (std::size_t i = 2; i < port->writeTicks.size(); ++i)
        EXPECT_EQ(port->writeTicks[i] - port->writeTicks[i - 1], 60) << i;
}

TEST_F(CallIDTest, WhozzTwoGetsItsBaseToggles) {
    driver->SetHardware(model::kWhozzCalling2);
    driver->SetExtraInit("ubK");  // not for this model
    AnswerProperties("V1 xU 01\r");
    driver->InitBox();
    EXPECT_EQ(port->written, "VcdoAEXcTZ01152230\r");
}

TEST_F(CallIDTest, UnitThatNeverAnswersGetsNothingMore) {
    driver->SetHardware(model::kWhozzCalling48);
    const std::int64_t before = clock.TickMs();
    driver->InitBox();
    EXPECT_EQ(port->written, "V");
    EXPECT_GE(clock.TickMs() - before, 3000);
    EXPECT_LE(clock.TickMs() - before, 3020);
}

TEST_F(CallIDTest, ModelsWithoutInitialisationSendNothing) {
    driver->SetHardware(model::kWhozzCallingLite);
    driver->InitBox();
    EXPECT_FALSE(port->settings.rtsFlow);
    driver->SetHardware(model::kTci);
    driver->InitBox();
    EXPECT_TRUE(port->settings.rtsFlow);
    EXPECT_EQ(port->written, "");
}

TEST_F(CallIDTest, BlockSendsTheCommandTwiceOneCharacterAtATime) {
    driver->SetHardware(model::kWhozzCalling48);
    driver->Block("3");
    EXPECT_EQ(port->written, "W03\rW03\r");
    for (std::size_t i = 1; i < port->writeTicks.size(); ++i)
        EXPECT_EQ(port->writeTicks[i] - port->writeTicks[i - 1], 60);
    // With IgnoreBlocked the blocked call's end record is swallowed: no
    // completion, only the line going idle.
    driver->SetIgnoreBlocked(true);
    port->Receive("03 I E 0000 G A1 01/15 10:30 PM\r");
    EXPECT_EQ(devtest::Joined(events.log), "State 3 0\n");
    driver->SetHardware(model::kWhozzCalling2);
    port->written.clear();
    driver->Block("3");
    EXPECT_EQ(port->written, "");
}

TEST_F(CallIDTest, DownloadCollectsRecordsUntilTheUnitIsQuiet) {
    driver->SetHardware(model::kWhozzCalling2);
    driver->Download();
    EXPECT_EQ(port->written, "@F\r\n");
    EXPECT_EQ(port->writeTicks[1] - port->writeTicks[0], 400);
    port->Receive("$001 01 01/14 22:32 I E 0125 G A3 5551234567                  BOB\r\nNO SLASH\r\n"
                  "002 02 01/14 11:00 I E 0005 G A1 5559876543\r\n");
    ASSERT_EQ(events.callLogs.size(), 1u);
    EXPECT_EQ(events.callLogs[0],
              "001 01 01/14 22:32 I E 0125 G A3 5551234567                  BOB\r\n"
              "002 02 01/14 11:00 I E 0005 G A1 5559876543\r\n");
    EXPECT_EQ(host.status.back(), " Monitoring Calls");
    EXPECT_TRUE(events.log.empty());  // records of the download are no calls
    // Afterwards records are calls again.
    port->Receive("01 R 0000 G A0 01/15 10:30 PM\r");
    EXPECT_EQ(events.log.size(), 2u);
}

// The unit goes on reporting the calls on its lines while it sends its
// memory: each kind of record goes where it belongs, whatever the order.
TEST_F(CallIDTest, LiveCallsDuringADownloadAreCallsAndTheStoredOnesAreCollected) {
    struct Case {
        int model;
        std::string stored, live, received;
    } cases[] = {
        {model::kWhozzCalling2, "001 01 01/14 22:32 I E 0125 G A3 5551234567", "02 I S 0000 G A1 01/15 10:30 PM 5559876543 LIVE CALLER",
         "Received 2 5559876543|LIVE CALLER|10:30pm|In"},
        {model::kRochelle, "001,01142232,5551234567,BOB,0,125,1", "1,5559876543,LIVE CALLER,2",
         "Received 2 5559876543|LIVE CALLER|"},
        {model::kYesIdentifier, "001,01142232,5551234567,BOB,3,125,1", "1,5559876543,LIVE CALLER,2",
         "Received 2 5559876543|LIVE CALLER|"},
    };
    for (const Case& c : cases) {
        events.callLogs.clear();
        events.log.clear();
        driver->SetHardware(c.model);
        driver->Download();
        port->Receive(c.stored + "\r\n" + c.live + "\r\n" + c.stored + "\r\n");
        ASSERT_EQ(events.callLogs.size(), 1u) << c.model;
        EXPECT_EQ(events.callLogs[0], c.stored + "\r\n" + c.stored + "\r\n") << c.model;
        EXPECT_NE(devtest::Joined(events.log).find(c.received), std::string::npos)
            << c.model << "\n" << devtest::Joined(events.log);
    }
}

TEST_F(CallIDTest, DownloadOfNothingGivesAnEmptyText) {
    driver->SetHardware(model::kRochelle);
    driver->Download();
    EXPECT_EQ(port->written, "AT_L2\r");
    port->Receive("1,2\r\n");  // nothing stored collected
    ASSERT_EQ(events.callLogs.size(), 1u);
    EXPECT_EQ(events.callLogs[0], "");
    EXPECT_EQ(port->written, "AT_L2\rATQ1\r");
    // The next download starts from an empty buffer.
    driver->Download();
    port->Receive("001,01142232,5551234567,BOB SMITH,0,125,1\r\n");
    EXPECT_EQ(events.callLogs[1], "001,01142232,5551234567,BOB SMITH,0,125,1\r\n");
}

// The driver's own timer runs on the real clock, which the fake one does
// not move: this waits in the event loop as the program does.
bool WaitRealUntil(const std::function<bool()>& done, int ms) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done() && elapsed.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QThread::msleep(5);
    }
    return done();
}

TEST_F(CallIDTest, DownloadFromAUnitThatNeverAnswersEnds) {
    driver->SetHardware(model::kWhozzCalling48Memory);
    QElapsedTimer elapsed;
    elapsed.start();
    driver->Download();
    EXPECT_TRUE(events.callLogs.empty());
    ASSERT_TRUE(WaitRealUntil([&] { return !events.callLogs.empty(); }, 3000));
    EXPECT_GE(elapsed.elapsed(), 650);
    EXPECT_EQ(events.callLogs[0], "");
    EXPECT_EQ(host.status.back(), " Monitoring Calls");
    EXPECT_EQ(host.pointerResets, 1);
    // Records are calls again.
    port->Receive("01 R 0000 G A0 01/15 10:30 PM\r");
    EXPECT_EQ(devtest::Joined(events.log), "Ring 1 0\nState 1 1\n");
}

// A unit unplugged: said once in the status bar and the error log, then
// its port is tried again until the unit is back.
TEST_F(CallIDTest, AUnitThatGoesAwayIsReportedOnceAndItsPortTriedUntilItIsBack) {
    driver->SetHardware(model::kTci);
    driver->CommPort(1);
    port->openResults = {devices::SerialOpenError::InvalidPort};
    port->Lose("Input/output error");
    EXPECT_FALSE(driver->PortOpen());
    EXPECT_EQ(host.status.back(), devices::CallID::kUnitLost);
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_NE(host.errors[0].find("Description: Caller ID unit lost: Input/output error\r\nModule Name: CallID\r\n"
                                  "Procedure Name: CommCtl_OnComm.\r\n"),
              std::string::npos)
        << host.errors[0];
    EXPECT_TRUE(boxes.shown().empty());
    ASSERT_TRUE(WaitRealUntil([&] { return driver->PortOpen(); }, 6000));
    EXPECT_EQ(host.status.back(), " Monitoring Calls");
    EXPECT_EQ(host.errors.size(), 1u);
}

// The calls the unit had under way go on while it is away: once it is back,
// its end record ends a call with its whole length, and a call's caller ID
// that comes then is that call's. A call whose end came while the unit was
// away ends at the loss when the line's next call begins.
TEST_F(CallIDTest, TheCallsUnderWayWhenTheUnitGoesAwayAreEndedByWhatItSaysOnceBack) {
    driver->SetHardware(model::kWhozzCalling48);
    driver->CommPort(1);
    port->Receive("01 R 0000 G A0 01/15 10:30 PM\r01 I S 0000 G A1 01/15 10:30 PM 5551234567 WHOLE CALL\r");
    port->Receive("02 R 0000 G A0 01/15 10:30 PM\r");  // no caller ID yet
    port->Receive("03 R 0000 G A0 01/15 10:30 PM\r03 I S 0000 G A1 01/15 10:30 PM 5550001111 ENDED AWAY\r");
    clock.Advance(3000);
    events.log.clear();
    port->Lose("Input/output error");
    EXPECT_TRUE(events.log.empty()) << devtest::Joined(events.log);

    port->open = true;
    clock.Advance(2000);
    port->Receive("02 I S 0000 G A1 01/15 10:30 PM 5552223333 LATE NUMBER\r");
    port->Receive("01 I E 0000 G A1 01/15 10:31 PM 5551234567\r");
    port->Receive("02 I E 0000 G A1 01/15 10:31 PM 5552223333\r");
    port->Receive("03 R 0000 G A0 01/15 10:31 PM\r03 I S 0000 G A1 01/15 10:31 PM 5559876543 NEXT CALLER\r");
    EXPECT_EQ(devtest::Joined(events.log),
              "Received 2 5552223333|LATE NUMBER|10:30pm|In\n"
              "Complete 1 5551234567|WHOLE CALL|10:30pm|In|5|0|  1|\nState 1 0\n"
              "Complete 2 5552223333|LATE NUMBER|10:30pm|In|5|0|  1|\nState 2 0\n"
              "Complete 3 5550001111|ENDED AWAY|10:30pm|In|3|0|   |\nState 3 0\n"
              "Ring 3 0\nState 3 1\nReceived 3 5559876543|NEXT CALLER|10:31pm|In\n");
}

// A call lasts from the arrival of the record that began it to that of the
// one that ended it: handlers that held the pipeline up in between do not
// stretch it.
TEST_F(CallIDTest, ACallLastsFromTheArrivalOfItsFirstRecordToThatOfItsLast) {
    driver->SetHardware(model::kWhozzCalling48);
    driver->CommPort(1);
    port->arrival = clock.TickMs();
    port->Receive("01 R 0000 G A0 01/15 10:30 PM\r01 I S 0000 G A1 01/15 10:30 PM 5551234567 HELD UP\r");
    clock.Advance(5000);
    port->arrival = clock.TickMs() - 3000;  // it came 2 s after the ring
    port->Receive("01 I E 0000 G A1 01/15 10:30 PM 5551234567\r");
    EXPECT_EQ(events.log.back(), "State 1 0");
    EXPECT_EQ(events.log[events.log.size() - 2], "Complete 1 5551234567|HELD UP|10:30pm|In|2|0|  1|");
}

// What is at the port's name after a loss is taken for the unit only when
// it answers "V" as the unit did, its toggles aside. A device that does not
// is closed, the unit stays reported lost, and the device is not asked again
// while it stays there. The unit's calls that come before its answer are
// taken after it, in their order.
TEST_F(CallIDTest, OnlyADeviceThatAnswersAsTheUnitDidIsTakenBackForIt) {
    driver->SetHardware(model::kWhozzCalling48);
    driver->CommPort(1);
    AnswerProperties("V4.2 cdoAEXu 01 4\r\n");
    driver->InitBox();
    port->Lose("Input/output error");
    port->written.clear();
    port->device = "another unit";
    AnswerProperties("V5.0 cdoAEXu 01 8\r\nERROR\r\n");
    ASSERT_TRUE(WaitRealUntil([&] { return port->written == "V" && !port->open; }, 6000));
    WaitRealUntil([] { return false; }, 1200);  // looked at twice meanwhile
    EXPECT_EQ(port->written, "V");
    EXPECT_EQ(host.status.back(), CallID::kUnitLost);

    port->device = "the unit";
    AnswerProperties("01 R 0000 G A0 01/15 10:30 PM\r\nV4.2 cdoAEXubK 01 4\r\n");
    events.log.clear();
    ASSERT_TRUE(WaitRealUntil([&] { return host.status.back() == " Monitoring Calls"; }, 6000));
    EXPECT_TRUE(port->open);
    EXPECT_EQ(port->written.substr(0, 4), "VVTZ") << port->written;
    EXPECT_EQ(devtest::Joined(events.log), "Ring 1 0\nState 1 1\n");
}

TEST_F(CallIDTest, DownloadByModel) {
    driver->SetHardware(model::kYesIdentifier);
    driver->Download();
    EXPECT_EQ(port->written, "ATQ0\rATL2,1\r");
    port->written.clear();
    driver->SetHardware(model::kWhozzCalling48);
    driver->Download();
    port->Receive("01 R 0000 G A0 01/15 10:30 PM\r");
    EXPECT_EQ(port->written, "");
    EXPECT_TRUE(events.callLogs.empty());
    EXPECT_EQ(events.log.size(), 2u);  // still monitoring
    port->open = false;
    driver->Download();
    EXPECT_EQ(host.status.back(), " Comm Port Not Available");
}

TEST_F(CallIDTest, EraseHandshake) {
    driver->SetHardware(model::kWhozzCalling2);
    driver->ClearMem();
    EXPECT_EQ(port->written, "YY");
    EXPECT_EQ(port->writeTicks[1] - port->writeTicks[0], 50);
    port->Receive("Erase?\r\n");
    EXPECT_EQ(host.status.back(), "Erasing Memory - Please Wait 30 seconds");
    const std::int64_t before = clock.TickMs();
    port->Receive("OK\r\n");
    EXPECT_EQ(port->written, "YY@");
    EXPECT_EQ(host.status.back(), "Monitoring Calls");
    EXPECT_EQ(clock.TickMs() - before, 1000);
    EXPECT_EQ(host.pointerResets, 1);
    // Model 1 and 2 commands; a closed port gets nothing.
    driver->SetHardware(model::kRochelle);
    driver->ClearMem();
    driver->SetHardware(model::kYesIdentifier);
    driver->ClearMem();
    EXPECT_EQ(port->written, "YY@AT_L3\rATL3,1\r");
    port->open = false;
    driver->ClearMem();
    EXPECT_EQ(port->written, "YY@AT_L3\rATL3,1\r");
}

// The unit's "OK" is a record of its own: a caller whose name holds the
// letters is a call, and the erase goes on until the unit's reply.
TEST_F(CallIDTest, ACallDuringTheEraseIsACallAndOnlyTheUnitsReplyConfirms) {
    driver->SetHardware(model::kWhozzCalling2);
    driver->ClearMem();
    port->Receive("Erase?\r\n");
    port->Receive("01 I S 0000 G A1 01/15 10:30 PM 5551234567 COOK JOHN\r\n");
    EXPECT_EQ(devtest::Joined(events.log), "Ring 1 0\nState 1 1\nReceived 1 5551234567|COOK JOHN|10:30pm|In\n");
    EXPECT_EQ(port->written, "YY");
    port->Receive("OK\r\n");
    EXPECT_EQ(port->written, "YY@");
    EXPECT_EQ(host.status.back(), "Monitoring Calls");
}

TEST_F(CallIDTest, EraseTheUnitNeverConfirmsIsGivenUp) {
    driver->SetHardware(model::kWhozzCalling2);
    driver->ClearMem();
    clock.Advance(60000);
    // "BOOKSTORE" holds "OK": a watch still running would cut the record.
    port->Receive("01 I S 0000 G A1 01/15 10:30 PM 5551234567 BOOKSTORE\r");
    EXPECT_EQ(devtest::Joined(events.log),
              "Ring 1 0\nState 1 1\nReceived 1 5551234567|BOOKSTORE|10:30pm|In\n");
    EXPECT_EQ(port->written, "YY");
    EXPECT_EQ(devtest::Joined(host.status), "Monitoring Calls\n");
}

TEST_F(CallIDTest, PropertiesBox) {
    driver->SetHardware(model::kWhozzCalling48);
    driver->SetBoxName("Whozz Calling 4 or 8");
    AnswerProperties("V4.2 cdoAEXbKT 01\r");
    driver->GetProperties(true);
    devtest::ShowRaisedBoxes();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].title, "Whozz Calling 4 or 8");
    EXPECT_EQ(boxes.shown()[0].icon, platform::Icon::Information);
    EXPECT_EQ(boxes.shown()[0].text,
              "V4.2 cdoAEXbKT 01\r\n\r\n"
              "d Detail information sent.\r\n"
              "o Outbound and Inbound information sent.\r\n"
              "A Data sent BEFORE and AFTER call.\r\n"
              "X Comprehensive format with duration and checksum.\r\n"
              "b Block first ring set to OFF.\r\n"
              "K Pass calls until notified.\r\n"
              "T Do not capture DTMF on inbound calls.\r\n"
              "\r\n\r\nPress Ctrl+C to Copy to Clipboard");
    // Other models are not asked.
    driver->SetHardware(model::kRochelle);
    port->written.clear();
    driver->GetProperties(true);
    EXPECT_EQ(port->written, "");
}

TEST(PropertiesBoxText, SLinesFollowTheALine) {
    EXPECT_EQ(devices::ToggleMeanings("asS"),
              "a Data sent as defined by S/s toggle.\r\nS Data sent at the Start of call only.\r\n");
    EXPECT_EQ(devices::ToggleMeanings("sa"),
              "a Data sent as defined by S/s toggle.\r\ns Data sent at the End of call only.\r\n");
    EXPECT_EQ(devices::ToggleMeanings("cE"), "");
    EXPECT_EQ(devices::PropertiesTitle("Short"), "Whozz Calling? Properties");
}

TEST_F(CallIDTest, BlockListCapture) {
    driver->SetHardware(model::kWhozzCalling48);
    driver->SetGettingBlocks(true);
    port->Receive("\r\n5551234567\r\n01 R 0000 G A0 01/15 10:30 PM\r\n\r\n");
    ASSERT_EQ(host.blockLists.size(), 1u);
    EXPECT_EQ(host.blockLists[0], "5551234567\r\n01 R 0000 G A0 01/15 10:30 PM");
    EXPECT_FALSE(driver->GettingBlocks());
    EXPECT_TRUE(events.log.empty());  // the call record went into the list
}

TEST_F(CallIDTest, BlockListCaptureEndsAfterThreeSeconds) {
    driver->SetHardware(model::kWhozzCalling48);
    driver->SetGettingBlocks(true);
    port->Receive("5551234567\r\n");
    clock.Advance(3000);
    port->Receive("01 R 0000 G A0 01/15 10:30 PM\r");
    ASSERT_EQ(host.blockLists.size(), 1u);
    EXPECT_EQ(host.blockLists[0], "5551234567\r\n");
    EXPECT_FALSE(driver->GettingBlocks());
    EXPECT_EQ(devtest::Joined(events.log), "Ring 1 0\nState 1 1\n");
}

TEST_F(CallIDTest, ReceivePathDropsMarkersAndLogsRawRecords) {
    driver->SetHardware(model::kRochelle);
    driver->SetDebugHardware(true);
    port->Receive("+$1,555#1234?,BOB,1\r\n\r\n");
    EXPECT_EQ(devtest::Joined(events.log), "Received 1 5551234|BOB|10:30pm|In\n");
    EXPECT_EQ(devtest::Joined(host.rawLog), "1,5551234,BOB,1\n");
}

// A failure while a record is routed (here in the window's handler of the
// call) is logged and asked about in the long form; Retry routes the record
// again, Abort drops it.
TEST_F(CallIDTest, RoutingErrorIsLoggedAndOffersAbortRetryIgnore) {
    driver->SetHardware(model::kRochelle);
    int failures = 1;
    events.onReceived = [&failures](const devices::CallStart&) {
        if (failures-- > 0) throw std::runtime_error("Out of string space");
    };
    boxes.Queue(platform::Answer::Retry);
    port->Receive("1,5551234567,BOB,1\r");
    devtest::ShowRaisedBoxes();
    ASSERT_EQ(boxes.shown().size(), 1u);
    const platform::BoxRequest& box = boxes.shown()[0];
    EXPECT_EQ(box.title, "Error");
    EXPECT_EQ(box.buttons, platform::Buttons::AbortRetryIgnore);
    EXPECT_EQ(box.icon, platform::Icon::Critical);
    const std::string expected =
        "Error: 0\r\nDescription: Out of string space\r\nModule Name: CallID\r\n"
        "Procedure Name: Proc_InStr.\r\nLine: 0\r\nDate: 1/15/2026 10:30:00 PM\r\n1,5551234567,BOB,1\r\n\r\n"
        "Press Ctrl-C to copy this error to the clipboard and\r\n"
        "press Ctrl-V to paste error into email for support.";
    EXPECT_EQ(box.text, expected);
    EXPECT_EQ(host.errors, std::vector<std::string>{expected + "\r\n" + std::string(35, '-')});
    // The retry reported the call after all, once.
    EXPECT_EQ(devtest::Joined(events.log),
              "Received 1 5551234567|BOB|10:30pm|In\nReceived 1 5551234567|BOB|10:30pm|In\n");

    failures = 1;
    events.log.clear();
    boxes.Clear();
    boxes.Queue(platform::Answer::Abort);
    port->Receive("1,5559876543,ANN,2\r");
    devtest::ShowRaisedBoxes();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(host.pointerResets, 1);
    EXPECT_EQ(devtest::Joined(events.log), "Received 2 5559876543|ANN|10:30pm|In\n");
}

TEST_F(CallIDTest, OverlongRecordIsDropped) {
    driver->SetHardware(model::kRochelle);
    port->Receive(std::string(100000, '7') + "\r1,5551234567,BOB,1\r");
    EXPECT_EQ(devtest::Joined(events.log), "Received 1 5551234567|BOB|10:30pm|In\n");
}

TEST_F(CallIDTest, PortInUseOffersRetryUntilCancel) {
    port->open = false;
    port->openResults = {SerialOpenError::InUse, SerialOpenError::InUse};
    boxes.Queue(platform::Answer::Retry);
    boxes.Queue(platform::Answer::Cancel);
    driver->CommPort(3);
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[0].title, "Port Error");
    EXPECT_EQ(boxes.shown()[0].buttons, platform::Buttons::RetryCancel);
    EXPECT_EQ(boxes.shown()[0].icon, platform::Icon::Critical);
    EXPECT_EQ(boxes.shown()[0].text,
              "Comm Port Already In Use By Another Application.\r\n\r\n"
              "Close the application using the port and click Retry,\r\n"
              "else click Cancel and continue without the Comm port");
    EXPECT_FALSE(driver->PortOpen());
    EXPECT_EQ(host.status.back(), " Comm Port Not Available");
    // Retry opens once the other program let go.
    port->openResults = {SerialOpenError::InUse};
    boxes.Queue(platform::Answer::Retry);
    driver->startc();
    EXPECT_TRUE(driver->PortOpen());
    EXPECT_EQ(port->openedPort, 3);
}

TEST_F(CallIDTest, BadPortAndOtherErrors) {
    port->open = false;
    port->openResults = {SerialOpenError::InvalidPort, SerialOpenError::Other};
    driver->CommPort(0);
    driver->CommPort(2);
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[0].title, "Port Error");
    EXPECT_EQ(boxes.shown()[0].buttons, platform::Buttons::OK);
    EXPECT_EQ(boxes.shown()[0].text, "Invalid Port Number\r\n\r\nGo to Settings (F2) and choose a valid serial port");
    EXPECT_EQ(boxes.shown()[1].title, "Error");
    EXPECT_EQ(boxes.shown()[1].text, "Error 8010: The device is broken\r\nin Class CallID.CommPort(Property).");
    EXPECT_FALSE(driver->PortOpen());
}

TEST_F(CallIDTest, StopAndEndClose) {
    EXPECT_TRUE(driver->PortOpen());
    driver->stopc();
    EXPECT_FALSE(driver->PortOpen());
    driver->startc();
    EXPECT_TRUE(driver->PortOpen());
    driver->endc();
    EXPECT_FALSE(driver->PortOpen());
}

}  // namespace
