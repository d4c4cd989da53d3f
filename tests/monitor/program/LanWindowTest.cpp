// The main window with the real LAN parts, on a network in memory where the
// test plays the other PC: a client shows the server's calls through its
// own pipeline (line filter, pop-up, completion, line states), switches to
// the server's phonebook and call log in its mount and follows the
// phonebook notices; a server forwards its unit's calls with the
// separator blanked, answers a HELLO, sends the phonebook notices and says
// goodbye at its unload; a PC with an Ethernet unit starts its unit and
// sends its notices through the unit.
#include "monitor/core/calls/CallLogLine.h"
#include "monitor/mainwindow/CallerListModel.h"
#include "monitor/mainwindow/LineStatusGrid.h"
#include "monitor/core/settings/AppSettings.h"
#include "monitor/core/startup/RunPaths.h"
#include "monitor/mainwindow/LcdView.h"
#include "monitor/notify/alerts/window/AlertParts.h"
#include "monitor/notify/popup/frmMessenger.h"
#include "monitor/notify/settings/window/Config.h"
#include "monitor/program/LanWindow.h"
#include "platform/LocalAddress.h"
#include "platform/PortMap.h"
#include "platform/UserStore.h"
#include "platform/testing/FakeAudio.h"
#include "platform/testing/TableProbe.h"
#include "tests/monitor/mainwindow/FakeUnitDriver.h"
#include "tests/monitor/mainwindow/PipelineFixture.h"
#include "tests/monitor/devices/lan/FakeLan.h"
#include "tests/monitor/mainwindow/fMainTestAccess.h"
#include "tests/support/MonitorSandbox.h"
#include "tools/demo/DemoPhonebook.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

using lantest::FakeLan;
using mainwindow::CallerPopup;
using mainwindow::fMain;

const std::string kServerIP = "192.168.1.1";
const std::string kClientIP = "192.168.1.10";

class LanWindowTest : public mainwindow::testing::PipelineFixture {
protected:
    void SetUp() override {
        PipelineFixture::SetUp();
        clock_.Set(2026, 3, 14, 22, 32, 10);
    }
    void TearDown() override {
        for (notify::frmMessenger* popup : notify::frmMessenger::Open()) popup->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PipelineFixture::TearDown();
        platform::SetLocalIPv4AddressForTesting(std::nullopt);
        modMain::SetCallLogPath("");
    }

    // With realAlerts, the window's own alerts: the LCD view, the real
    // pop-up windows, speech and sound on fakes.
    fMain& Load(const std::string& address, bool realAlerts = false) {
        mainwindow::fMainSeams seams;
        seams.CreateSerialDriver = [this](devices::DriverEvents&) {
            return std::make_unique<mainwindow::testing::FakeUnitDriver>(driver_, false);
        };
        seams.CreateEthernetDriver = [this](devices::DriverEvents&) {
            return std::make_unique<mainwindow::testing::FakeUnitDriver>(driver_, true);
        };
        seams.Listeners.push_back([this](fMain& w) {
            QObject::connect(&w, &fMain::CallerPopupRequested, &w,
                             [this](const CallerPopup& p) { popups_.push_back(p); });
        });
        seams.ReloadHistory = [this](fMain&) { ++reloads_; };
        if (realAlerts) notify::InstallAlertSeams(seams);
        program::InstallLanSharing(seams, bus_.PC(address));
        platform::SetLocalIPv4AddressForTesting(address);
        window_ = std::make_unique<fMain>(ini_, std::move(seams));
        window_->Form_Load();
        FakeLan::Pump();
        return *window_;
    }
    // The other PC, the server (or one that says it is), speaks to the
    // clients' port.
    void FromServer(const std::string& text, const std::string& from = kServerIP) {
        bus_.Send(from, text, platform::BroadcastAddress(), lan::kServerPort);
        FakeLan::Pump();
    }
    // The other PC, a client, speaks to the server's port.
    void FromClient(const std::string& text) {
        bus_.Send(kClientIP, text, platform::BroadcastAddress(), lan::kClientPort);
        FakeLan::Pump();
    }
    static void AddContact(const std::string& path, const demo::Fields& fields) {
        std::string error;
        ASSERT_TRUE(demo::AddContact(path, fields, error)) << error;
    }
    // A row's duration, answer and rings as the list shows them.
    std::string RowEnd(int row) const {
        const mainwindow::CallerRow ended = window_->Controls().Calls->Row(row);
        return ended.duration + "|" + ended.answered + "|" + ended.ring;
    }
    std::string OwnCallLog() const {
        const std::string path = DataFolders::DataPath() + "/CallLogs.txt";
        return std::filesystem::exists(path) ? qvtest::ReadFile(path) : "";
    }

    FakeLan bus_;
    platform::testing::FakeSoundPlayer sound_;
    platform::testing::FakeSpeechEngine speech_;
    mainwindow::testing::DriverLog driver_;
    std::vector<CallerPopup> popups_;
    int reloads_ = 0;
};

TEST_F(LanWindowTest, AClientShowsTheServersCallThroughItsOwnPipeline) {
    Set("Network", "Drolm_Attached", "0");
    Set("Network", "NetClient", "1");
    fMain& w = Load(kClientIP);
    EXPECT_EQ(w.PanelText(1), "Waiting For Server:");
    ASSERT_EQ(bus_.Of("HELLOXXX").size(), 1u);
    FromServer("/*SERVERXX 192.168.1.1*/\\\\OFFICE\\Quorvane Verasco\\contacts.dat");
    EXPECT_EQ(w.PanelText(1), " Network Client: Connected");
    EXPECT_EQ(bus_.Of("ROGERXXX").at(0).to, kServerIP);

    FromServer("/*LINSTATE 192.168.1.1*/2|1");
    EXPECT_EQ(w.PanelText(3), "Ring");
    FromServer("/*RECEIVED 192.168.1.1*/2|5551234567|Petra Lindqvo|10:32pm|9 Far Rd\r\nElsewhere|In");
    ASSERT_EQ(w.Controls().Calls->Count(), 1);
    const mainwindow::CallerRow row = w.Controls().Calls->Row(0);
    EXPECT_EQ(row.line, "2");
    EXPECT_EQ(row.number, "(555) 123-4567");
    EXPECT_EQ(row.dateTime, "03/14   10:32pm");
    EXPECT_EQ(row.type, "In");
    EXPECT_FALSE(w.Controls().grid1->isRowHidden(1));
    // This client looks callers up in its own phonebook, where the server's
    // address belongs to nobody.
    ASSERT_EQ(popups_.size(), 1u);
    EXPECT_EQ(popups_[0].line, "2");
    EXPECT_EQ(popups_[0].address, "");
    FromServer("/*LINSTATE 192.168.1.1*/2|3");
    EXPECT_EQ(w.PanelText(3), "In Use");
    // The server completes its call before the line goes idle.
    FromServer("/*COMPLETE 192.168.1.1*/2|5551234567|Petra Lindqvo|10:32pm|In|65|-1|  1");
    FromServer("/*LINSTATE 192.168.1.1*/2|0");
    EXPECT_EQ(RowEnd(0), "01:05|Yes|  1");
    EXPECT_EQ(w.PanelText(3), "Idle");
    // Its own call log, as it shares none: once.
    EXPECT_EQ(qvtest::CrLfLines(OwnCallLog()).size(), 1u);
    EXPECT_NE(OwnCallLog().find("(555) 123-4567"), std::string::npos);
    // No driver was asked to block a LAN call, and nothing went back.
    for (const std::string& call : driver_.calls) EXPECT_NE(call.rfind("Block", 0), 0u) << call;
    EXPECT_TRUE(bus_.Of("RECEIVED").size() == 1u && bus_.Of("COMPLETE").size() == 1u);
}

// A server ended and started again during a call knows nothing of it: it
// reports the line idle when the call is over, and no completion. The
// client completes the call's row and logs it once, lasting from the
// answer to the line's idle, as the server would have.
TEST_F(LanWindowTest, AClientCompletesACallItsServerReportsIdleWithoutCompletingIt) {
    Set("Network", "NetClient", "1");
    fMain& w = Load(kClientIP);
    FromServer("/*SERVERXX 192.168.1.1*/\\\\OFFICE\\Quorvane Verasco\\contacts.dat");
    FromServer("/*LINSTATE 192.168.1.1*/2|1");
    FromServer("/*RECEIVED 192.168.1.1*/2|5551234567|Petra Lindqvo|10:32pm||In");
    FromServer("/*LINSTATE 192.168.1.1*/2|3");
    clock_.Advance(20000);
    FromServer("/*SERVERXX 192.168.1.1*/\\\\OFFICE\\Quorvane Verasco\\contacts.dat");
    EXPECT_EQ(w.Controls().Calls->Row(0).duration, " ") << "the server started again: the call goes on";
    clock_.Advance(45000);
    FromServer("/*LINSTATE 192.168.1.1*/2|0");
    FromServer("/*LINSTATE 192.168.1.1*/2|0");
    EXPECT_EQ(RowEnd(0), "01:05|Yes|  1");
    EXPECT_EQ(w.PanelText(3), "Idle");
    const calls::CallLogLine logged{"03/14/2026", "10:32pm", "(555) 123-4567", "Petra Lindqvo", 2, "In", "01:05",
                                    true, "  1", ""};
    EXPECT_EQ(OwnCallLog(), logged.Text() + "\r\n");
}

TEST_F(LanWindowTest, AClientsLineFilterHoldsForLanCalls) {
    Set("Network", "NetClient", "1");
    Set("Network", "FilterLine", "2");
    fMain& w = Load(kClientIP);
    FromServer("/*LINSTATE 192.168.1.1*/1|1");
    FromServer("/*RECEIVED 192.168.1.1*/1|5551234567|Petra Lindqvo|10:32pm||In");
    FromServer("/*COMPLETE 192.168.1.1*/1|5551234567|Petra Lindqvo|10:32pm|In|65|-1|  1");
    EXPECT_EQ(w.Controls().Calls->Count(), 0);
    EXPECT_EQ(w.PanelText(2), "Idle");
    EXPECT_TRUE(popups_.empty());
    FromServer("/*RECEIVED 192.168.1.1*/2|5551234567|Petra Lindqvo|10:32pm||In");
    EXPECT_EQ(w.Controls().Calls->Count(), 1);
}

class SharingClient : public LanWindowTest {
protected:
    void SetUp() override {
        LanWindowTest::SetUp();
        std::filesystem::create_directories(mount_.path());
        std::filesystem::create_directories(chosen_.path());
        AddContact(mount_ / "contacts.dat", {{"First", "Petra"}, {"Last", "Lindqvo"}, {"Phone1", "5551234567"}});
        AddContact(chosen_ / "contacts.dat", {{"First", "Old"}, {"Last", "Folder"}, {"Phone1", "5550000000"}});
        qvtest::WriteFile(mount_ / "CallLogs.txt", "");
        Set("Network", "Drolm_Attached", "0");
        Set("Network", "NetClient", "1");
        Set("Network", "SharePhonebook", "1");
        Set("Network", "ShareLogs", "1");
        Set("Network", "ShareMount", mount_.path());
        // The folder the settings dialog chose before: the server's
        // announcement moves the client to the server's own phonebook.
        platform::userstore::Write(DataFolders::kApplicationTitle, "Options", "RemotePhoneBook", chosen_.path());
    }
    qvtest::TempDir mount_, chosen_;
};

TEST_F(SharingClient, TheServersPhonebookAndCallLogAreOpenedInTheMount) {
    fMain& w = Load(kClientIP);
    EXPECT_EQ(w.Db().Path(), chosen_ / "contacts.dat");
    ASSERT_EQ(bus_.Of("HELLOSPB").size(), 1u);
    FromServer("/*SERVERXX 192.168.1.1*/\\\\OFFICE\\Quorvane Verasco\\contacts.dat");
    EXPECT_TRUE(w.Db().IsOpen());
    EXPECT_EQ(w.Db().Path(), mount_ / "contacts.dat");
    EXPECT_EQ(w.Files().PhonebookPath, mount_ / "contacts.dat");
    EXPECT_EQ(w.Files().CallLogPath, mount_ / "CallLogs.txt");
    EXPECT_EQ(modMain::CallLogPath(), mount_ / "CallLogs.txt");
    EXPECT_EQ(reloads_, 1);
    EXPECT_EQ(w.PanelText(1), " Network Client: Connected");

    // The server named the caller and found the address; this client keeps
    // both and shows the address in the pop-up.
    FromServer("/*RECEIVED 192.168.1.1*/2|5551234567|Petra Lindqvo|10:32pm|1 Elm St\r\nSpringfield IL|In");
    ASSERT_EQ(popups_.size(), 1u);
    EXPECT_EQ(popups_[0].name, "Petra Lindqvo");
    EXPECT_EQ(popups_[0].address, "1 Elm St\r\nSpringfield IL");
    EXPECT_EQ(w.Controls().Calls->Row(0).name, "Petra Lindqvo");
    FromServer("/*COMPLETE 192.168.1.1*/2|5551234567|Petra Lindqvo|10:32pm|In|65|-1|  1");
    EXPECT_EQ(w.Controls().Calls->Row(0).duration, "01:05");
    // The server writes the shared log; this client writes no line anywhere.
    EXPECT_EQ(qvtest::ReadFile(mount_ / "CallLogs.txt"), "");
    EXPECT_EQ(OwnCallLog(), "");
}

// A server that says goodbye during its calls completes and logs none of
// them. Every client sharing its log heard them: each call lands in the
// shared log once, written by the first client to lock the log.
TEST_F(SharingClient, TheCallsOfAServerThatLeavesAreLoggedOnceInItsSharedLog) {
    fMain& w = Load(kClientIP);
    FromServer("/*SERVERXX 192.168.1.1*/\\\\OFFICE\\Quorvane Verasco\\contacts.dat");
    FromServer("/*LINSTATE 192.168.1.1*/2|1");
    FromServer("/*RECEIVED 192.168.1.1*/2|5551234567|Petra Lindqvo|10:32pm||In");
    FromServer("/*LINSTATE 192.168.1.1*/2|3");
    FromServer("/*LINSTATE 192.168.1.1*/3|1");
    FromServer("/*RECEIVED 192.168.1.1*/3|5559876543|Kim Bo|10:32pm||In");
    clock_.Advance(65000);
    // Another client was first with the call on line 2 (its clock a second
    // apart); nobody was with the one on line 3.
    const calls::CallLogLine theirs{"03/14/2026", "10:32pm", "(555) 123-4567", "Petra Lindqvo", 2, "In", "01:04",
                                    true, "  1", ""};
    const std::string first = theirs.Text() + "\r\n";
    qvtest::WriteFile(mount_ / "CallLogs.txt", first);
    FromServer("/*GOODBYEX 192.168.1.1*/");
    EXPECT_EQ(w.PanelText(1), " Network Client: Offline");
    EXPECT_EQ(RowEnd(0), "01:05|Yes|  1");
    EXPECT_EQ(RowEnd(1), "01:05|   |  1");
    const std::vector<std::string> logged = qvtest::CrLfLines(qvtest::ReadFile(mount_ / "CallLogs.txt"));
    ASSERT_EQ(logged.size(), 2u) << qvtest::ReadFile(mount_ / "CallLogs.txt");
    EXPECT_EQ(logged[0], first);
    EXPECT_NE(logged[1].find("(555) 987-6543 Kim Bo"), std::string::npos) << logged[1];
    EXPECT_EQ(OwnCallLog(), "");
}

TEST_F(SharingClient, PhonebookMaintenanceClosesAndReopensTheServersPhonebook) {
    fMain& w = Load(kClientIP);
    FromServer("/*SERVERXX 192.168.1.1*/\\\\OFFICE\\Quorvane Verasco\\contacts.dat");
    FromServer("/*CLOSEDBX 192.168.1.1*/");
    EXPECT_FALSE(w.Db().IsOpen());
    EXPECT_EQ(w.Db().Tag(), "INUSE");
    FromServer("/*OPENDBXX 192.168.1.1*/");
    EXPECT_TRUE(w.Db().IsOpen());
    EXPECT_EQ(w.Db().Path(), mount_ / "contacts.dat");
    EXPECT_EQ(w.Db().Tag(), "");
}

TEST_F(SharingClient, APathOutsideTheMountLeavesTheChosenFilesAndEndsSharing) {
    fMain& w = Load(kClientIP);
    FromServer("/*SERVERXX 192.168.1.1*/\\\\OFFICE\\Quorvane Verasco\\..\\..\\contacts.dat");
    EXPECT_EQ(w.Db().Path(), chosen_ / "contacts.dat");
    EXPECT_FALSE(w.Settings().SharePhonebook);
    EXPECT_FALSE(w.Settings().ShareLogs);
    EXPECT_EQ(reloads_, 0);
    EXPECT_TRUE(qvtest::FileHolds(DataFolders::DataPath() + "/ErrorLog.txt", "is not used"));
    // Connected to the server all the same; its calls are looked up here now.
    EXPECT_EQ(w.PanelText(1), " Network Client: Connected");
}

// The server's call as a stranger forged it, with ESC sequences, a CR LF
// that would make a second row and other control bytes in the name, the
// number and the address: every view of the call shows blanks there, as
// the call log does.
TEST_F(SharingClient, ControlBytesInACallShowAsBlanksInEveryView) {
    fMain& w = Load(kClientIP, true);
    FromServer("/*SERVERXX 192.168.1.1*/\\\\OFFICE\\Quorvane Verasco\\contacts.dat");
    FromServer("/*RECEIVED 192.168.1.1*/2|5551234567\r\n\x1b|\x1b[31mPETRA\r\nFORGED ROW\x07|10:32pm|"
               "1 Elm St\x1b[5m\r\nSpringfield IL|In");
    const std::string name = "[31mpetra  Forged Row", number = "(555) 123-4567";
    ASSERT_EQ(w.Controls().Calls->Count(), 1);
    EXPECT_EQ(w.Controls().Calls->Row(0).name, name);
    EXPECT_EQ(w.Controls().Calls->Row(0).number, number);
    EXPECT_EQ(w.Controls().grid1->Cell(1, 1), name);
    EXPECT_EQ(w.Controls().pLCD->NameText(), name.substr(0, 20));
    EXPECT_EQ(w.Controls().pLCD->NumberText(), number);
    EXPECT_EQ(w.Controls().Tray->BalloonText(), name + "\r\n" + number + "\r\nLine 2");
    const std::vector<notify::frmMessenger*> popups = notify::frmMessenger::Open();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]->lName->text().toStdString(),
              "\r\n" + name + "\r\n" + number + "\r\n1 Elm St [5m\r\nSpringfield IL");
    FromServer("/*COMPLETE 192.168.1.1*/2|5551234567\r\n\x1b|\x1b[31mPETRA\r\nFORGED ROW\x07|10:32pm|In|65|-1|\x1b"
               "1");
    EXPECT_EQ(w.Controls().Calls->Row(0).duration, "01:05") << "the completion found the call's row";
    EXPECT_EQ(w.Controls().Calls->Row(0).ring, "  1");
}

// A damaged shared phonebook, and OPENDBXX from anyone, again and again:
// one box says the phonebook cannot be opened; nobody is asked whether to
// make the server's phonebook anew (or end the program) because of a
// datagram, and the repeats go to the error log.
TEST_F(SharingClient, ReopeningADamagedSharedPhonebookForTheNetworkAsksNothingAndShowsOneBox) {
    fMain& w = Load(kClientIP);
    FromServer("/*SERVERXX 192.168.1.1*/\\\\OFFICE\\Quorvane Verasco\\contacts.dat");
    FromServer("/*CLOSEDBX 192.168.1.1*/");
    const std::string damaged(4096, 'x');
    qvtest::WriteFile(mount_ / "contacts.dat", damaged);
    boxes_.Clear();
    for (int i = 0; i < 10; ++i) FromServer("/*OPENDBXX 192.168.1.77*/", "192.168.1.77");
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown()[0].buttons, platform::Buttons::AbortRetryIgnore);
    EXPECT_EQ(boxes_.shown()[0].text.rfind("Error: 321\r\n", 0), 0u) << boxes_.shown()[0].text;
    EXPECT_FALSE(mainwindow::fMainTestAccess::ForceExit(w));
    EXPECT_FALSE(w.Db().IsOpen());
    EXPECT_EQ(qvtest::ReadFile(mount_ / "contacts.dat"), damaged);
    EXPECT_FALSE(std::filesystem::exists(mount_ / "contacts.bak"));
    EXPECT_TRUE(qvtest::FileHolds(
        DataFolders::DataPath() + "/ErrorLog.txt",
        "a box raised again by a LAN message from 192.168.1.77 is not shown: Error: Error: 321"));
}

TEST_F(LanWindowTest, AServerForwardsItsUnitsCallsAnswersClientsAndSaysGoodbye) {
    Set("Network", "NetServer", "1");
    Set("Network", "SharedAs", "\\\\OFFICE\\Quorvane Verasco");
    AddContact(DataFolders::DataPath() + "/contacts.dat", {{"First", "Petra"},
                                                           {"Last", "Lindqvo | Sons"},
                                                           {"Phone1", "5551234567"},
                                                           {"Address", "1 Elm St"},
                                                           {"City", "Springfield"},
                                                           {"State", "IL"}});
    fMain& w = Load(kServerIP);
    const auto announced = bus_.Of("SERVERXX");
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0].bytes, "/*SERVERXX 192.168.1.1*/\\\\OFFICE\\Quorvane Verasco\\contacts.dat");

    int line = 2;
    w.CallStateChange(line, devices::kStateRinging);
    std::string number = "5551234567", name = "CALLER", time = "10:32pm", inOut = "In";
    w.CallReceived({line, number, name, time, inOut});
    const auto received = bus_.Of("RECEIVED");
    ASSERT_EQ(received.size(), 1u);
    // The name's "|" went out as a blank: the fields stay in place.
    EXPECT_EQ(received[0].bytes,
              "/*RECEIVED 192.168.1.1*/2|5551234567|Petra Lindqvo   Sons|10:32pm|1 Elm St\r\nSpringfield IL|In");
    EXPECT_EQ(received[0].to, platform::BroadcastAddress());
    EXPECT_EQ(received[0].port, lan::kServerPort);
    EXPECT_EQ(bus_.Of("LINSTATE").at(0).bytes, "/*LINSTATE 192.168.1.1*/2|1");
    std::int32_t duration = 65;
    std::string rings = "1";
    w.CallComplete({line, number, name, time, inOut, duration, true, rings, ""});
    EXPECT_EQ(bus_.Of("COMPLETE").at(0).bytes,
              "/*COMPLETE 192.168.1.1*/2|5551234567|Petra Lindqvo   Sons|10:32pm|In|65|-1|  1");

    FromClient("/*HELLOSPB 192.168.1.10*/");
    EXPECT_EQ(bus_.Of("SERVERXX").size(), 2u);
    EXPECT_EQ(w.PanelText(1), " Network Server: Connected");

    w.SendPhonebookNotice(true);
    w.SendPhonebookNotice(false);
    EXPECT_EQ(bus_.Of("CLOSEDBX").at(0).bytes, "/*CLOSEDBX 192.168.1.1*/");
    EXPECT_EQ(bus_.Of("OPENDBXX").at(0).bytes, "/*OPENDBXX 192.168.1.1*/");

    w.Form_Unload();
    ASSERT_EQ(bus_.Of("GOODBYEX").size(), 1u);
    EXPECT_EQ(bus_.Of("GOODBYEX")[0].bytes, "/*GOODBYEX 192.168.1.1*/");
}

// A PC in neither LAN role has no peers to take leave of: the settings
// dialog's Apply sends no goodbye and logs no failed send; a server that
// gives its role up says goodbye once.
TEST_F(LanWindowTest, SettingsApplySaysGoodbyeOnlyWhenALanRoleIsGivenUp) {
    fMain& w = Load(kServerIP);
    platform::testing::TableProbe ports;
    ports.Set(3, platform::PortState::Free);
    settingsdialog::ConfigSeams seams;
    seams.Ports = &ports;
    QPointer<settingsdialog::Config> c = settingsdialog::Config::Open(w, seams);
    ASSERT_TRUE(c);
    c->OkButton_Click();
    c->OkButton_Click();
    FakeLan::Pump();
    EXPECT_TRUE(bus_.Of("GOODBYEX").empty());
    EXPECT_FALSE(qvtest::FileHolds(DataFolders::DataPath() + "/ErrorLog.txt", "could not send"));

    c->cServer->click();
    c->OkButton_Click();
    FakeLan::Pump();
    EXPECT_EQ(bus_.Of("SERVERXX").size(), 1u);
    c->cServer->click();
    c->OkButton_Click();
    FakeLan::Pump();
    ASSERT_EQ(bus_.Of("GOODBYEX").size(), 1u);
    EXPECT_EQ(bus_.Of("GOODBYEX")[0].bytes, "/*GOODBYEX 192.168.1.1*/");
    EXPECT_FALSE(qvtest::FileHolds(DataFolders::DataPath() + "/ErrorLog.txt", "could not send"));
    delete c.data();
}

TEST_F(LanWindowTest, OnlyTheServerOrThePhonebooksOwnerSendsPhonebookNotices) {
    Set("Network", "NetClient", "1");
    fMain& w = Load(kClientIP);
    w.SendPhonebookNotice(true);
    EXPECT_TRUE(bus_.Of("CLOSEDBX").empty());
    w.Form_Unload();
    EXPECT_TRUE(bus_.Of("GOODBYEX").empty());
}

TEST_F(LanWindowTest, AnEthernetPcStartsItsUnitAndSendsItsNoticesThroughIt) {
    Set("Ports", "HardwareName", "Whozz Calling 4 or 8 Ethernet");
    fMain& w = Load("192.168.1.30");
    EXPECT_NE(std::find(driver_.calls.begin(), driver_.calls.end(), "startc"), driver_.calls.end());
    EXPECT_TRUE(bus_.sockets.empty());
    ASSERT_TRUE(w.Files().PhonebookOwner);
    w.SendPhonebookNotice(true);
    w.SendPhonebookNotice(false);
    EXPECT_EQ(driver_.datagrams, (std::vector<std::string>{"/*CLOSEDBX 192.168.1.30*/", "/*OPENDBXX 192.168.1.30*/"}));
}

}  // namespace
