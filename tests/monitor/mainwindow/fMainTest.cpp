#include "monitor/mainwindow/fMain.h"

#include "MainWindowFixture.h"
#include "common/DataFolders.h"
#include "monitor/mainwindow/BalloonTips.h"
#include "monitor/mainwindow/CallerListModel.h"
#include "monitor/mainwindow/LcdView.h"
#include "monitor/mainwindow/LineStatusGrid.h"
#include "monitor/core/settings/AppSettings.h"
#include "platform/ProfileFile.h"
#include "platform/UserStore.h"
#include "platform/testing/FakeClock.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "tests/monitor/mainwindow/fMainTestAccess.h"
#include "tests/support/TestEnv.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QHeaderView>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

#include <cstdio>

namespace mainwindow {
namespace {

class fMainTest : public MainWindowFixture {};

TEST_F(fMainTest, CaptionColumnsAndAlignments) {
    UseFixture("Quorvane-serial4.ini");
    fMain& w = Load();
    EXPECT_EQ(w.windowTitle(), "Quorvane Verasco");
    const char* heads[] = {"Line", "Name", "Number", " Date          Time ", "Type", "Duration", "Answered", "Ring"};
    const Qt::Alignment aligns[] = {Qt::AlignLeft,  Qt::AlignLeft,  Qt::AlignRight,   Qt::AlignHCenter,
                                    Qt::AlignLeft,  Qt::AlignRight, Qt::AlignHCenter, Qt::AlignHCenter};
    QAbstractItemModel* model = w.Controls().ListView1->model();
    ASSERT_EQ(model->columnCount(), 8);
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(model->headerData(c, Qt::Horizontal).toString().toStdString(), heads[c]);
        const auto align = model->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>();
        EXPECT_TRUE(align & aligns[c]) << c;
    }
    EXPECT_EQ(w.ToolbarButton("InOut")->toolTip(), "Click To Show In/Out Calls");
    EXPECT_EQ(w.Controls().pLCD->NameText(), "No Calls");
    // The idle LCD shows the fake clock's date and time.
    EXPECT_EQ(w.Controls().pLCD->TimeText(), "Dec 15   9:30 am");
    // Loading resets the DTMF entry in the user store to "0".
    EXPECT_EQ(User("Reports", "DTMF"), "0");
}

TEST_F(fMainTest, PanelsAndGridRowsByLineCount) {
    UseFixture("Quorvane-serial4.ini");
    fMain& eight = Load();
    // Eight lines give one general panel plus one panel per line, each 55 pixels (825 / 15).
    EXPECT_EQ(eight.PanelCount(), 1 + 8);
    EXPECT_EQ(eight.PanelText(2), "Idle");
    EXPECT_EQ(eight.statusBar()->findChild<QWidget*>("Panel8")->width(), 825 / 15);
    EXPECT_EQ(eight.Controls().grid1->rowCount(), 8);
    // The caller-name table has one entry more than there are lines.
    EXPECT_EQ(eight.Lines().LineCallerName.size(), 9u);

    UseFixture("Quorvane-lite20.ini");
    fMain& twenty = Load();
    // Twenty lines get only 15 line panels, each 50 pixels, while the grid still has all 20 rows.
    EXPECT_EQ(twenty.PanelCount(), 1 + 15);
    EXPECT_EQ(twenty.statusBar()->findChild<QWidget*>("Panel15")->width(), 750 / 15);
    EXPECT_EQ(twenty.Controls().grid1->rowCount(), 20);
    EXPECT_EQ(twenty.Controls().grid1->Cell(19, 0), "20");
    EXPECT_EQ(twenty.Controls().grid1->Cell(19, 1), "Idle");
}

// The stored ScreenView values as the switches below write them: 1 is the caller list, 2 the LCD,
// 3 the line status grid.
TEST_F(fMainTest, SavedViewOpensAndSwitchingIsStored) {
    UseFixture("Quorvane-serial4.ini");
    fMain& w = Load();
    EXPECT_EQ(fMainTestAccess::View(w), ScreenView::Lcd);
    EXPECT_TRUE(w.Controls().pLCD->isVisible());
    EXPECT_FALSE(w.Controls().ListView1->isVisible());
    EXPECT_TRUE(w.ShowView(ScreenView::LineStatus));
    EXPECT_TRUE(w.Controls().grid1->isVisible());
    EXPECT_FALSE(w.Controls().pLCD->isVisible());
    EXPECT_EQ(Ini("Options", "ScreenView"), "3");
    w.MenuItem("&Caller List Screen")->trigger();
    EXPECT_TRUE(w.Controls().ListView1->isVisible());
    EXPECT_EQ(Ini("Options", "ScreenView"), "1");
    w.Toolbar_ButtonClick("LCD");
    EXPECT_EQ(Ini("Options", "ScreenView"), "2");
}

TEST_F(fMainTest, CallerIdOnlyUnitRefusesTheLineStatusView) {
    UseFixture("Quorvane-lite20.ini");
    fMain& w = Load();
    // ScreenView 3 with model 5 changes nothing and writes nothing back.
    EXPECT_EQ(Ini("Options", "ScreenView"), "3");
    EXPECT_EQ(fMainTestAccess::View(w), ScreenView::CallerList);
    EXPECT_TRUE(w.Controls().ListView1->isVisible());
    // Set to 1 first, so any write of 3 by the refused switches below would show.
    Set("Options", "ScreenView", "1");
    EXPECT_FALSE(w.ShowView(ScreenView::LineStatus));
    w.Toolbar_ButtonClick("Status");
    EXPECT_EQ(Ini("Options", "ScreenView"), "1");
    EXPECT_FALSE(w.Controls().grid1->isVisible());
    EXPECT_FALSE(w.MenuItem("Line &Status Screen")->isEnabled());
    EXPECT_FALSE(w.ToolbarButton("Status")->isVisible());
    EXPECT_FALSE(w.ToolbarButton("InOut")->isVisible());
    // Duration, Answered and Ring are hidden for this unit.
    for (int c : {5, 6, 7}) EXPECT_TRUE(w.Controls().ListView1->isColumnHidden(c)) << c;
    EXPECT_EQ(w.Options().WndColor, 255);
}

TEST_F(fMainTest, WindowNeverShrinksBelowItsSmallestSize) {
    UseFixture("Quorvane-serial4.ini");
    fMain& w = Load();
    // Asks for 333 by 133 pixels; the window is held at 641 by 173 (9615 / 15 and 2595 / 15).
    w.resize(5000 / 15, 2000 / 15);
    // Lets the resize and its size constraint take effect before reading the size back.
    QApplication::processEvents();
    EXPECT_EQ(w.width(), 9615 / 15);
    EXPECT_EQ(w.height(), 2595 / 15);
}

// A stored Left of 99999 lies off the screen and is moved to half the primary screen's width; a
// Top of 50 (3 pixels) is raised to 13 pixels, and the width of 867 pixels is kept.
TEST_F(fMainTest, SavedGeometryIsBroughtBackOnScreen) {
    UseFixture("Quorvane-serial4.ini");
    Set("Options", "SaveSize", "-1");
    Set("Options", "Top", "50");
    Set("Options", "Left", "99999");
    Set("Options", "Width", "13005");
    fMain& w = Load();
    EXPECT_TRUE(w.MenuItem("Save Size And &Position On Exit")->isChecked());
    EXPECT_EQ(w.geometry().top(), 200 / 15);
    EXPECT_EQ(w.geometry().width(), 13005 / 15);
    EXPECT_EQ(w.geometry().left(), QApplication::primaryScreen()->geometry().width() / 2);
}

TEST_F(fMainTest, ExitInNormalStateStoresTheGeometry) {
    UseFixture("Quorvane-serial4.ini");
    platform::userstore::Write(DataFolders::kApplicationTitle, "Reports", "SearchText", "Smith");
    fMain& w = Load();
    // Stored at fifteen units per pixel: 40, 60, 700 and 500 become 600, 900, 10500 and 7500.
    w.setGeometry(40, 60, 700, 500);
    w.ctlExit_Click();
    EXPECT_TRUE(w.Exiting());
    EXPECT_EQ(Ini("Options", "Left"), "600");
    EXPECT_EQ(Ini("Options", "Top"), "900");
    EXPECT_EQ(Ini("Options", "Width"), "10500");
    EXPECT_EQ(Ini("Options", "Height"), "7500");
    EXPECT_EQ(User("Screen", "WindowState"), "0");
    // Exit clears the search text and ToDate, which were filled before loading.
    EXPECT_EQ(User("Reports", "SearchText"), "");
    EXPECT_EQ(User("Reports", "ToDate"), "");
    // Closing the driver is the last thing it is told.
    EXPECT_EQ(log_.calls.back(), "endc");
}

TEST_F(fMainTest, ExitMaximisedStoresOnlyTheState) {
    UseFixture("Quorvane-serial4.ini");
    fMain& w = Load();
    w.showMaximized();
    QApplication::processEvents();
    w.ctlExit_Click();
    // A maximised exit writes no position or size, only state 2.
    EXPECT_EQ(Ini("Options", "Top"), "<none>");
    EXPECT_EQ(Ini("Options", "Width"), "<none>");
    EXPECT_EQ(User("Screen", "WindowState"), "2");
}

TEST_F(fMainTest, CloseBoxHidesInTheTrayUnlessSetToExit) {
    UseFixture("Quorvane-serial4.ini");
    fMain& w = Load();
    ASSERT_TRUE(w.CanHideInTray());
    QCloseEvent box;  // a close from the window manager is spontaneous
    box.setAccepted(true);
    // Returns true when it keeps the program running and hides the window in the tray; with ClickX
    // set it returns false and the program exits.
    EXPECT_TRUE(w.Form_QueryUnload(true));
    EXPECT_TRUE(w.isHidden());
    EXPECT_FALSE(w.Exiting());

    // Back from the tray, then the tray menu's Exit ends it whatever ClickX holds.
    w.mTrayOpen_Click();
    EXPECT_TRUE(w.isVisible());
    w.hide();
    // Exit from the tray menu while the window is hidden.
    w.mTrayExit_Click();
    // Lets the queued unload run before the flags are read.
    QApplication::processEvents();
    EXPECT_TRUE(w.Exiting());
    EXPECT_TRUE(w.Unloading());
    // Hidden in the tray: no geometry, state 1.
    EXPECT_EQ(Ini("Options", "Top"), "<none>");
    EXPECT_EQ(User("Screen", "WindowState"), "1");
}

TEST_F(fMainTest, CloseBoxExitsWithClickX) {
    UseFixture("Quorvane-serial4.ini");
    Set("Options", "ClickX", "1");
    fMain& w = Load();
    EXPECT_FALSE(w.Form_QueryUnload(true));
    EXPECT_TRUE(w.Exiting());
}

TEST_F(fMainTest, WithoutATrayTheCloseBoxDoesNotHideTheWindow) {
    // 0 forces no tray host, so there is nowhere to hide.
    BalloonTips::SetTrayAvailableForTesting(0);
    UseFixture("Quorvane-serial4.ini");
    fMain& w = Load();
    EXPECT_FALSE(w.CanHideInTray());
    EXPECT_TRUE(w.Form_QueryUnload(true));
    EXPECT_FALSE(w.isHidden());
    EXPECT_FALSE(w.Exiting());
    // Minimising without a tray must not hide the window either, or it could not be reached again.
    w.setWindowState(Qt::WindowMinimized);
    QApplication::processEvents();
    EXPECT_FALSE(w.isHidden());
}

TEST_F(fMainTest, SerialUnitStartsOnItsPortWithItsToggles) {
    UseFixture("Quorvane-serial4.ini");
    fMain& w = Load();
    // The driver is set up in this order at start: box name, port 3, hardware 4, extra init
    // string, then the box init.
    const std::vector<std::string> expected = {"BoxName Whozz Calling 4 or 8", "CommPort 3", "Hardware 4",
                                               "ExtraInit ubKB", "InitBox"};
    EXPECT_EQ(log_.calls, expected);
    EXPECT_EQ(w.PanelText(1), " Monitoring Calls");
    EXPECT_FALSE(w.MenuItem("&Download Stored Calls")->isEnabled());
    EXPECT_TRUE(w.MenuItem("Add To &Block List")->isEnabled());
    EXPECT_TRUE(w.MenuItem("Initialize &Hardware")->isEnabled());
    EXPECT_TRUE(w.LineTimer().isActive());
    // The line timer runs once a second.
    EXPECT_EQ(w.LineTimer().interval(), 1000);
}

TEST_F(fMainTest, ModelSevenKeepsTheDownloadMenu) {
    UseFixture("Quorvane-serial4.ini");
    Set("Ports", "DrolmHardware", "7");
    fMain& w = Load();
    // The fixture's model 4 has the download menu disabled; model 7 keeps it enabled.
    EXPECT_TRUE(w.MenuItem("&Download Stored Calls")->isEnabled());
}

TEST_F(fMainTest, NoPortLeavesMonitoringDisabled) {
    UseFixture("Quorvane-lite20.ini");  // DrolmPort 0, attached
    fMain& w = Load();
    // With no port only the box name and the hardware reach the driver; there is no CommPort and
    // no InitBox.
    EXPECT_EQ(log_.calls, (std::vector<std::string>{"BoxName Whozz Calling Lite or POS", "Hardware 5"}));
    EXPECT_EQ(w.PanelText(1), " Monitoring Disabled...");
    // A restart keeps the text.
    w.ClassReStart();
    EXPECT_EQ(w.PanelText(1), " Monitoring Disabled...");
}

TEST_F(fMainTest, PortThatDoesNotOpenLeavesMonitoringDisabled) {
    UseFixture("Quorvane-serial4.ini");
    // The fake port refuses to open, which must show the same text as having no port.
    fMain& w = Load(/*portOpens=*/false);
    EXPECT_EQ(w.PanelText(1), " Monitoring Disabled...");
}

// A LAN client with the serial unit not attached waits for the server and cannot initialise
// hardware.
TEST_F(fMainTest, LanClientWithSerialUnitWaitsForTheServer) {
    UseFixture("Quorvane-serial4.ini");
    Set("Network", "Drolm_Attached", "0");
    Set("Network", "NetClient", "1");
    fMain& w = Load();
    EXPECT_EQ(w.PanelText(1), "Waiting For Server:");
    EXPECT_FALSE(w.MenuItem("Initialize &Hardware")->isEnabled());
}

TEST_F(fMainTest, EthernetCaptionMakesTheEthernetDriver) {
    UseFixture("Quorvane-ethernet.ini");
    fMain& w = Load();
    EXPECT_TRUE(w.Unit().IsEthernet);
    ASSERT_TRUE(w.EthernetDriver());
    EXPECT_FALSE(w.SerialDriver());
    EXPECT_FALSE(w.Settings().DrolmAttached);
    // The Ethernet unit gets the hardware, its box name, unit filtering and its unit id, and never
    // a port.
    EXPECT_EQ(log_.calls, (std::vector<std::string>{"Hardware 4", "BoxName Whozz Calling 4 or 8 Ethernet",
                                                    "FilterUnits on", "UnitIDNum unit=0a12"}));
    EXPECT_EQ(w.PanelText(1), " Monitoring Calls");
    EXPECT_TRUE(w.Files().WriteOwnLog);
    EXPECT_TRUE(w.Files().PhonebookOwner);
}

TEST_F(fMainTest, RestartSwitchesBetweenSerialAndEthernet) {
    UseFixture("Quorvane-serial4.ini");
    fMain& w = Load();
    log_.calls.clear();
    // Flips the unit type through the access class so that the restart itself picks the other
    // driver.
    fMainTestAccess::Unit(w).IsEthernet = true;
    w.ClassReStart();
    EXPECT_TRUE(w.EthernetDriver());
    EXPECT_FALSE(w.SerialDriver());
    EXPECT_TRUE(w.Settings().NetClient);
    // Switching to Ethernet makes the program a network client and sends "startc" after the
    // hardware.
    EXPECT_EQ(log_.calls, (std::vector<std::string>{"Hardware 4", "startc"}));
    log_.calls.clear();
    fMainTestAccess::Unit(w).IsEthernet = false;
    w.ClassReStart();
    EXPECT_TRUE(w.SerialDriver());
    EXPECT_FALSE(w.EthernetDriver());
    EXPECT_FALSE(w.Settings().NetClient);
    // The second call after a serial restart opens port 3 again.
    EXPECT_EQ(log_.calls.at(1), "CommPort 3");
    EXPECT_EQ(w.PanelText(1), " Initializing Hardware...");
    // Three drivers: one at load and one for each restart.
    EXPECT_EQ(driversMade_, 3);
}

TEST_F(fMainTest, InitializeAndClearGoToTheDriver) {
    UseFixture("Quorvane-serial4.ini");
    fMain& w = Load();
    log_.calls.clear();
    w.MenuItem("Initialize &Hardware")->trigger();
    w.MenuItem("&Clear Drolm Memory")->trigger();
    // Each menu item goes straight to the driver, in the order triggered.
    EXPECT_EQ(log_.calls, (std::vector<std::string>{"ExtraInit ubKB", "InitBox", "ClearMem"}));
}

TEST_F(fMainTest, BlockCommandSendsTheNumberAsShown) {
    UseFixture("Quorvane-serial4.ini");
    fMain& w = Load();
    AddCall("Petra Lindqvo", "(555) 123-4567");
    AddCall("Private Name", "Private");
    const std::int64_t before = clock_.TickMs();
    // Prepares the popup for row 0 and keeps the row's name and number for the commands.
    ASSERT_TRUE(w.PrepareListPopup(0));
    EXPECT_EQ(fMainTestAccess::DialName(w), "Petra Lindqvo");
    EXPECT_EQ(fMainTestAccess::DialNumber(w), "(555) 123-4567");
    w.MenuItem("Add To &Block List")->trigger();
    // "N", the number as shown with its punctuation, then a carriage return.
    EXPECT_EQ(log_.written, "N(555) 123-4567\r");
    // One pause after each character.
    EXPECT_EQ(clock_.TickMs() - before, 65 * 16);
    // A row without a digit opens no menu and sends nothing.
    EXPECT_FALSE(w.PrepareListPopup(1));
    // Forces the tag and calls the handler directly; nothing further is written, so the digit
    // check is in the handler too.
    fMainTestAccess::ListPopTag(w) = "Private";
    w.mBlock_Click();
    EXPECT_EQ(log_.written, "N(555) 123-4567\r");
}

TEST_F(fMainTest, BlockCommandOnAnEthernetUnitIsOneDatagram) {
    UseFixture("Quorvane-ethernet.ini");
    fMain& w = Load();
    AddCall("Petra Lindqvo", "(555) 123-4567");
    ASSERT_TRUE(w.PrepareListPopup(0));
    w.mBlock_Click();
    // The whole command goes out in a single network packet rather than character by character.
    EXPECT_EQ(log_.datagrams, (std::vector<std::string>{"^^Id-N(555) 123-4567\r"}));
}

TEST_F(fMainTest, EraseAtExitWaitsBoundedThenClosesThePort) {
    UseFixture("Quorvane-serial4.ini");
    Set("Ports", "EraseMemory", "1");
    // The fake never finishes erasing, so exit has to give up by itself.
    fMain& w = Load(true, /*erasesForever=*/true);
    const std::int64_t before = clock_.TickMs();
    w.ctlExit_Click();
    // The wait at exit lasts at least 40000 ms and less than 41000 ms of fake time.
    EXPECT_GE(clock_.TickMs() - before, 40000);
    EXPECT_LT(clock_.TickMs() - before, 41000);
    ASSERT_GE(log_.calls.size(), 2u);
    // The memory clear is sent second to last, before the port is closed.
    EXPECT_EQ(log_.calls[log_.calls.size() - 2], "ClearMem");
    EXPECT_FALSE(w.LineTimer().isActive());
}

TEST_F(fMainTest, LcdPagesThroughTheCalls) {
    UseFixture("Quorvane-serial4.ini");
    fMain& w = Load();
    AddCall("Petra Lindqvo", "(555) 123-4567", "2");
    AddCall("", "(555) 765-4321", "3");
    // 3 is one past the two calls, the same starting point as after load.
    fMainTestAccess::Marker(w) = 3;
    w.LcdScroll(0);  // the newest call
    // One step back from 3 lands on 2, the newer call; its empty name shows as Unknown Name.
    EXPECT_EQ(fMainTestAccess::Marker(w), 2);
    EXPECT_EQ(w.Controls().pLCD->NameText(), "Unknown Name");
    EXPECT_EQ(w.Controls().pLCD->LineText(), "Line 3");
    EXPECT_EQ(w.Controls().pLCD->TimeText(), "Jan 5   3:04 pm");
    w.LcdScroll(0);
    EXPECT_EQ(w.Controls().pLCD->NameText(), "Petra Lindqvo");
    w.LcdScroll(0);  // row 1: nothing
    EXPECT_EQ(fMainTestAccess::Marker(w), 1);
    w.LcdScroll(1);
    // Going forward past the newest call brings back the idle screen, and the marker returns to 3.
    w.LcdScroll(1);  // past the end: the idle screen
    EXPECT_EQ(w.Controls().pLCD->NameText(), "No Calls");
    EXPECT_EQ(w.Controls().pLCD->TimeText(), "Dec 15   9:30 am");
    EXPECT_EQ(fMainTestAccess::Marker(w), 3);
}

TEST_F(fMainTest, HidingTheEmailButtonSwitchesMailOff) {
    UseFixture("Quorvane-serial4.ini");
    Set("Email", "Notify", "1");
    fMain& w = Load();
    EXPECT_TRUE(w.ToolbarButton("Email")->isVisible());
    EXPECT_EQ(w.ToolbarButton("Email")->property("image").toString(), "EmailOn");
    w.MenuItem("Show &Email Button")->trigger();
    EXPECT_FALSE(w.ToolbarButton("Email")->isVisible());
    // Hiding the button also writes Notify 0 and the new toolbar layout, and turns Notify off in
    // memory.
    EXPECT_EQ(Ini("Email", "Notify"), "0");
    EXPECT_EQ(Ini("Options", "ToolBar"), "100");
    EXPECT_FALSE(w.Settings().Notify);
}

TEST_F(fMainTest, ViewMenuSwitchesAreStored) {
    UseFixture("Quorvane-serial4.ini");
    fMain& w = Load();
    w.MenuItem("&Grid Lines")->trigger();
    EXPECT_EQ(User("Options", "GridLines"), "1");
    w.MenuItem("Save Size And &Position On Exit")->trigger();
    // The same menu item toggles SaveSize between -1 and 0.
    EXPECT_EQ(Ini("Options", "SaveSize"), "-1");
    w.MenuItem("Save Size And &Position On Exit")->trigger();
    EXPECT_EQ(Ini("Options", "SaveSize"), "0");
    w.Toolbar_ButtonClick("InOut");
    EXPECT_EQ(User("Options", "ShowAllCalls"), "1");
    EXPECT_EQ(w.ToolbarButton("InOut")->toolTip(), "Click To Show In Calls Only");
    // Switching to all calls reloads the list once.
    EXPECT_EQ(reloads_, 1);
}

TEST_F(fMainTest, SortingFlipsAndTheDateColumnRestoresFileOrder) {
    UseFixture("Quorvane-serial4.ini");
    fMain& w = Load();
    AddCall("Bertil", "1");
    AddCall("Anna", "2");
    QHeaderView* header = w.Controls().ListView1->header();
    emit header->sectionClicked(1);
    // The first click sorts by name ascending, the second reverses it.
    EXPECT_EQ(w.Controls().ListView1->model()->index(0, 1).data().toString(), "Anna");
    emit header->sectionClicked(1);
    EXPECT_EQ(w.Controls().ListView1->model()->index(0, 1).data().toString(), "Bertil");
    // The date column does not sort but reloads the list in file order.
    emit header->sectionClicked(3);
    EXPECT_EQ(reloads_, 1);
}

TEST_F(fMainTest, DeleteKeyTakesTheRowOffTheListOnly) {
    UseFixture("Quorvane-serial4.ini");
    fMain& w = Load();
    AddCall("Petra Lindqvo", "(555) 123-4567");
    w.Controls().ListView1->setCurrentIndex(w.Controls().ListView1->model()->index(0, 0));
    w.ListDelete();
    // The row leaves the list only, so the LCD falls back to its idle screen with the marker at 1.
    EXPECT_EQ(w.Controls().Calls->Count(), 0);
    EXPECT_EQ(fMainTestAccess::Marker(w), 1);
    EXPECT_EQ(w.Controls().pLCD->NameText(), "No Calls");
    EXPECT_EQ(w.Controls().pLCD->TimeText(), "Dec 15");
}

}  // namespace
}  // namespace mainwindow
