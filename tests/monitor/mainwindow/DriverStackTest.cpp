// The main window with the real serial driver on a port in memory and a
// fake clock: what the driver sees of the settings, and calls whose records
// arrive as the unit sends them, across midnight and daylight-saving
// changes and with several lines busy; the erase at exit.
#include "monitor/mainwindow/fMain.h"

#include "PipelineFixture.h"
#include "common/DataFolders.h"
#include "monitor/mainwindow/CallerListModel.h"
#include "monitor/mainwindow/LineStatusGrid.h"
#include "monitor/devices/CallID.h"
#include "platform/Folders.h"
#include "monitor/devices/testing/DeviceTestSupport.h"
#include "tests/support/TestEnv.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <tuple>

namespace mainwindow {
namespace {

using Setting = std::tuple<const char*, const char*, const char*>;  // section, key, value

class DriverStackTest : public testing::PipelineFixture {
protected:
    void Set(const Setting& s) { PipelineFixture::Set(std::get<0>(s), std::get<1>(s), std::get<2>(s)); }

    // before: what the port is like when the window first opens it.
    fMain& Load(const std::function<void(devtest::FakeSerialLink&)>& before = {}) {
        fMainSeams seams;
        seams.CreateSerialLink = [this, before] {
            auto link = std::make_unique<devtest::FakeSerialLink>();
            link->open = false;
            if (before) before(*link);
            port_ = link.get();
            return link;
        };
        window_ = std::make_unique<fMain>(ini_, std::move(seams));
        window_->Form_Load();
        return *window_;
    }
    devices::CallID& Driver() { return dynamic_cast<devices::CallID&>(*window_->SerialDriver()); }

    // What the driver holds of the settings, in one line.
    std::string Seen() {
        const devices::CallID& d = Driver();
        return "model " + std::to_string(d.Hardware()) + ", box " + d.BoxName() + ", lines " +
               std::to_string(d.lines().lineCount()) + ", port " +
               (d.PortOpen() ? std::to_string(port_->openedPort) : std::string("closed")) + ", toggles " +
               d.ExtraInit() + ", ignore blocked " + (d.IgnoreBlocked() ? "on" : "off") + ", raw log " +
               (d.DebugHardware() ? "on" : "off");
    }

    // One record as the unit sends it.
    void Send(const std::string& record) { port_->Receive("$" + record + "\r\n"); }
    std::string DataText(const std::string& name) {
        const std::string path = DataFolders::DataPath() + "/" + name;
        return platform::folders::FileExists(path) ? qvtest::ReadFile(path) : "";
    }

    devtest::FakeSerialLink* port_ = nullptr;
};

// Every setting the serial driver or its parsers read, one at a time, and
// what the driver then holds.
TEST_F(DriverStackTest, EachSettingReachesTheDriver) {
    const std::string base = "model 4, box Whozz Calling 4 or 8, lines 4, port 3, toggles ubK";
    const struct {
        std::vector<Setting> settings;
        std::string seen;
    } table[] = {
        {{}, base + ", ignore blocked off, raw log off"},
        {{{"Ports", "IgnoreBlocked", "1"}}, base + ", ignore blocked on, raw log off"},
        {{{"Debug", "Hardware", "1"}}, base + ", ignore blocked off, raw log on"},
        {{{"Ports", "DrolmToggles", "uk"}}, "model 4, box Whozz Calling 4 or 8, lines 4, port 3, toggles uk, ignore blocked off, raw log off"},
        {{{"Ports", "DrolmHardware", "7"}}, "model 7, box Whozz Calling 4 or 8, lines 4, port 3, toggles ubK, ignore blocked off, raw log off"},
        // Only the 4/8-line units take extra toggles.
        {{{"Ports", "DrolmHardware", "3"}, {"Ports", "HardwareName", "Whozz Calling 2"}},
         "model 3, box Whozz Calling 2, lines 4, port 3, toggles , ignore blocked off, raw log off"},
        {{{"Ports", "DrolmPort", "2"}}, "model 4, box Whozz Calling 4 or 8, lines 4, port 2, toggles ubK, ignore blocked off, raw log off"},
        {{{"Network", "Drolm_Attached", "0"}}, "model 4, box Whozz Calling 4 or 8, lines 4, port closed, toggles ubK, ignore blocked off, raw log off"},
        {{{"Ports", "ActiveLines", "6"}}, "model 4, box Whozz Calling 4 or 8, lines 6, port 3, toggles ubK, ignore blocked off, raw log off"},
        {{{"Ports", "ActiveLines", "5s"}}, "model 4, box Whozz Calling 4 or 8, lines 5, port 3, toggles ubK, ignore blocked off, raw log off"},
        {{{"Ports", "ActiveLines", "999999999"}}, base + ", ignore blocked off, raw log off"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.seen);
        window_.reset();
        WriteSettings();
        for (const Setting& s : row.settings) Set(s);
        Load();
        EXPECT_EQ(Seen(), row.seen);
    }
}

// The settings dialog changes the switches on the running driver, and a
// driver made again (the unit kind changed back) copies them too.
TEST_F(DriverStackTest, SwitchesFollowTheirSettingsWhileTheDriverRuns) {
    fMain& w = Load();
    w.SetIgnoreBlockedCalls(true);
    w.SetDebugHardware(true);
    EXPECT_TRUE(Driver().IgnoreBlocked());
    EXPECT_TRUE(Driver().DebugHardware());
    w.ClassReStart();
    EXPECT_TRUE(Driver().IgnoreBlocked());
    EXPECT_TRUE(Driver().DebugHardware());

    // A call the unit blocked itself is neither listed nor logged; every
    // record goes to the raw-data log.
    clock_.Set(2026, 3, 14, 10, 0, 0);
    Send("02 R S 0000 G A1 03/14 10:00 AM");
    Send("02 I B 0000 G A1 03/14 10:00 AM 3125550199 SPAM CALLER");
    Send("02 I E 0125 G A1 03/14 10:00 AM 3125550199");
    EXPECT_EQ(w.Controls().Calls->Count(), 0);
    EXPECT_EQ(DataText("CallLogs.txt"), "");
    EXPECT_EQ(w.Lines().LineState[2], devices::kStateIdle);
    EXPECT_EQ(DataText("LogRawData.txt"),
              "10:00:00:000  02 R S 0000 G A1 03/14 10:00 AM\r\n"
              "10:00:00:000  02 I B 0000 G A1 03/14 10:00 AM 3125550199 SPAM CALLER\r\n"
              "10:00:00:000  02 I E 0125 G A1 03/14 10:00 AM 3125550199\r\n");

    const std::string rawLog = DataText("LogRawData.txt");
    w.SetIgnoreBlockedCalls(false);
    w.SetDebugHardware(false);
    Send("02 I B 0000 G A1 03/14 10:00 AM 3125550199 SPAM CALLER");
    EXPECT_EQ(w.Controls().Calls->Count(), 1);
    EXPECT_EQ(DataText("LogRawData.txt"), rawLog);
}

// Started with nothing at the port's name (the unit not plugged in yet):
// the first panel says so, and the unit is taken when it is there.
TEST_F(DriverStackTest, AUnitPluggedInAfterTheStartIsSaidToBeAwayAndTakenWhenItComes) {
    fMain& w = Load([](devtest::FakeSerialLink& link) {
        link.openResults = {devices::SerialOpenError::InvalidPort};
        link.device.clear();
    });
    EXPECT_FALSE(w.SerialDriver()->PortOpen());
    EXPECT_EQ(w.PanelText(1), devices::CallID::kUnitLost);

    port_->device = "the unit";
    for (int i = 0; i < 100 && !w.SerialDriver()->PortOpen(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
    EXPECT_TRUE(w.SerialDriver()->PortOpen());
    EXPECT_NE(port_->written.find('V'), std::string::npos) << "the unit is set up: " << port_->written;
    EXPECT_EQ(w.PanelText(1), " Monitoring Calls");
}

// The unit erases its memory at exit: the exit waits, within its bound, for
// a unit that is still erasing, and not for one that went away meanwhile.
TEST_F(DriverStackTest, TheExitWaitsForAnErasingUnitOnlyWhileItIsThere) {
    const struct {
        const char* unit;
        bool goesAway;
        std::int64_t waitedMs;
    } table[] = {
        {"stays silent", false, 40000},
        {"goes away", true, 0},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.unit);
        window_.reset();
        WriteSettings();
        Set({"Ports", "DrolmHardware", "7"});
        Set({"Ports", "EraseMemory", "1"});
        fMain& w = Load();
        ASSERT_TRUE(w.SerialDriver()->PortOpen());
        std::string erase;
        port_->device.clear();  // nothing comes back at the port's name
        port_->responder = [&erase, &row](devtest::FakeSerialLink& link, char c) {
            erase += c;
            if (row.goesAway && erase == "YY")
                QTimer::singleShot(0, [&link] { link.Lose("Input/output error"); });
        };
        const std::int64_t before = clock_.TickMs();
        w.ctlExit_Click();
        EXPECT_EQ(erase, "YY");
        EXPECT_GE(clock_.TickMs() - before, row.waitedMs);
        EXPECT_LT(clock_.TickMs() - before, row.waitedMs + 1000);
        EXPECT_FALSE(w.SerialDriver());
    }
}

// Line 2's outgoing call stays open while line 1 picks up and hangs up
// without dialing: line 1 goes idle at once, and the busy period is the
// five seconds both lines were off hook, not the whole outgoing call.
TEST_F(DriverStackTest, TwoLinesWithAnOutboundCallOpen) {
    Set({"Ports", "ActiveLines", "2"});
    fMain& w = Load();
    clock_.Set(2026, 3, 14, 10, 0, 0);
    Send("02 F 0000 G A0 03/14 10:00 AM");
    Send("02 O S 0000 G A0 03/14 10:00 AM 5551234567");
    clock_.Advance(10000);
    Send("01 F 0000 G A0 03/14 10:00 AM");
    EXPECT_TRUE(w.Lines().AllLinesBusy);
    clock_.Advance(5000);
    Send("01 N 0000 G A0 03/14 10:00 AM");
    EXPECT_EQ(w.Lines().LineState[1], devices::kStateIdle);
    EXPECT_FALSE(w.Lines().AllLinesBusy);
    Send("02 N 0000 G A0 03/14 10:01 AM");
    EXPECT_EQ(w.Lines().LineState[2], devices::kStateOutbound);
    clock_.Advance(50000);
    Send("02 O E 0000 G A0 03/14 10:01 AM 5551234567");
    EXPECT_EQ(w.Lines().LineState[2], devices::kStateIdle);
    EXPECT_EQ(DataText("BusyLines.log"), "03/14/2026,10:00am,10:00am,5,2\r\n");
    EXPECT_EQ(DataText("CallLogs.txt"),
              "03/14/2026 10:00am     (555) 123-4567 Outgoing Call                            2   Out   01:05         \r\n");
}

// A unit whose clock gives a time the window cannot read: the window gives
// the call the time it came at, and the call keeps it to its end, in its
// row and its log line, however many minutes later it ends.
TEST_F(DriverStackTest, ACallTheUnitGaveNoReadableTimeEndsWithTheTimeItsStartWasGiven) {
    fMain& w = Load();
    clock_.Set(2026, 3, 14, 22, 32, 10);
    Send("02 R S 0000 G A1 03/14 00:00 AM");
    Send("02 I S 0000 G A1 03/14 00:00 AM 5551234567 CALLER NAME");
    Send("02 F S 0000 G A1 03/14 00:00 AM");
    clock_.Advance(8 * 60000);
    Send("02 N E 0000 G A1 03/14 00:00 AM");
    Send("02 I E 0125 G A1 03/14 00:00 AM 5551234567");
    ASSERT_EQ(w.Controls().Calls->Count(), 1);
    const CallerRow& row = w.Controls().Calls->Row(0);
    EXPECT_EQ(row.dateTime, "03/14   10:32pm");
    EXPECT_EQ(row.duration, "08:00");
    EXPECT_EQ(DataText("CallLogs.txt"),
              "03/14/2026 10:32pm     (555) 123-4567 Caller Name                              2   In    08:00 Yes   1 \r\n");
}

// A call and a busy period (one line: every call is one) across midnight
// and across both daylight-saving changes: the lengths are true, the
// texts are the local times, the line is dated the day the call began and
// the busy period the day it ended.
TEST_F(DriverStackTest, CallAndBusyPeriodAcrossMidnightAndDaylightSaving) {
    Set({"Ports", "ActiveLines", "1"});
    const struct {
        std::string zone;
        platform::LocalDateTime start;
        std::string unitTime;  // as the unit prints it
        std::string logLine;
        std::string busy;
    } table[] = {
        {"", {2026, 3, 14, 23, 59, 30}, "11:59 PM",
         "03/14/2026 11:59pm     (555) 123-4567 Caller Name                              1   In    01:05 Yes   3 \r\n",
         "03/15/2026,11:59pm,12:00am,65,1\r\n"},
        {"America/New_York", {2026, 3, 8, 1, 59, 30}, "01:59 AM",
         "03/08/2026 01:59am     (555) 123-4567 Caller Name                              1   In    01:05 Yes   3 \r\n",
         "03/08/2026,01:59am,03:00am,65,1\r\n"},
        // 01:59:30 comes twice that night: this is the first (daylight) one.
        {"America/New_York", {2026, 11, 1, 1, 59, 30}, "01:59 AM",
         "11/01/2026 01:59am     (555) 123-4567 Caller Name                              1   In    01:05 Yes   3 \r\n",
         "11/01/2026,01:59am,01:00am,65,1\r\n"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.logLine);
        window_.reset();
        std::remove((DataFolders::DataPath() + "/CallLogs.txt").c_str());
        std::remove((DataFolders::DataPath() + "/BusyLines.log").c_str());
        clock_.SetTimeZone("");
        fMain& w = Load();
        clock_.SetTimeZone(row.zone);
        clock_.Set(row.start);
        const std::string date = "03/14";
        Send("01 R S 0000 G A1 " + date + " " + row.unitTime);
        Send("01 I S 0000 G A1 " + date + " " + row.unitTime + " 5551234567 CALLER NAME");
        Send("01 F S 0000 G A1 " + date + " " + row.unitTime);
        clock_.Advance(65000);
        w.Timer1_Timer();
        EXPECT_EQ(w.Controls().grid1->Cell(0, 3), "1:05");
        Send("01 N E 0000 G A1 " + date + " " + row.unitTime);
        Send("01 I E 0125 G A3 " + date + " " + row.unitTime + " 5551234567");
        EXPECT_EQ(DataText("CallLogs.txt"), row.logLine);
        EXPECT_EQ(DataText("BusyLines.log"), row.busy);
    }
}

}  // namespace
}  // namespace mainwindow
