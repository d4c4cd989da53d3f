// The Ethernet driver against a unit in memory: the search and
// initialisation, the filters every datagram passes, calls, the unit's
// memory and block list, the properties box and the phonebook notices. The
// clock moves only when the driver waits.
#include "monitor/devices/CallID_EL.h"
#include "monitor/devices/UnitModel.h"
#include "monitor/devices/UnitPacket.h"
#include "monitor/devices/WhozzRecord.h"
#include "platform/testing/FakeClock.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "monitor/devices/testing/DeviceTestSupport.h"
#include "tests/monitor/devices/EthernetTestSupport.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using devices::CallID_EL;
using devtest::Packet;
using platform::testing::FakeDatagramSocket;
namespace model = devices::model;
using Lines = std::vector<std::string>;

const std::string kCallStart = "01 I S 0000 G A1 01/15 10:30 PM 5551234567 CALLER NAME";

class CallIDELTest : public ::testing::Test {
protected:
    // The driver owns the fake socket, and the fixture keeps a raw pointer to it, valid only while
    // the driver lives. The fake unit answers the commands the driver sends on that socket. A
    // clock set to 01/15 22:30 gives the clock command "^^Id-Z01152230\r".
    CallIDELTest() {
        clock.Set(2026, 1, 15, 22, 30, 0);
        auto fake = std::make_unique<FakeDatagramSocket>();
        socket = fake.get();
        unit = std::make_unique<devtest::FakeEthernetUnit>(*socket);
        driver = std::make_unique<CallID_EL>(4, std::move(fake));
        driver->SetEvents(&events);
        driver->SetHost(&host);
        driver->SetHardware(model::kWhozzCalling48);
        driver->SetExtraInit("ubK");
        driver->SetDebugHardware(true);
    }

    // The unit found and initialised; what it took is forgotten.
    void Start() {
        // Both flags are cleared before the search, unlike the default the full start test uses,
        // where the search also sends the ^^IdD and ^^IdC commands.
        unit->directedIP = unit->directedMAC = false;
        driver->startc();
        Forget();
    }
    // Empties what the search sent and logged, so each test's expectations cover only its own
    // steps.
    void Forget() {
        socket->sent.clear();
        events.log.clear();
        host = devtest::RecordingHost();
    }
    // Datagrams come from the unit's address unless a test names another sender.
    void Hear(const std::string& datagram, const std::string& sender = devtest::kUnitAddress) {
        socket->Deliver(datagram, sender);
    }
    Lines Sent() const { return socket->SentBytes(); }

    platform::testing::FakeClock clock;
    platform::testing::ScriptedMessageBoxes boxes;
    devtest::RecordingEvents events;
    devtest::RecordingHost host;
    FakeDatagramSocket* socket = nullptr;
    std::unique_ptr<devtest::FakeEthernetUnit> unit;
    std::unique_ptr<CallID_EL> driver;
};

TEST_F(CallIDELTest, DatagramLayoutsAreTheDocumentedOnes) {
    // The datagram builders must give the same bytes as the stored sample files, so every later
    // test uses the real layouts.
    EXPECT_EQ(devtest::ConfigReply(true, true), qvtest::DataFile("devices/ethernet/config-directed.bin"));
    EXPECT_EQ(devtest::ConfigReply(false, false), qvtest::DataFile("devices/ethernet/config-broadcast.bin"));
    EXPECT_EQ(Packet("V4.2 cdoAEXu 01 4"), qvtest::DataFile("devices/ethernet/properties.bin"));
    EXPECT_EQ(Packet(kCallStart), qvtest::DataFile("devices/ethernet/call-start.bin"));
}

TEST_F(CallIDELTest, StartFindsTheUnitMakesItBroadcastReadsItsPropertiesAndSetsClockThenToggles) {
    driver->startc();
    EXPECT_TRUE(socket->open);
    EXPECT_EQ(socket->boundPort, 3520);
    // The toggles sent are the ones the model and the extra letters ask for but the reported
    // "cdoAEXu" lacks: S, b, K and T, each sent twice.
    EXPECT_EQ(Sent(), (Lines{"^^IdX", "^^IdDFFFFFFFF", "^^IdCFFFFFFFFFFFF",  // the unit sent to one PC
                             "^^IdX", "^^Id-V",                              // its addresses once more, properties
                             "^^Id-Z01152230\r",                             // the clock first
                             "^^Id-S", "^^Id-S", "^^Id-b", "^^Id-b", "^^Id-K", "^^Id-K", "^^Id-T", "^^Id-T"}));
    for (const auto& sent : socket->sent) {
        EXPECT_EQ(sent.host, "127.0.0.1");  // the broadcast address of the tests
        EXPECT_EQ(sent.port, 3520);
    }
    // Each toggle goes twice, 10 ms apart.
    EXPECT_EQ(socket->sent[7].tick - socket->sent[6].tick, 10);
    EXPECT_EQ(host.status, (Lines{"Found EL Box", "Found EL Box"}));
    EXPECT_EQ(host.downloadLog,
              (Lines{"Sending ^^IdX to get box IP and broadcast settings [Sub startc]", "Setup Completed True",
                     "Sending ^^IdX [Sub GetProperties]",
                     "Sending ^^Id-V  to get box properties and toggles [Sub GetProperties]",
                     "Sending Id-Z & DateTime [Sub SmartInit]", "Initializing with ^^Id-S [Sub SmartInit]",
                     "Initializing with ^^Id-b [Sub SmartInit]", "Initializing with ^^Id-K [Sub SmartInit]",
                     "Initializing with ^^Id-T [Sub SmartInit]"}));
    // The unit's toggles, ID and destination come from the replies the fake unit sent during the
    // search.
    EXPECT_EQ(driver->UnitToggles(), "cdoAEXu");
    EXPECT_EQ(driver->UnitIDHex(), "0A1B2C");
    EXPECT_EQ(driver->DestinationIP(), "255.255.255.255");
    EXPECT_EQ(driver->DestinationMAC(), "FFFFFFFFFFFF");
    EXPECT_TRUE(boxes.shown().empty());
    // The PC's own broadcasts came back and went nowhere.
    EXPECT_TRUE(events.log.empty());
}

TEST_F(CallIDELTest, InitialisationByModelAndWithoutAnAnsweredProperties) {
    // Each case gives a model and the toggles the unit reports; the expected sends are the clock
    // command, then each missing toggle twice. A unit that already reports every letter needs
    // none.
    struct Case {
        int model;
        std::string unitToggles;
        Lines toggles;
    } cases[] = {
        {model::kWhozzCalling2, "cdoAEXu", {"^^Id-S", "^^Id-T"}},
        {model::kWhozzCalling48, "cdoSAEXubKT", {}},
        {model::kWhozzCallingLite, "", {"^^Id-T"}},
        // No properties came: every letter goes.
        {model::kWhozzCalling48, "<none>", {"^^Id-c", "^^Id-d", "^^Id-o", "^^Id-S", "^^Id-A", "^^Id-E", "^^Id-X",
                                            "^^Id-u", "^^Id-b", "^^Id-K", "^^Id-T"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        auto* fake = new FakeDatagramSocket;
        // Each case uses a new driver and socket; the socket is marked open by hand because startc
        // is not called.
        driver = std::make_unique<CallID_EL>(4, std::unique_ptr<FakeDatagramSocket>(fake));
        fake->open = true;
        devtest::FakeEthernetUnit u(*fake);
        u.directedIP = u.directedMAC = false;
        u.answers = c.unitToggles != "<none>";
        u.properties = "V4.2 " + c.unitToggles + " 01 4";
        driver->SetHardware(c.model);
        driver->SetExtraInit("ubK");
        driver->GetProperties(false);
        fake->sent.clear();
        driver->InitBox();
        Lines expected{"^^Id-Z01152230\r"};
        for (const std::string& t : c.toggles) {
            expected.push_back(t);
            expected.push_back(t);
        }
        EXPECT_EQ(fake->SentBytes(), expected);
    }
}

TEST_F(CallIDELTest, AUnitThatNeverAnswersLeavesTheStickyStatusAndIsHeardLater) {
    unit->answers = false;
    const std::int64_t start = clock.TickMs();
    driver->startc();
    // The search waits at least 3 s for a reply before giving up.
    EXPECT_GE(clock.TickMs() - start, 3000);
    EXPECT_EQ(Sent(), (Lines{"^^IdX"}));
    EXPECT_EQ(host.downloadLog, (Lines{"Sending ^^IdX to get box IP and broadcast settings [Sub startc]",
                                       "Setup Completed False", "Timed out waiting for IdX"}));
    EXPECT_EQ(host.status, (Lines{"Can't Communicate With EL Box: Check EL IP Setting"}));
    // The unit still counts as found, so a record heard later becomes events.
    EXPECT_TRUE(driver->UnitFound());

    Hear(Packet("01 R 0000 G A0 01/15 10:30 PM"));
    EXPECT_EQ(events.log, (Lines{"Ring 1 0", "State 1 1"}));
    // A late reply: found, told to broadcast, but not initialised.
    socket->sent.clear();
    Hear(devtest::ConfigReply(true, false));
    EXPECT_EQ(host.status.back(), "Found EL Box");
    // The late reply makes the driver send only ^^IdDFFFFFFFF: the unit is told to broadcast but
    // not initialised.
    EXPECT_EQ(Sent(), (Lines{"^^IdDFFFFFFFF"}));
}

TEST_F(CallIDELTest, APortInUseIsLoggedAndTheUnitIsNotReached) {
    socket->bindError = "The bound address is already in use";
    unit->answers = false;
    driver->startc();
    ASSERT_EQ(host.errors.size(), 1u);
    // The bind error's text is passed on inside the error naming port 3520.
    EXPECT_NE(host.errors[0].find("UDP port 3520 could not be opened: The bound address is already in use"),
              std::string::npos);
    EXPECT_EQ(host.status, (Lines{"Can't Communicate With EL Box: Check EL IP Setting"}));
}

TEST_F(CallIDELTest, AWholeCallFromDatagrams) {
    Start();
    Hear(Packet("01 R 0000 G A0 01/15 10:30 PM"));
    Hear(Packet(kCallStart));
    clock.Advance(2000);
    Hear(Packet("01 F 0000 G A0 01/15 10:30 PM"));
    clock.Advance(5000);
    Hear(Packet("01 N 0000 G A0 01/15 10:31 PM"));
    Hear(Packet("01 I E 0125 G A3 01/15 10:31 PM 5551234567"));
    // The record's CR LF never reaches the name; the Ethernet ring count
    // starts at 0.
    EXPECT_EQ(events.log, (Lines{"Ring 1 0", "State 1 1", "Received 1 5551234567|CALLER NAME|10:30pm|In",
                                 "State 1 3", "Complete 1 5551234567|CALLER NAME|10:30pm|In|5|-1|  3|",
                                 "State 1 0"}));
}

// A call lasts from the arrival of the datagram that began it to that of
// the one that ended it: handlers that held the pipeline up in between, the
// datagrams waiting meanwhile, do not stretch it.
TEST_F(CallIDELTest, ACallLastsFromTheArrivalOfItsFirstDatagramToThatOfItsLast) {
    Start();
    Hear(Packet("01 R 0000 G A0 01/15 10:30 PM"));
    Hear(Packet(kCallStart));
    clock.Advance(5000);
    // It came 2 s after the ring.
    socket->Deliver(Packet("01 I E 0000 G A1 01/15 10:30 PM 5551234567"), devtest::kUnitAddress,
                    clock.TickMs() - 3000);
    ASSERT_GE(events.log.size(), 2u);
    EXPECT_EQ(events.log.back(), "State 1 0");
    EXPECT_EQ(events.log[events.log.size() - 2], "Complete 1 5551234567|CALLER NAME|10:30pm|In|2|0|  1|");
}

TEST_F(CallIDELTest, NumbersAsEthernetUnitsReportThem) {
    Start();
    Hear(Packet("02 I S 0000 G A1 01/15 10:30 PM 555-1234 SMITH,  JOHN"));
    Hear(Packet("03 I S 0000 G A1 01/15 10:30 PM No-CallerID"));
    Hear(Packet("03 I E 0000 G A1 01/15 10:31 PM No-CallerID"));
    Hear(Packet("04 F 0000 G A0 01/15 10:32 PM"));
    Hear(Packet("04 O S 0000 G A0 01/15 10:32 PM 5550001111"));
    Hear(Packet("04 O E 0000 G A0 01/15 10:33 PM 5550001111"));
    // The comma is dropped from "SMITH,  JOHN"; a call with No-CallerID gives no Received event,
    // only a Complete naming NoCallerID and Unknown.
    EXPECT_EQ(events.log,
              (Lines{"Ring 2 0", "State 2 1", "Received 2 5551234|SMITH  JOHN|10:30pm|In",
                     // No caller ID at all: nothing is reported, the completion comes.
                     "Ring 3 0", "State 3 1", "Complete 3 NoCallerID|Unknown|10:30pm|In|0|0|  1|", "State 3 0",
                     "State 4 4", "Received 4 5550001111|Outgoing Call|10:32pm|Out",
                     "Complete 4 5550001111|Outgoing Call|10:32pm|Out|0|0|   |", "State 4 0"}));
}

// Each record is logged; the box comes once a run, whatever line it names.
TEST_F(CallIDELTest, LinesBeyondTheConfiguredCountAreLoggedAndDropped) {
    Start();
    Hear(Packet("05 I S 0000 G A1 01/15 10:30 PM 5551234567 CALLER NAME"));
    EXPECT_TRUE(events.log.empty());
    EXPECT_TRUE(boxes.shown().empty()) << "shown while the datagram was handled";
    // The box is held while the datagram is handled and is shown only when raised boxes are shown.
    devtest::ShowRaisedBoxes();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].title, "Processing Calls Stopped");
    EXPECT_EQ(boxes.shown()[0].text, devices::LineTooHighText());
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_EQ(host.errors[0], "Error 9: Line Number Too High in Class CallID_EL.Proc_Whozz.\r\n05 I S 0000 G A1 "
                              "01/15 10:30 PM 5551234567 CALLER NAME\r\n" + std::string(35, '-'));
    Hear(Packet("05 R 0000 G A0 01/15 10:31 PM"));
    Hear(Packet("06 R 0000 G A0 01/15 10:31 PM"));
    Hear(Packet("05 R 0000 G A0 01/15 10:32 PM"));
    devtest::ShowRaisedBoxes();
    // Every out-of-range record adds an error, four in all, but the box is not shown again.
    EXPECT_EQ(host.errors.size(), 4u);
    EXPECT_EQ(boxes.shown().size(), 1u);
    // Chained units number from 801: line 1 of this PC.
    Hear(Packet("801 R 0000 G A0 01/15 10:30 PM"));
    EXPECT_EQ(events.log, (Lines{"Ring 1 0", "State 1 1"}));
}

TEST_F(CallIDELTest, OwnCommandsAndEmptyDatagramsNeverReachTheParserOrTheDuplicateTest) {
    Start();
    const std::string ring = Packet("01 R 0000 G A0 01/15 10:30 PM");
    Hear(ring);
    Hear("^^Id-V", "192.168.1.10");
    Hear(Packet("").substr(0, 17));  // the header and one character
    // The command echo and the short datagram are not counted as the datagram last heard, so this
    // ring is still a duplicate of the first one.
    Hear(ring);  // still the one before: a duplicate
    EXPECT_EQ(events.log, (Lines{"Ring 1 0", "State 1 1"}));
    EXPECT_EQ(host.errors, (Lines{"Duplicate Record " + ring}));
    Hear(Packet("02 R 0000 G A0 01/15 10:30 PM"));
    // After a different real datagram, the same ring is taken again.
    Hear(ring);  // after another datagram: taken again
    // The ring on the busy line closed its call and rang anew.
    EXPECT_EQ(events.log, (Lines{"Ring 1 0", "State 1 1", "Ring 2 0", "State 2 1", "State 1 0", "Ring 1 0",
                                 "State 1 1"}));
}

TEST_F(CallIDELTest, DuplicatesAreLoggedOnlyWithHardwareDebugging) {
    Start();
    driver->SetDebugHardware(false);
    const std::string call = Packet(kCallStart);
    Hear(call);
    Hear(call);
    // One call start gives three events; the copy is dropped without an error or a raw-log line.
    EXPECT_EQ(events.log.size(), 3u);
    EXPECT_TRUE(host.errors.empty());
    EXPECT_TRUE(host.rawLog.empty());
}

TEST_F(CallIDELTest, RawDatagramsGoToTheRawLogWithIdAndSourceInHexadecimal) {
    Start();
    Hear(Packet(kCallStart));
    // The raw line holds the sender's address, the unit ID and the source field as hexadecimal,
    // then the record and CR LF.
    EXPECT_EQ(host.rawLog,
              (Lines{"[192.168.1.20] <U>0A1B2C<S>00204A123456$" + kCallStart + "\r\n"}));
}

TEST_F(CallIDELTest, UnitFilterTakesOnlyTheNamedUnitAndStillTheNotices) {
    std::vector<std::string> notices;
    driver->SetPhonebookNotices([&](const std::string& record) { notices.push_back(record); });
    driver->SetFilterUnits(true);
    driver->SetUnitIDNum("unit=0a1b2c ");
    // SetUnitIDNum drops the "unit=" prefix and the trailing space.
    EXPECT_EQ(driver->UnitIDNum(), "0a1b2c");
    Start();
    Hear(Packet("02 R 0000 G A0 01/15 10:30 PM", devtest::kOtherUnitId));
    Hear(devtest::ConfigReply(true, true, devtest::kOtherUnitId));
    EXPECT_TRUE(events.log.empty());
    // The other unit's config reply is dropped too, so nothing is sent in answer.
    EXPECT_TRUE(Sent().empty());
    Hear(Packet("01 R 0000 G A0 01/15 10:30 PM"));
    EXPECT_EQ(events.log, (Lines{"Ring 1 0", "State 1 1"}));
    Hear("/*CLOSEDBX 192.168.1.30*/", "192.168.1.30");
    // The notice carries no unit header and still reaches the phonebook callback.
    EXPECT_EQ(notices, (Lines{"/*CLOSEDBX 192.168.1.30*/"}));
}

// A stranger on the LAN cannot slip calls past the filter by leaving out
// the unit header: only the PCs' notices travel without one.
TEST_F(CallIDELTest, UnitFilterDropsCallRecordsWithoutAUnitHeader) {
    std::vector<std::string> notices;
    driver->SetPhonebookNotices([&](const std::string& record) { notices.push_back(record); });
    driver->SetFilterUnits(true);
    driver->SetUnitIDNum("unit=0a1b2c");
    Start();
    Hear("01 R 0000 G A0 01/15 10:30 PM", "192.168.1.66");
    Hear("$01 I S 0000 G A1 01/15 10:30 PM 5551234567 STRANGER", "192.168.1.66");
    Hear("<S>00204A123456$01 R 0000 G A0 01/15 10:31 PM", "192.168.1.66");
    // None of the three header-less forms gets through while filtering is on.
    EXPECT_TRUE(events.log.empty()) << events.log.front();
    Hear("/*OPENDBXX 192.168.1.30*/", "192.168.1.30");
    EXPECT_EQ(notices, (Lines{"/*OPENDBXX 192.168.1.30*/"}));
    // Without a filter every unit's records are taken, header or not.
    driver->SetFilterUnits(false);
    Hear("01 R 0000 G A0 01/15 10:32 PM", "192.168.1.66");
    EXPECT_EQ(events.log, (Lines{"Ring 1 0", "State 1 1"}));
}

TEST_F(CallIDELTest, DatagramsNoUnitSendsAreDroppedWithADebugLine) {
    Start();
    Hear(Packet(kCallStart + std::string(600, 'X')));
    Hear("<U>" + devtest::kUnitId + "<S>" + devtest::kUnitMac.substr(0, 4));
    std::string cut = devtest::ConfigReply(true, true);
    Hear(cut.substr(0, cut.find("<P>")));
    EXPECT_TRUE(events.log.empty());
    EXPECT_TRUE(Sent().empty());
    // The datagram that is too long and the two with cut-short fields each leave one debug line
    // and nothing else.
    EXPECT_EQ(host.downloadLog,
              (Lines{"Dropped a datagram of " + std::to_string(Packet(kCallStart).size() + 600) +
                         " bytes [Sub ELSocket_DataArrival]",
                     "Dropped a datagram whose <S> field is cut short [Sub ELSocket_DataArrival]",
                     "Dropped a datagram whose <D> field is cut short [Sub ELSocket_DataArrival]"}));
}

TEST_F(CallIDELTest, RecordsWithAQuestionMarkOrAnEarlyVNeverReachTheLines) {
    Start();
    Hear(Packet("01 I S 0000 G A1 01/15 10:30 PM 5551234567 WHO?"));
    Hear(Packet("V4.2 cdoAEXu 01 4"));
    Hear(Packet("01 V 0000"));
    // A record with a question mark, a properties reply and a V record outside a properties
    // request all give no events.
    EXPECT_TRUE(events.log.empty());
}

// The unit goes on reporting calls while it is set up: they are taken,
// and nothing else it says then.
TEST_F(CallIDELTest, NothingIsTakenBeforeTheSearchAndOnlyCallsWhileTheUnitIsInitialised) {
    Hear(Packet(kCallStart));
    // Before the search, records are ignored.
    EXPECT_TRUE(events.log.empty());
    unit->directedIP = unit->directedMAC = false;
    unit->onCommand = [this](const std::string& command) {
        if (command.rfind("^^Id-Z", 0) != 0) return;
        // Records delivered once the clock command is sent, while the unit is still being
        // initialised, still become call events.
        socket->DeliverLater(Packet("01 N 0000"), devtest::kUnitAddress);
        socket->DeliverLater(Packet(kCallStart), devtest::kUnitAddress);
    };
    driver->startc();
    EXPECT_EQ(events.log, (Lines{"Ring 1 0", "State 1 1", "Received 1 5551234567|CALLER NAME|10:30pm|In"}));
}

TEST_F(CallIDELTest, DownloadCollectsTheStoredCallsAndEndsAfterFourQuietSeconds) {
    driver->SetHardware(model::kWhozzCalling2);
    Start();
    unit->stored = {"1 01/14 09:15 I 0 45 0 A1 5551234567                      CALLER NAME",
                    "Totals 2", "2 01/14 11:02 O 0 120 0 A0 5550001111"};
    const std::int64_t start = clock.TickMs();
    driver->Download();
    EXPECT_EQ(Sent(), (Lines{"^^Id-F\r"}));
    // The download ends only after 4 s with no records, and within 300 ms of that.
    EXPECT_GE(clock.TickMs() - start, 4000);
    EXPECT_LT(clock.TickMs() - start, 4300);
    // The "Totals" line is left out; the stored records are joined with CR LF into one call-log
    // text.
    EXPECT_EQ(events.callLogs, (Lines{unit->stored[0] + "\r\n" + unit->stored[2] + "\r\n"}));
    EXPECT_EQ(host.status, (Lines{"Monitoring Calls"}));
    EXPECT_EQ(host.pointerResets, 1);
    EXPECT_FALSE(driver->Downloading());
    // Records are calls again.
    Hear(Packet("01 R 0000 G A0 01/15 10:30 PM"));
    EXPECT_EQ(events.log, (Lines{"Ring 1 0", "State 1 1"}));
}

TEST_F(CallIDELTest, DownloadEndsFourSecondsAfterTheLastRecordHoweverLongItTook) {
    driver->SetHardware(model::kWhozzCalling2);
    Start();
    devtest::TickSchedule schedule;
    const std::int64_t start = clock.TickMs();
    for (int i = 1; i <= 3; ++i)
        schedule.At(start + 3000 * i, [this, i] {
            socket->Deliver(Packet(std::to_string(i) + " 01/14 09:15 I 0 45 0 A1 5551234567"), devtest::kUnitAddress);
        });
    driver->Download();
    EXPECT_GE(clock.TickMs() - start, 13000);
    EXPECT_LT(clock.TickMs() - start, 13300);
    ASSERT_EQ(events.callLogs.size(), 1u);
    EXPECT_EQ(std::count(events.callLogs[0].begin(), events.callLogs[0].end(), '\n'), 3);
}

// A unit that keeps one call sends the same datagram at every read of its
// memory, the read that confirms a download among them: each read takes
// it, while a copy of it within one read (units may send a datagram twice)
// is dropped as a repeat.
TEST_F(CallIDELTest, EveryReadTakesTheUnitsOneCallAndDropsItsCopyWithinARead) {
    driver->SetHardware(model::kWhozzCalling2);
    Start();
    const std::string record = "001 02 12/17 23:59 I E 0005 G A1 4155550103      CLARA OYELOWO";
    unit->stored = {record};
    unit->onCommand = [this, record](const std::string& command) {
        // Each ^^Id-F delivers the record a second time within the read, so each of the two
        // downloads logs one duplicate but still takes the record once.
        if (command == "^^Id-F\r") Hear(Packet(record));
    };
    driver->Download();
    driver->Download();
    EXPECT_EQ(events.callLogs, (Lines{record + "\r\n", record + "\r\n"}));
    EXPECT_EQ(host.errors, (Lines{"Duplicate Record " + Packet(record), "Duplicate Record " + Packet(record)}));
}

TEST_F(CallIDELTest, DownloadByModel) {
    struct Case {
        int model;
        bool asks;
    } cases[] = {{model::kWhozzCalling2, true}, {model::kWhozzCalling48Memory, true},
                 {model::kWhozzCalling48, false}, {model::kWhozzCallingLite, false}};
    for (const Case& c : cases) {
        driver->SetHardware(c.model);
        socket->sent.clear();
        events.callLogs.clear();
        driver->Download();
        // Only models with memory are asked and report a call-log text, which is empty when
        // nothing is stored.
        EXPECT_EQ(Sent(), c.asks ? Lines{"^^Id-F\r"} : Lines{}) << c.model;
        // Nothing stored: an empty text.
        EXPECT_EQ(events.callLogs, c.asks ? Lines{""} : Lines{}) << c.model;
    }
}

TEST_F(CallIDELTest, EraseHandshake) {
    Start();
    driver->ClearMem();
    EXPECT_TRUE(driver->Erasing());
    clock.WaitPumping(10);  // "Erase?"
    clock.WaitPumping(10);  // "OK"
    // Each WaitPumping gives the unit time to answer one step: ^^Id-Y is sent twice, then ^^Id-@
    // after the unit confirms.
    EXPECT_EQ(Sent(), (Lines{"^^Id-Y", "^^Id-Y", "^^Id-@"}));
    EXPECT_EQ(host.status, (Lines{"Erasing Memory - Please Wait 30 seconds", "Monitoring Calls"}));
    EXPECT_EQ(host.pointerResets, 1);
    EXPECT_FALSE(driver->Erasing());
}

// The unit goes on reporting calls while it erases; one that never
// confirms must not cost them.
TEST_F(CallIDELTest, AnEraseNeverConfirmedIsGivenUpAndCallsComeThroughMeanwhile) {
    Start();
    unit->confirmsErase = false;
    driver->ClearMem();
    clock.WaitPumping(10);
    Hear(Packet("01 R 0000 G A0 01/15 10:30 PM"));
    Hear(Packet("01 I S 0000 G A1 01/15 10:30 PM 5551234567 COOK JOHN"));
    EXPECT_EQ(events.log, (Lines{"Ring 1 0", "State 1 1", "Received 1 5551234567|COOK JOHN|10:30pm|In"}));
    EXPECT_TRUE(driver->Erasing());
    events.log.clear();
    // A minute later the next datagram gives up the erase and is still handled as a call.
    clock.Advance(60000);
    Hear(Packet("02 R 0000 G A0 01/15 10:31 PM"));
    EXPECT_FALSE(driver->Erasing());
    EXPECT_EQ(host.status.back(), "Monitoring Calls");
    EXPECT_EQ(events.log, (Lines{"Ring 2 0", "State 2 1"}));
}

TEST_F(CallIDELTest, BlockListArrivesOneDatagramAPartUntilTheDialogStopsListening) {
    Start();
    driver->SetGettingBlocks(true);
    driver->SendUnitCommand("J");
    Hear(Packet("5551234567"));
    Hear(Packet("P"));
    Hear(Packet("O"));
    EXPECT_EQ(Sent(), (Lines{"^^Id-J"}));
    // The single letters are spelled out ("P" as Private, "O" as Out Of Area), one CR LF line per
    // datagram; the list goes to the host anew with each part.
    EXPECT_EQ(host.blockLists.back(), "5551234567\r\nPrivate\r\nOut Of Area\r\n");
    EXPECT_TRUE(events.log.empty());
    // Asked again, the list starts anew, even with the datagram last heard.
    driver->SetGettingBlocks(true);
    Hear(Packet("O"));
    EXPECT_EQ(host.blockLists.back(), "Out Of Area\r\n");
    // After 3 quiet seconds the dialog has stopped listening: the ring is a call again, and no
    // fifth list is sent.
    clock.Advance(3000);
    Hear(Packet("01 R 0000 G A0 01/15 10:30 PM"));
    EXPECT_EQ(events.log, (Lines{"Ring 1 0", "State 1 1"}));
    EXPECT_EQ(host.blockLists.size(), 4u);
}

TEST_F(CallIDELTest, BlockGoesTwiceSixtyMillisecondsApartOnFourAndEightLineUnits) {
    Start();
    driver->Block("3");
    // The line number is padded to two digits, and the command goes twice, 60 ms apart.
    ASSERT_EQ(Sent(), (Lines{"^^Id-W03\r", "^^Id-W03\r"}));
    EXPECT_EQ(socket->sent[1].tick - socket->sent[0].tick, 60);
    socket->sent.clear();
    driver->Block("x");
    driver->SetHardware(model::kWhozzCalling2);
    driver->Block("3");
    // "x" sends nothing, and neither does a block on a Whozz Calling 2.
    EXPECT_TRUE(Sent().empty());
    driver->SendUnitCommand("N5551234567\r");
    EXPECT_EQ(Sent(), (Lines{"^^Id-N5551234567\r"}));
}

TEST_F(CallIDELTest, PropertiesBoxNamesTheUnitItsAddressesAndItsToggles) {
    unit->properties = "V4.2 cdoAEXbKT 01 4";
    driver->SetBoxName("Whozz Calling 4 or 8 ZodirIdiz");
    driver->startc();  // the unit sent to one PC: the addresses are known
    boxes.Clear();
    driver->GetProperties(true);
    devtest::ShowRaisedBoxes();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].title, "Whozz Calling 4 or 8 Ethernet Link");
    // The box lists the unit ID, the addresses, the raw reply and the line count, then one line
    // for each toggle letter the unit reported.
    EXPECT_EQ(boxes.shown()[0].text,
              "EL Unit ID# \t0A1B2C\r\nEL IP Address\t192.168.1.20\r\nPC IP Address\t192.168.1.10\r\n"
              "Destination IP\t255.255.255.255\r\nDestination MAC\tFF-FF-FF-FF-FF-FF\r\n"
              "\r\nV4.2 cdoAEXbKT 01 4\r\n\r\nWatching 4 Lines Starting at Line: 01\r\n\r\n"
              "d Detail information sent.\r\no Outbound and Inbound information sent.\r\n"
              "A Data sent BEFORE and AFTER call.\r\nX Comprehensive format with duration and checksum.\r\n"
              "b Block first ring set to OFF.\r\nK Pass calls until notified.\r\n"
              "T Do not capture DTMF on inbound calls.\r\n");

    // Asked again, the unit gives the same reply: it still opens the box. A
    // Whozz Calling 2 shows no first-ring letter; a short caption gives the
    // unit's own title.
    driver->SetHardware(model::kWhozzCalling2);
    driver->SetBoxName("WC2");
    boxes.Clear();
    driver->GetProperties(true);
    devtest::ShowRaisedBoxes();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].title, "Whozz Calling? Properties");
    EXPECT_NE(boxes.shown()[0].text.find("\r\nV4.2 cdoAEXKT 01 4\r\n"), std::string::npos);
    EXPECT_EQ(boxes.shown()[0].text.find("Block first ring"), std::string::npos);

    // Asked once more alike: a box the user asks for is shown each time,
    // though the boxes strangers' datagrams raise are shown once a kind.
    boxes.Clear();
    driver->GetProperties(true);
    devtest::ShowRaisedBoxes();
    EXPECT_EQ(boxes.shown().size(), 1u);
}

TEST_F(CallIDELTest, PropertiesThatNeverComeEndTheWaitQuietly) {
    Start();
    unit->answers = false;
    const std::int64_t start = clock.TickMs();
    driver->GetProperties(true);
    // The properties wait gives up after at least 2 s and logs a timeout.
    EXPECT_GE(clock.TickMs() - start, 2000);
    EXPECT_EQ(host.downloadLog.back(), "Timeout waiting for V");
    Hear(Packet("V4.2 cdoAEXu 01 4"));
    // The reply arriving after the wait ended opens no box.
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(CallIDELTest, ANinetyByteReplyWhileThePropertiesAreAwaitedGivesTheAddresses) {
    Start();
    unit->answers = false;
    std::string reply = devtest::ConfigReply(true, true);
    // The reply's marker text is changed and the reply cut to 90 bytes; it arrives while
    // properties are awaited and still sets both destination fields.
    reply.replace(reply.find("CALLID"), 6, "NOCALL");
    reply.resize(90, '\0');
    unit->onCommand = [&](const std::string& command) {
        if (command == "^^Id-V") socket->DeliverLater(reply, devtest::kUnitAddress);
    };
    driver->GetProperties(false);
    EXPECT_EQ(driver->DestinationIP(), "192.168.1.10");
    EXPECT_EQ(driver->DestinationMAC(), "001122334455");
}

TEST_F(CallIDELTest, PhonebookNoticesCountOnlyFromTheAddressTheyName) {
    std::vector<std::string> notices;
    driver->SetPhonebookNotices([&](const std::string& record) { notices.push_back(record); });
    Start();
    Hear("/*CLOSEDBX 192.168.1.30*/", "192.168.1.30");
    // A stranger's copy first: the real one that follows still counts.
    Hear("/*OPENDBXX 192.168.1.30*/", "192.168.1.99");
    Hear("/*OPENDBXX 192.168.1.30*/", "192.168.1.30");
    EXPECT_EQ(notices, (Lines{"/*CLOSEDBX 192.168.1.30*/", "/*OPENDBXX 192.168.1.30*/"}));
    // The copy from a sender other than the address in the notice is dropped with one debug line;
    // the real notice after it still counts.
    EXPECT_EQ(host.downloadLog,
              (Lines{"Dropped a phonebook notice from 192.168.1.99 naming another sender [Sub ELSocket_DataArrival]"}));
}

}  // namespace
