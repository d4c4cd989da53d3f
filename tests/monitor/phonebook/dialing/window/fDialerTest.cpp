// The speed dialer offscreen: its file at first use, the Dial tab's
// buttons and pages, the Contacts tab's edits, deletes and moves, and the
// Setup tab's Apply.
#include "tests/monitor/phonebook/dialing/window/DialingFixture.h"
#include "tests/monitor/mainwindow/fMainTestAccess.h"

#include "monitor/phonebook/dialing/window/fDialer.h"
#include "platform/testing/LayoutCheck.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <gmock/gmock.h>

#include <filesystem>
#include <functional>

namespace dialing::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Adds helpers for the 1344-byte speed dial file, its 28 slots of 48 bytes, and the dialer
// window's buttons and tree.
class SpeedDialerTest : public DialingTest {
protected:
    std::string SpeedDBPath() const { return DataFolders::DataPath() + "/SpeedDB.dat"; }
    // Copies in the reference file; tests that skip it start with no file, which the dialer then
    // creates blank.
    void Golden() { qvtest::WriteFile(SpeedDBPath(), qvtest::DataFile("dialing/SpeedDB.dat")); }
    // Loads the main window on first use, then opens the speed dialer through it.
    fDialer& Open() {
        if (!main_) Load();
        return OpenSpeedDialer(*main_);
    }
    void CloseDialer() {
        if (fDialer* w = fDialer::Current()) w->close();
        // Flushes deferred deletes so a closed window is really gone before the next Open looks
        // for the current one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // lDial is indexed by button number, 1 to 14.
    std::string Caption(int button) { return fDialer::Current()->lDial[button]->text().toStdString(); }
    std::string Node(int slot) { return fDialer::Current()->NodeOfSlot(slot)->text(0).toStdString(); }
    // Slot 1 starts at offset 0; slot 3 is bytes 96 to 143.
    std::string Record(int slot) { return qvtest::ReadFile(SpeedDBPath()).substr((slot - 1) * 48, 48); }
    void Select(fDialer& w, int slot) {
        w.TabStrip1->setCurrentIndex(1);
        w.TreeView1->setCurrentItem(w.NodeOfSlot(slot));
    }
};

TEST_F(SpeedDialerTest, ANewInstallationGetsABlankFileAndEmptySlots) {
    fDialer& w = Open();
    EXPECT_EQ(w.windowTitle().toStdString(), "Dialer");
    // 28 records × 48 blanks = 1344 bytes.
    EXPECT_EQ(qvtest::ReadFile(SpeedDBPath()), std::string(1344, ' '));
    ASSERT_EQ(w.TreeView1->topLevelItemCount(), 2);
    EXPECT_EQ(w.TreeView1->topLevelItem(0)->text(0).toStdString(), "Buttons 1 - 14");
    EXPECT_EQ(w.TreeView1->topLevelItem(1)->text(0).toStdString(), "Buttons 15 - 28");
    for (int slot = 1; slot <= 28; ++slot) EXPECT_EQ(Node(slot), "<empty>") << slot;
    // Every caption starts with a space, so an empty slot shows just " ".
    EXPECT_EQ(Caption(1), " ");
    EXPECT_EQ(w.TabStrip1->currentIndex(), 0);
    // CurrentTab counts from 1 while the tab strip's index counts from 0.
    EXPECT_EQ(w.CurrentTab, 1);
    EXPECT_EQ(w.TabStrip1->tabText(1).toStdString(), "Contacts");
}

TEST_F(SpeedDialerTest, TheViewMenuOpensOneSpeedDialerOverTheMainWindow) {
    mainwindow::fMain& main = Load();
    main.show();
    main.MenuItem("Speed &Dialer")->trigger();
    fDialer* first = fDialer::Current();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->parentWidget(), &main);
    // The dialer's centre lies within 2 pixels of the main window's centre.
    EXPECT_LE((first->frameGeometry().center() - main.frameGeometry().center()).manhattanLength(), 2);
    main.MenuItem("Speed &Dialer")->trigger();
    // A second trigger brings back the same window rather than opening another.
    EXPECT_EQ(fDialer::Current(), first);
}

TEST_F(SpeedDialerTest, EveryTabPassesTheLayoutCheck) {
    Golden();
    fDialer& w = Open();
    for (int tab = 0; tab < 3; ++tab) {
        w.TabStrip1->setCurrentIndex(tab);
        EXPECT_THAT(platform::testing::LayoutFaults(w), IsEmpty()) << "tab " << tab;
    }
    // Without a modem the Setup tab shows its controls disabled.
    w.cModemInst->click();
    EXPECT_THAT(platform::testing::LayoutFaults(w), IsEmpty());
}

TEST_F(SpeedDialerTest, TheButtonsShowOnePageAndTheSwitchKeepsThePage) {
    Golden();
    fDialer& w = Open();
    EXPECT_EQ(Caption(1), " Petra Lindqvo");
    // The caption holds at most 18 characters of the name, the width of a record's name field.
    EXPECT_EQ(Caption(14), " Sanit\xc3\xa4tshaus M\xc3\xbclle");
    EXPECT_EQ(Node(2), "Front desk");
    // The switch makes buttons 1 to 14 show slots 15 to 28. The page is stored as SpeedButtons=1
    // and survives a reopen.
    w.cSwap->click();
    EXPECT_EQ(Caption(1), " Night line");
    EXPECT_EQ(Caption(14), " Bartholomew Kessle");
    EXPECT_EQ(Stored("Options", "SpeedButtons"), "1");
    CloseDialer();
    Open();
    EXPECT_EQ(Caption(1), " Night line");
}

TEST_F(SpeedDialerTest, HoldingTheRightButtonShowsTheNumberUntilReleased) {
    Golden();
    Set("Options", "SpeedButtons", "1");
    fDialer& w = Open();
    QTest::mousePress(w.lDial[14], Qt::RightButton);
    // On page 1, button 14 is slot 28. The right button shows its number in place of the name.
    EXPECT_EQ(Caption(14), " 33 ext. 4455667");
    QTest::mouseRelease(w.lDial[14], Qt::RightButton);
    EXPECT_EQ(Caption(14), " Bartholomew Kessle");
}

TEST_F(SpeedDialerTest, ANameWithAnAmpersandShowsItAndUnderlinesNoLetter) {
    // Name "AT&T Support" (12 characters) padded to 18 and number padded to 30 make one 48-byte
    // record; 27 blank records follow, for 1344 bytes in all.
    std::string file = std::string("AT&T Support").append(6, ' ') + std::string("5551234567").append(20, ' ');
    file.append(27 * 48, ' ');
    qvtest::WriteFile(SpeedDBPath(), file);
    fDialer& w = Open();
    // The ampersand is doubled so it shows literally instead of marking a mnemonic.
    EXPECT_EQ(Caption(1), " AT&&T Support");
    EXPECT_TRUE(QKeySequence::mnemonic(w.lDial[1]->text()).isEmpty());
}

TEST_F(SpeedDialerTest, AFileOfAnotherSizeIsNeitherReadNorReplaced) {
    for (std::size_t size : {1343u, 1345u}) {
        // One byte short (1343) or one byte long (1345). Either way the file stays byte for byte
        // and the slots stay empty.
        const std::string bytes = qvtest::DataFile("dialing/SpeedDB.dat").substr(0, 1343) + (size == 1345 ? "xx" : "");
        qvtest::WriteFile(SpeedDBPath(), bytes);
        Open();
        EXPECT_EQ(Caption(1), " ") << size;
        EXPECT_EQ(Node(1), "<empty>") << size;
        EXPECT_EQ(qvtest::ReadFile(SpeedDBPath()), bytes) << size;
        CloseDialer();
    }
}

TEST_F(SpeedDialerTest, UpdateSavesTheEntryCutToItsFieldsAndWantsALocationEachTime) {
    fDialer& w = Open();
    Select(w, 3);
    // Update stays disabled until something is typed.
    EXPECT_FALSE(w.cAssign->isEnabled());
    // 20 characters typed: the record and caption keep the first 18 ("A name of twenty c"), while
    // the tree node shows all 20 until reloaded.
    QTest::keyClicks(w.tSpeedName, "A name of twenty chr");
    QTest::keyClicks(w.tSpeedNum, "555-2222");
    EXPECT_TRUE(w.cAssign->isEnabled());
    w.cAssign->click();
    EXPECT_EQ(Record(3), SpeedDB::Record({"A name of twenty c", "555-2222"}));
    EXPECT_EQ(Caption(3), " A name of twenty c");
    EXPECT_EQ(Node(3), "A name of twenty chr");
    EXPECT_FALSE(w.cAssign->isEnabled());
    EXPECT_TRUE(boxes_.shown().empty());
    // Forcing the button back on and clicking without a new selection gives the error, so each
    // update needs its own selection.
    w.cAssign->setEnabled(true);
    w.cAssign->click();
    EXPECT_THAT(BoxTitles(), ElementsAre("Error|You must first select a location for the new entry"));
}

TEST_F(SpeedDialerTest, TheNumberBoxTakesThirtyCharacters) {
    fDialer& w = Open();
    Select(w, 1);
    // Thirty characters go in with no message; the 31st is refused with one.
    QTest::keyClicks(w.tSpeedNum, std::string(30, '5').c_str());
    EXPECT_TRUE(boxes_.shown().empty());
    QTest::keyClick(w.tSpeedNum, Qt::Key_6);
    EXPECT_EQ(w.tSpeedNum->text().toStdString(), std::string(30, '5'));
    EXPECT_THAT(BoxTitles(), ElementsAre("Quorvane|Maximum length of phone\rnumber is 30 characters"));
    // Taking a character back is no typing.
    QTest::keyClick(w.tSpeedNum, Qt::Key_Backspace);
    EXPECT_EQ(w.tSpeedNum->text().size(), 29);
    EXPECT_EQ(boxes_.shown().size(), 1u);
}

TEST_F(SpeedDialerTest, DraggingAnEntryOverwritesTheTargetAndEmptiesTheSource) {
    Golden();
    fDialer& w = Open();
    w.TabStrip1->setCurrentIndex(1);
    // MouseDown picks the source, DragOver highlights the target and DragDrop moves the entry;
    // afterwards the selection follows the target and the highlight is cleared.
    w.TreeView1_MouseDown(w.NodeOfSlot(2));
    w.TreeView1_DragOver(w.NodeOfSlot(1), 50);
    w.TreeView1_DragDrop();
    EXPECT_EQ(Node(1), "Front desk");
    EXPECT_EQ(Node(2), "<empty>");
    EXPECT_EQ(Record(1), SpeedDB::Record({"Front desk", "555-0100"}));
    EXPECT_EQ(Record(2), std::string(48, ' '));
    EXPECT_EQ(w.tSpeedName->text().toStdString(), "Front desk");
    EXPECT_EQ(w.CurrentSlot, 1);
    EXPECT_EQ(w.CurrentNode, w.NodeOfSlot(1));
    EXPECT_EQ(w.DropHighlight, nullptr);
    EXPECT_EQ(Caption(1), " Front desk");
}

TEST_F(SpeedDialerTest, DropsThatMoveNothing) {
    Golden();
    fDialer& w = Open();
    const std::string before = qvtest::ReadFile(SpeedDBPath());
    const auto drag = [&](QTreeWidgetItem* from, QTreeWidgetItem* to) {
        w.TreeView1_MouseDown(from);
        w.TreeView1_DragOver(to, 50);
        w.TreeView1_DragDrop();
    };
    drag(w.NodeOfSlot(1), w.TreeView1->topLevelItem(1));  // onto a heading
    drag(w.TreeView1->topLevelItem(0), w.NodeOfSlot(3));  // a heading
    drag(w.NodeOfSlot(1), w.NodeOfSlot(1));               // onto itself
    drag(w.NodeOfSlot(3), w.NodeOfSlot(4));               // "<empty>" onto "<empty>"
    drag(w.NodeOfSlot(3), w.NodeOfSlot(1));               // an empty slot erases nothing
    w.TreeView1_MouseDown(w.NodeOfSlot(1));
    w.TreeView1_DragDrop();                               // nothing highlighted
    // None of these drops may change a byte of the file.
    EXPECT_EQ(qvtest::ReadFile(SpeedDBPath()), before);
    EXPECT_EQ(Node(1), "Petra Lindqvo");
}

TEST_F(SpeedDialerTest, DeleteEmptiesTheEntryUnlessTheFocusIsInABox) {
    Golden();
    fDialer& w = Open();
    w.activateWindow();
    Select(w, 1);
    w.tSpeedName->setFocus();
    w.tSpeedName->setCursorPosition(0);
    // Delete inside a text box edits only the text, leaving the slot and the file alone.
    QTest::keyClick(w.tSpeedName, Qt::Key_Delete);
    EXPECT_EQ(w.tSpeedName->text().toStdString(), "etra Lindqvo");
    EXPECT_EQ(Node(1), "Petra Lindqvo");
    w.TreeView1->setFocus();
    // Delete in the tree blanks the 48-byte record, empties the boxes and resets the caption.
    QTest::keyClick(w.TreeView1, Qt::Key_Delete);
    EXPECT_EQ(Node(1), "<empty>");
    EXPECT_EQ(Record(1), std::string(48, ' '));
    EXPECT_TRUE(w.tSpeedName->text().isEmpty());
    EXPECT_EQ(Caption(1), " ");
    // A heading is never deleted; nor is anything from the Dial tab.
    Select(w, 2);
    w.TabStrip1->setCurrentIndex(0);
    QTest::keyClick(&w, Qt::Key_Delete);
    EXPECT_EQ(Node(2), "Front desk");
}

TEST_F(SpeedDialerTest, EscClosesTheWindowWhereverTheFocusIs) {
    Golden();
    // Each entry focuses a different control: a dial button, the tree, or the name box.
    const std::vector<std::function<QWidget*(fDialer&)>> focused{
        [](fDialer& w) { return static_cast<QWidget*>(w.lDial[1]); },
        [this](fDialer& w) { Select(w, 1); return static_cast<QWidget*>(w.TreeView1); },
        [this](fDialer& w) { Select(w, 1); return static_cast<QWidget*>(w.tSpeedName); },
    };
    for (std::size_t i = 0; i < focused.size(); ++i) {
        // QPointer becomes null once the window is destroyed, so isNull after flushing deferred
        // deletes shows that Esc closed and deleted it.
        QPointer<fDialer> w = &Open();
        w->activateWindow();
        QWidget* control = focused[i](*w);
        control->setFocus();
        QTest::keyClick(control, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w.isNull()) << i;
        // Safe when the window is already gone, since CloseDialer acts only on a current window.
        CloseDialer();
    }
}

TEST_F(SpeedDialerTest, ASavedEntryThatCannotBeWrittenSaysSo) {
    // A directory at the file's path makes the save fail.
    std::filesystem::create_directory(SpeedDBPath());
    fDialer& w = Open();
    Select(w, 1);
    QTest::keyClicks(w.tSpeedName, "Ann");
    w.cAssign->click();
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown()[0].title, "Procedure cAssign_Click:  Line 0");
    EXPECT_EQ(boxes_.shown()[0].icon, platform::Icon::Critical);
}

TEST_F(SpeedDialerTest, AButtonDialsItsEntryAsGivenAndCloses) {
    Golden();
    fDialer& w = Open();
    QPointer<fDialer> window(&w);
    w.lDial[3]->click();  // an empty slot
    // An empty slot opens no modem and leaves the window open.
    EXPECT_EQ(modem_, nullptr);
    EXPECT_TRUE(window);
    EXPECT_FALSE(TheDialer().DialInProgress);
    w.lDial[2]->click();
    ASSERT_NE(modem_, nullptr);
    // The stored dialing prefix 9 goes in front of 5550100 with the dash removed, and the modem is
    // then hung up with +++ATH0.
    EXPECT_EQ(modem_->written, "ATDT95550100\r+++ATH0\r");
    EXPECT_THAT(BoxTitles(), ElementsAre("Dialing Front desk 555-0100|Pick up phone after modem dials."));
    // The window is deleted once the dial is made.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
}

TEST_F(SpeedDialerTest, AButtonDoesNothingWithoutAModemDuringAPageOrADial) {
    Golden();
    Load();
    const auto click = [&] {
        fDialer& w = OpenSpeedDialer(*main_);
        w.lDial[1]->click();
    };
    // Four blocking states in turn: port 0, no modem, a page being sent, a dial in progress. None
    // may open the modem or show a box.
    mainwindow::fMainTestAccess::Settings(*main_).DialPort = 0;
    click();
    mainwindow::fMainTestAccess::Settings(*main_).DialPort = 2;
    mainwindow::fMainTestAccess::Settings(*main_).ModemInstalled = false;
    click();
    mainwindow::fMainTestAccess::Settings(*main_).ModemInstalled = true;
    paging_ = true;
    click();
    paging_ = false;
    TheDialer().DialInProgress = true;
    click();
    EXPECT_EQ(modem_, nullptr);
    EXPECT_TRUE(boxes_.shown().empty());
    // The window stays open through all four clicks.
    ASSERT_NE(fDialer::Current(), nullptr);
}

TEST_F(SpeedDialerTest, SetupShowsTheSettings) {
    Set("Caller ID", "UseAreaCode", "1");
    // The key AreaCode3 fills tAreaCode[2]: the keys count from 1 and the boxes from 0.
    Set("Caller ID", "AreaCode3", "555");
    fDialer& w = Open();
    EXPECT_TRUE(w.cModemInst->isChecked());
    EXPECT_EQ(w.tModemPort->text().toStdString(), "2");
    EXPECT_EQ(w.tPrefix->text().toStdString(), "9");
    EXPECT_EQ(w.tModemLine->text().toStdString(), "1");
    EXPECT_TRUE(w.fpLocalDialing->isChecked());
    EXPECT_EQ(w.tAreaCode[0]->text().toStdString(), "");
    EXPECT_EQ(w.tAreaCode[2]->text().toStdString(), "555");
    EXPECT_FALSE(w.oWait->isChecked());
    CloseDialer();

    // With port 0 and no modem, the port box and prefix show empty and the dependent controls are
    // disabled.
    mainwindow::fMainTestAccess::Settings(*main_).DialPort = 0;
    mainwindow::fMainTestAccess::Settings(*main_).ModemInstalled = false;
    fDialer& none = Open();
    EXPECT_TRUE(none.tModemPort->text().isEmpty());
    EXPECT_TRUE(none.tPrefix->text().isEmpty());
    EXPECT_FALSE(none.fpLocalDialing->isChecked());
    EXPECT_FALSE(none.fpLocalDialing->isEnabled());
    EXPECT_FALSE(none.tModemPort->isEnabled());
    EXPECT_FALSE(none.oWait->isEnabled());
}

TEST_F(SpeedDialerTest, TheModemSwitchTakesLocalDialingWithIt) {
    Set("Caller ID", "UseAreaCode", "1");
    fDialer& w = Open();
    w.TabStrip1->setCurrentIndex(2);
    // Turning the modem off unchecks local dialing and saves UseAreaCode as false at once; turning
    // it back on leaves it unchecked.
    w.cModemInst->click();
    EXPECT_FALSE(w.fpLocalDialing->isChecked());
    EXPECT_FALSE(w.fpLocalDialing->isEnabled());
    EXPECT_FALSE(main_->Settings().UseAreaCode);
    EXPECT_FALSE(w.tPrefix->isEnabled());
    EXPECT_FALSE(w.lModemLine->isEnabled());
    w.cModemInst->click();
    EXPECT_TRUE(w.fpLocalDialing->isEnabled());
    EXPECT_FALSE(w.fpLocalDialing->isChecked());
    EXPECT_TRUE(w.tPrefix->isEnabled());
    w.fpLocalDialing->setChecked(true);
    // setChecked does not emit clicked, so the signal is sent by hand to run the handler.
    emit w.fpLocalDialing->clicked(true);
    EXPECT_TRUE(main_->Settings().UseAreaCode);
}

TEST_F(SpeedDialerTest, ApplyStoresTheSetupButNeverTheCallerNumberPrefixSwitch) {
    Set("Caller ID", "StripPrefix", "1");
    fDialer& w = Open();
    w.fpLocalDialing->setChecked(true);
    emit w.fpLocalDialing->clicked(true);
    w.tAreaCode[0]->setText("555");
    // Blank and padded entries are stored trimmed: " " becomes "" and " 8, " becomes "8,". An
    // empty port is stored as 0 and shown as 0.
    w.tAreaCode[1]->setText(" ");
    w.tPrefix->setText(" 8, ");
    w.tModemPort->setText("");
    w.tModemLine->setText("3");
    // The click turns the wait option on, so WaitForDTFM is true after Apply.
    w.oWait->click();
    w.cmdApply->click();
    EXPECT_EQ(Stored("Caller ID", "UseAreaCode"), "1");
    EXPECT_EQ(Stored("Caller ID", "AreaCode1"), "555");
    EXPECT_EQ(Stored("Caller ID", "AreaCode2"), "");
    EXPECT_EQ(Stored("Caller ID", "StripPrefix"), "1");
    EXPECT_EQ(Stored("Ports", "ModemInstalled"), "1");
    EXPECT_EQ(Stored("Ports", "DialPort"), "0");
    EXPECT_EQ(Stored("Ports", "DialLine"), "3");
    EXPECT_EQ(Stored("Ports", "DialPrefix"), "8,");
    EXPECT_EQ(w.tModemPort->text().toStdString(), "0");
    const settings::AppSettings& s = main_->Settings();
    EXPECT_EQ(s.DialPort, 0);
    EXPECT_EQ(s.DialLine, 3);
    EXPECT_EQ(s.AreaCode1, "555");
    EXPECT_EQ(s.AreaCode2, "");
    EXPECT_TRUE(s.WaitForDTFM);
    EXPECT_NE(fDialer::Current(), nullptr);  // the window stays open
}

TEST_F(SpeedDialerTest, TheUnitsSerialPortIsNoDialingPort) {
    fDialer& w = Open();
    // With the serial unit, port 1 clashes: Apply shows the error and stores nothing, so the
    // prefix 7 is dropped as well.
    w.tModemPort->setText("1");
    w.tPrefix->setText("7");
    w.cmdApply->click();
    EXPECT_THAT(BoxTitles(), ElementsAre("Comm Port Error|CID Serial Port And Modem Dialing Port Conflict"));
    EXPECT_EQ(Stored("Ports", "DialPort"), "2");
    EXPECT_EQ(Stored("Ports", "DialPrefix"), "9");
    EXPECT_EQ(main_->Settings().DialPort, 2);
    CloseDialer();
    // The main window is destroyed so that the next Load reads the new hardware name.
    main_.reset();

    // An Ethernet unit has no serial port to meet.
    Set("Ports", "HardwareName", "Whozz Calling 4 or 8 Ethernet");
    Load();
    fDialer& ethernet = Open();
    ethernet.tModemPort->setText("1");
    ethernet.cmdApply->click();
    EXPECT_EQ(Stored("Ports", "DialPort"), "1");
}

}  // namespace
}  // namespace dialing::testing
