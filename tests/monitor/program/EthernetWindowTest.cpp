// The main window with the real Ethernet driver and the program's network
// start (the LAN sharing's): on a socket in memory for the status texts,
// the menus, the unit filter, the calls and the phonebook notices; on a
// real socket inside a private network against the unit simulator for the
// stored calls and the erase at exit.
#include "common/DataFolders.h"
#include "monitor/core/logs/StatusText.h"
#include "monitor/mainwindow/BalloonTips.h"
#include "monitor/mainwindow/CallerListModel.h"
#include "monitor/mainwindow/fMain.h"
#include "monitor/core/settings/AppSettings.h"
#include "monitor/devices/CallID_EL.h"
#include "monitor/program/EthernetDriverSeams.h"
#include "monitor/program/LanWindow.h"
#include "platform/ProfileFile.h"
#include "platform/UserStore.h"
#include "platform/testing/FakeClock.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "tests/monitor/devices/EthernetTestSupport.h"
#include "tests/monitor/mainwindow/fMainTestAccess.h"
#include "tests/support/MonitorSandbox.h"
#include "tests/support/NetLab.h"
#include "tests/support/TestEnv.h"

#include <QAction>
#include <QDir>
#include <QThread>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

using mainwindow::fMain;
using platform::testing::FakeDatagramSocket;

// The status-bar text the window shows while no unit has answered the search; the tests compare
// both the panel and the status holder against it.
const std::string kNoUnit = "Can't Communicate With EL Box: Check EL IP Setting";

// By the test below, the no-unit message stays until the unit is found, so "Found EL Box" first
// releases any message held from an earlier test and the empty text then clears it.
void ResetStatusHolder() {
    modMain::SetStatusText("Found EL Box");
    modMain::SetStatusText("");
}

class EthernetWindow : public ::testing::Test {
protected:
    // Each test starts from the Ethernet settings fixture with no earlier settings, user store or
    // phonebook left behind; the tray is forced available here and handed back (-1) in TearDown.
    void SetUp() override {
        QDir().mkpath(QString::fromStdString(DataFolders::DataPath()));
        std::remove(iniPath_.c_str());
        std::remove(platform::userstore::StorePath(DataFolders::kApplicationTitle).c_str());
        std::remove(DBmodulePath().c_str());
        mainwindow::BalloonTips::SetTrayAvailableForTesting(1);
        qvtest::WriteFile(iniPath_, qvtest::DataFile("mainwindow/Quorvane-ethernet.ini"));
        ResetStatusHolder();
    }
    void TearDown() override {
        // The window goes first because socket_ and unit_ point at the socket it was given, which
        // is valid only while the window lives.
        window_.reset();
        mainwindow::BalloonTips::SetTrayAvailableForTesting(-1);
        ResetStatusHolder();
    }
    static std::string DBmodulePath() { return DataFolders::DataPath() + "/contacts.dat"; }

    // The socket factory runs during the driver's start, so socket_ and unit_ are set only once
    // Form_Load has begun; answers_ is copied then, so a test must set it before calling Load.
    fMain& Load(const std::string& commandLine = "") {
        mainwindow::fMainSeams seams;
        program::InstallEthernetDriver(seams, [this] {
            auto fake = std::make_unique<FakeDatagramSocket>();
            socket_ = fake.get();
            unit_ = std::make_unique<devtest::FakeEthernetUnit>(*socket_);
            // The fake unit answers with neither a directed IP nor a directed MAC.
            unit_->directedIP = unit_->directedMAC = false;
            unit_->answers = answers_;
            return fake;
        });
        // The network start is the LAN sharing's, which starts the unit.
        program::InstallLanSharing(seams, [] { return std::make_unique<FakeDatagramSocket>(); });
        window_ = std::make_unique<fMain>(iniPath_, std::move(seams), commandLine);
        // Form_Load runs the whole start-up, so the fake socket already holds the search and
        // initialisation bytes when Load returns.
        window_->Form_Load();
        return *window_;
    }
    // The tests need the accessors only CallID_EL has, so the driver is cast to it.
    devices::CallID_EL& Driver() { return dynamic_cast<devices::CallID_EL&>(*window_->EthernetDriver()); }
    // The datagram arrives as if sent from sender, by default the fake unit's address.
    void Hear(const std::string& datagram, const std::string& sender = devtest::kUnitAddress) {
        socket_->Deliver(datagram, sender);
    }

    const std::string iniPath_ = DataFolders::DataPath() + "/Quorvane.ini";
    platform::testing::ScriptedMessageBoxes boxes_;
    platform::testing::FakeClock clock_;
    std::unique_ptr<fMain> window_;
    FakeDatagramSocket* socket_ = nullptr;
    std::unique_ptr<devtest::FakeEthernetUnit> unit_;
    // Read by the socket factory; false leaves the fake unit silent to the search.
    bool answers_ = true;
};

TEST_F(EthernetWindow, LoadFindsAndInitialisesTheUnitAndMonitors) {
    fMain& w = Load();
    ASSERT_TRUE(w.EthernetDriver());
    EXPECT_TRUE(w.EthernetDriver()->IsEthernet());
    EXPECT_TRUE(w.Settings().NetClient);
    EXPECT_TRUE(socket_->open);
    const auto sent = socket_->SentBytes();
    ASSERT_FALSE(sent.empty());
    // The start-up begins with the search and ends with the toggle command, as in the real
    // start-up order.
    EXPECT_EQ(sent.front(), "^^IdX");
    EXPECT_EQ(sent.back(), "^^Id-T");
    EXPECT_EQ(w.PanelText(1), " Monitoring Calls");
    // A Whozz Calling 4/8 does not download.
    EXPECT_FALSE(w.MenuItem("&Download Stored Calls")->isEnabled());
    EXPECT_EQ(Driver().ExtraInit(), "ubK");
}

// With no reply to the search, the no-unit message stays through a call; the configuration reply
// is what counts as finding the unit and clears the panel.
TEST_F(EthernetWindow, AUnitThatDoesNotAnswerKeepsItsMessageInTheStatusBarUntilFound) {
    answers_ = false;
    fMain& w = Load();
    EXPECT_EQ(w.PanelText(1), kNoUnit);
    // Calls are still heard and still leave the message standing.
    Hear(devtest::Packet("01 I S 0000 G A1 01/15 10:30 PM 5551234567 CALLER NAME"));
    ASSERT_EQ(w.Controls().Calls->Count(), 1);
    EXPECT_EQ(w.Controls().Calls->Row(0).number, "(555) 123-4567");
    EXPECT_EQ(modMain::GetStatusText(), kNoUnit);
    Hear(devtest::ConfigReply(false, false));
    EXPECT_EQ(w.PanelText(1), "");
}

TEST_F(EthernetWindow, TheWindowsSwitchesReachTheDriver) {
    // The ini switch reaches the driver at load, and turning it off in the window reaches it at
    // once.
    platform::profile::WriteString(iniPath_, "Ports", "IgnoreBlocked", "1");
    fMain& w = Load();
    EXPECT_TRUE(Driver().IgnoreBlocked());
    w.SetIgnoreBlockedCalls(false);
    EXPECT_FALSE(Driver().IgnoreBlocked());
    // A call the unit blocked is passed on again.
    Hear(devtest::Packet("01 I B 0000 G A1 01/15 10:30 PM 5551234567 CALLER NAME"));
    EXPECT_EQ(w.Controls().Calls->Count(), 1);
}

TEST_F(EthernetWindow, TheDownloadMenuFollowsTheModel) {
    // The fixture's model does not download; model 3 enables the menu.
    platform::profile::WriteString(iniPath_, "Ports", "DrolmHardware", "3");
    fMain& w = Load();
    EXPECT_TRUE(w.MenuItem("&Download Stored Calls")->isEnabled());
}

TEST_F(EthernetWindow, TheCommandLineNamesTheOneUnitHeard) {
    // The driver keeps the unit ID from the command line in lower case and then passes on records
    // from that unit only: the default-unit packet is dropped, and only the line-2 record from
    // kOtherUnitId is listed.
    fMain& w = Load("unit=0A1B2D");
    EXPECT_TRUE(Driver().FilterUnits());
    EXPECT_EQ(Driver().UnitIDNum(), "0a1b2d");
    Hear(devtest::Packet("01 I S 0000 G A1 01/15 10:30 PM 5551234567 CALLER NAME"));
    Hear(devtest::Packet("02 I S 0000 G A1 01/15 10:30 PM 4155550123 OTHER", devtest::kOtherUnitId));
    ASSERT_EQ(w.Controls().Calls->Count(), 1);
    EXPECT_EQ(w.Controls().Calls->Row(0).line, "2");
}

// A close or open notice acts only when SharePhonebook is on and the address in the notice matches
// its sender; closing tags the phonebook "INUSE" and opening clears the tag.
TEST_F(EthernetWindow, PhonebookNoticesCloseAndReopenASharedPhonebook) {
    fMain& w = Load();
    ASSERT_TRUE(w.Db().IsOpen());
    const std::string close = "/*CLOSEDBX 192.168.1.30*/", open = "/*OPENDBXX 192.168.1.30*/";
    // This PC keeps its own phonebook: other PCs' maintenance is not its.
    Hear(close, "192.168.1.30");
    EXPECT_TRUE(w.Db().IsOpen());
    mainwindow::fMainTestAccess::Settings(w).SharePhonebook = true;
    Hear(close, "192.168.1.31");  // names another sender
    EXPECT_TRUE(w.Db().IsOpen());
    Hear(close, "192.168.1.30");
    EXPECT_FALSE(w.Db().IsOpen());
    EXPECT_EQ(w.Db().Tag(), "INUSE");
    Hear(open, "192.168.1.30");
    EXPECT_TRUE(w.Db().IsOpen());
    EXPECT_EQ(w.Db().Tag(), "");
}

TEST_F(EthernetWindow, TheBlockCommandGoesToTheUnitAsADatagram) {
    fMain& w = Load();
    // Clearing the start-up traffic leaves only the block command to compare.
    socket_->sent.clear();
    // The block acts on the number held as the list popup's tag, sent as ^^Id-N, the number as
    // shown, then CR.
    mainwindow::fMainTestAccess::ListPopTag(w) = "(555) 123-4567";
    w.mBlock_Click();
    EXPECT_EQ(socket_->SentBytes(), (std::vector<std::string>{"^^Id-N(555) 123-4567\r"}));
}

// ---- on a real network of its own, against the simulated units

// What the driver tells the window, also written down.
class TeeEvents : public devices::DriverEvents {
public:
    void CallComplete(const devices::CallEnd& call) override { target->CallComplete(call); }
    void CallReceived(const devices::CallStart& call) override { target->CallReceived(call); }
    void RingDetected(int line, int rings) override { target->RingDetected(line, rings); }
    void StateChange(int line, devices::CallStateCode state) override { target->StateChange(line, state); }
    void CallLogs(const std::string& logs) override {
        callLogs.push_back(logs);
        target->CallLogs(logs);
    }
    devices::DriverEvents* target = nullptr;
    std::vector<std::string> callLogs;
};

// The simulator stores both records and returns them on download; the window receives them joined
// with CRLF in a single CallLogs event.
const std::string kStored1 = "1 01/14 09:15 I 0 45 0 A1 5551234567                      PETRA LINDQVO";
const std::string kStored2 = "2 01/14 11:02 O 0 120 0 A0 5550001111";

// Outside the lab this starts the simulator on host 1 and reruns this same test on host 0, passing
// the simulator's log path in QV_UNIT_LOG; a skip inside counts as a failure. Inside the lab, the
// second branch runs.
TEST(EthernetWindowOnANetwork, StoredCallsReachTheWindowAndTheUnitIsErasedAtExit) {
    if (!qvtest::NetLab::Inside()) {
        std::string why;
        auto lab = qvtest::NetLab::Make(2, why);
        if (!lab) GTEST_SKIP() << why;
        qvtest::TempDir dir;
        qvtest::WriteFile(dir / "units.txt", "store " + kStored1 + "\nstore " + kStored2 + "\n");
        QProcess& units = lab->Start(1, qvtest::BinFolder() + "/unit-sim",
                                     {"--ethernet", "--model", "3", "--lines", "2", "--unit", "0A1B2C", "--script",
                                      QString::fromStdString(dir / "units.txt"), "--log",
                                      QString::fromStdString(dir / "bytes.log"), "--erase-ms", "200"});
        ASSERT_TRUE(units.waitForReadyRead(5000)) << units.readAllStandardError().toStdString();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QV_UNIT_LOG", QString::fromStdString(dir / "bytes.log"));
        std::string output;
        const int status = lab->RunThisTestInside(0, env, &output);
        EXPECT_EQ(status, 0) << output;
        EXPECT_EQ(output.find("[  SKIPPED ]"), std::string::npos) << output;
        return;
    }
    // Inside the lab: the units broadcast to 255.255.255.255 and so does
    // this PC.
    ::setenv("QUORVANE_BROADCAST", "255.255.255.255", 1);
    QDir().mkpath(QString::fromStdString(DataFolders::DataPath()));
    const std::string ini = DataFolders::DataPath() + "/Quorvane.ini";
    // EraseMemory=1 is what makes the exit send the erase commands checked at the end.
    qvtest::WriteFile(ini, "[Ports]\r\nDrolmHardware=3\r\nHardwareName=Whozz Calling 2 Ethernet\r\nActiveLines=2\r\n"
                           "EraseMemory=1\r\n");
    mainwindow::BalloonTips::SetTrayAvailableForTesting(1);
    TeeEvents tee;
    mainwindow::fMainSeams ethernet;
    program::InstallEthernetDriver(ethernet);
    mainwindow::fMainSeams seams;
    // The window gets the real Ethernet seams, with the driver's events routed through tee, which
    // forwards each one to the window's own handler.
    seams.Listeners = ethernet.Listeners;
    seams.CreateEthernetDriver = [create = ethernet.CreateEthernetDriver, &tee](devices::DriverEvents& events) {
        tee.target = &events;
        return create(tee);
    };
    program::InstallLanSharing(seams);
    auto window = std::make_unique<fMain>(ini, std::move(seams), "");
    window->Form_Load();
    ASSERT_TRUE(window->EthernetDriver());
    EXPECT_EQ(window->PanelText(1), " Monitoring Calls");
    auto& driver = dynamic_cast<devices::CallID_EL&>(*window->EthernetDriver());
    EXPECT_EQ(driver.UnitIDHex(), "0A1B2C");
    EXPECT_EQ(driver.DestinationIP(), "255.255.255.255");

    // The expectation right after the call requires the stored calls to have come through by the
    // time Download returns.
    driver.Download();
    EXPECT_EQ(tee.callLogs, (std::vector<std::string>{kStored1 + "\r\n" + kStored2 + "\r\n"}));

    // The exit removes the driver and, with EraseMemory set, sends the erase sequence to the unit.
    window->ctlExit_Click();
    EXPECT_FALSE(window->EthernetDriver());
    // The simulator is another process: its log may take a moment to show
    // the last command.
    const std::string erase = "^^Id-F\r^^Id-Y^^Id-Y^^Id-@";
    std::string heard = qvtest::SimulatorReceived(std::getenv("QV_UNIT_LOG"));
    // Polls the simulator's log every 50 ms for up to 10 seconds.
    for (int waited = 0; waited < 10000 && heard.find(erase) == std::string::npos; waited += 50) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        heard = qvtest::SimulatorReceived(std::getenv("QV_UNIT_LOG"));
    }
    EXPECT_NE(heard.find(erase), std::string::npos) << heard;
    // With no fixture here, the window and the status holder are reset by hand.
    window.reset();
    ResetStatusHolder();
}

}  // namespace
