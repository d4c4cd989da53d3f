// The settings dialog on the main window: what it shows when it opens,
// what Apply does to the running program and the settings file, the port
// list, the Blocking page's transfers and the small tools.
#include "tests/monitor/notify/settings/window/ConfigFixture.h"
#include "tests/monitor/mainwindow/fMainTestAccess.h"

#include "common/DataFolders.h"
#include "monitor/core/logs/StatusText.h"
#include "monitor/mainwindow/LineStatusGrid.h"
#include "monitor/notify/popup/frmMessenger.h"
#include "platform/ProfileFile.h"
#include "monitor/notify/mail/StoredPassword.h"
#include "platform/AnsiText.h"
#include "platform/Help.h"
#include "platform/testing/FileDialogTyping.h"
#include "platform/testing/LayoutCheck.h"
#include "tests/support/PlantedFiles.h"
#include "tests/support/PseudoTerminal.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gmock/gmock.h>

#include <array>
#include <functional>
#include <utility>

namespace settingsdialog::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Converts through platform::ToAnsi so each expectation compares plain std::string values; the
// combo-box overload beside it reads the shown text, not the index, so a combo with nothing
// selected reads as "".
std::string Text(const QLineEdit* box) { return platform::ToAnsi(box->text()); }
std::string Text(const QComboBox* box) { return platform::ToAnsi(box->currentText()); }

// Every item in list order, whether selected or not, so a whole list (ports, times of day) is
// checked at once and a wrong order or an extra entry fails.
std::vector<std::string> Entries(const QComboBox* box) {
    std::vector<std::string> entries;
    for (int i = 0; i < box->count(); ++i) entries.push_back(platform::ToAnsi(box->itemText(i)));
    return entries;
}

// A click on a frame's caption box, as the user gives it.
void ClickCaptionBox(QGroupBox* frame) {
    // setChecked alone does not emit clicked, which Qt sends only for a user's click; flipping the
    // state first and then emitting clicked with the new state gives listeners on clicked the same
    // signal and value a mouse click would.
    frame->setChecked(!frame->isChecked());
    emit frame->clicked(frame->isChecked());
}

// A file's lines, so a difference names its line.
std::vector<std::string> Lines(const std::string& text) {
    // Splits on '\n' only, so a '\r' before it stays in the line and CRLF files keep their
    // carriage returns; "a\n\nb" gives "a", "", "b", a trailing '\n' adds no empty line, and empty
    // text gives no lines.
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c != '\n') line += c;
        else lines.push_back(std::exchange(line, {}));
    }
    // A last line without a line end is still kept, so "a\nb" gives two lines. "a" and "a\n" both
    // give {"a"}, which is why callers also compare the raw bytes.
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// Tab captions in strip order; comparing the vector checks both which pages exist and their order.
std::vector<std::string> Tabs(const Config& c) {
    std::vector<std::string> tabs;
    for (int i = 0; i < c.TabStrip1->count(); ++i) tabs.push_back(c.TabStrip1->tabText(i).toStdString());
    return tabs;
}

// Each title is followed by ';', so two boxes "A" then "B" give "A;B;"; HasSubstr("X;") then needs
// a title ending in X, and an exact match checks the count and the order of the boxes.
std::string Titles(const platform::testing::ScriptedMessageBoxes& boxes) {
    std::string titles;
    for (const platform::BoxRequest& b : boxes.shown()) titles += b.title + ";";
    return titles;
}

// ---- loading

TEST_F(ConfigFixture, FixtureFileLoadsIntoEveryPage) {
    // The fixture file drives every page; each block of expectations below reads one page's
    // controls straight after loading, before any handler runs.
    Config& c = Open();
    EXPECT_EQ(Tabs(c), (std::vector<std::string>{"Main", "LAN", "Options", "Popups", "Email", "Pager", "Speech",
                                                 "Blocking"}));
    EXPECT_EQ(c.CurrentTab(), "Main");
    EXPECT_EQ(Text(c.ComboDrolm), "Whozz Calling 4/8 Deluxe (Serial)");
    EXPECT_EQ(c.m_sModelCode, "4");
    EXPECT_EQ(Text(c.tActiveLines), "4");
    EXPECT_TRUE(c.cDrolm_Attached->isChecked());
    EXPECT_EQ(Entries(c.cboPorts),
              (std::vector<std::string>{"1 - /dev/ttyS0", "2 - /dev/ttyS1 - Busy", "3 - /dev/ttyS2"}));
    // The third entry is selected even though the second one is marked Busy.
    EXPECT_EQ(Text(c.cboPorts), "3 - /dev/ttyS2");
    EXPECT_TRUE(c.cmdProperties->isVisibleTo(&c));
    EXPECT_FALSE(c.cDownload->isEnabled());
    EXPECT_TRUE(c.chkStrip9->isChecked());
    // LAN: the server of a serial unit on this PC.
    EXPECT_TRUE(c.cServer->isChecked());
    EXPECT_FALSE(c.fpClient->isEnabled());
    EXPECT_EQ(c.fpServer->title().toStdString(), "Serial Port Models Only (Drolm Attached)");
    EXPECT_EQ(c.lblIP->text().toStdString(), "Network IP Address: 127.0.0.1");
    // Options, Popups.
    EXPECT_TRUE(c.oClickX[1]->isChecked());
    EXPECT_EQ(Text(c.tHist), "7");
    EXPECT_TRUE(c.chkPopMain->isChecked());
    EXPECT_TRUE(c.chkPopBalloon->isChecked());
    EXPECT_TRUE(c.oStackSide[0]->isChecked());
    EXPECT_TRUE(c.fpMessangerPops->isChecked());
    EXPECT_TRUE(c.fpAutoClose->isChecked());
    // AutoClosePopUp without AutoClosePopTime1: five seconds.
    EXPECT_TRUE(c.oAutoClose[0]->isChecked());
    EXPECT_EQ(Text(c.ClosePopupTime[0]), "5");
    EXPECT_EQ(Text(c.ClosePopupTime[1]), "");
    // Email: lines 1 and 3 of 4 ticked.
    ASSERT_EQ(c.LVMailOnly->topLevelItemCount(), 4);
    // The leading space is part of the item's text, so the comparison keeps it.
    EXPECT_EQ(c.LVMailOnly->topLevelItem(0)->text(0).toStdString(), " Line 1");
    EXPECT_TRUE(c.IsLViewChecked(0));
    EXPECT_FALSE(c.IsLViewChecked(1));
    EXPECT_TRUE(c.IsLViewChecked(2));
    // Only four rows exist (indices 0 to 3), so index 4 is past the end and is expected to read as
    // unticked rather than fail.
    EXPECT_FALSE(c.IsLViewChecked(4));
    EXPECT_EQ(Text(c.tSMTP), "mail.example.com");
    EXPECT_EQ(Text(c.tCC), "boss@example.com");
    EXPECT_TRUE(c.frpAuth->isChecked());
    EXPECT_TRUE(c.tSubject->isEnabled());
    // Pager: alpha.
    EXPECT_FALSE(c.fpPagertype[0]->isChecked());
    EXPECT_TRUE(c.fpPagertype[1]->isChecked());
    EXPECT_EQ(Text(c.tInit), "atz");
    // Schedules: 9:00am to midnight for speech, 10:30pm to 6:00am for pages.
    ASSERT_EQ(c.lSpeechStart[0]->count(), 48);
    EXPECT_EQ(Entries(c.lSpeechStart[0])[0], "12:00am");
    EXPECT_EQ(Entries(c.lSpeechStart[0])[3], "1:30am");
    EXPECT_EQ(Entries(c.lSpeechStart[0])[24], "12:00pm");
    EXPECT_EQ(Entries(c.lSpeechStart[0])[47], "11:30pm");
    EXPECT_EQ(Text(c.lSpeechStart[0]), "9:00am");
    EXPECT_EQ(Text(c.lPageStart[0]), "10:30pm");
    EXPECT_EQ(Text(c.lPageStart[1]), "6:00am");
    EXPECT_EQ(Text(c.tRepeat), "3");
    // Blocking: toggles Buk tick both boxes.
    EXPECT_TRUE(c.cSuppressRing->isChecked());
    EXPECT_TRUE(c.cBlockPassCalls[0]->isChecked());
    EXPECT_TRUE(c.cLogBlocked->isChecked());
    // The loading flag is cleared once Open returns, so handlers called by later tests act as the
    // user's changes.
    EXPECT_FALSE(c.m_bLoading);
}

TEST_F(ConfigFixture, FirstStartWithoutKeysShowsTheDefaults) {
    // An empty file, so every control shows the value the code falls back to when the key is
    // absent.
    qvtest::WriteFile(ini_, "");
    Config& c = Open();
    // What the close box does without the key: it hides the window.
    EXPECT_TRUE(c.oClickX[1]->isChecked());
    EXPECT_EQ(Text(c.tHist), "1");
    EXPECT_EQ(Text(c.ClosePopupTime[0]), "");
    EXPECT_EQ(Text(c.ClosePopupTime[1]), "");
    EXPECT_EQ(Text(c.tTO), "");
    // These text boxes are expected to hold a single space, not an empty string, when their keys
    // are absent.
    for (const QLineEdit* box : {c.tCC, c.tReplyTo, c.tSMTP, c.tSubject, c.tLogin}) EXPECT_EQ(Text(box), " ");
    // No e-mail or speech button: no Email and Speech pages; model 0
    // on a serial unit selects the second separator and has no Blocking.
    std::vector<std::string> pages{"Main", "LAN", "Options", "Popups"};
    // Whether the Pager page exists follows the main window's Pager toolbar button, so the
    // expected list is built from that button instead of being fixed.
    if (window_->ToolbarButton("Pager")->isVisible()) pages.push_back("Pager");
    EXPECT_EQ(Tabs(c), pages);
    EXPECT_EQ(c.ComboDrolm->currentIndex(), 7);
    EXPECT_FALSE(c.cmdProperties->isVisibleTo(&c));
    // Pager type -1 by default: both frames cleared.
    EXPECT_FALSE(c.fpPagertype[0]->isChecked());
    EXPECT_FALSE(c.fpPagertype[1]->isChecked());
}

TEST_F(ConfigFixture, AutoClosingWithoutMessengerPopupsOrItsKeyIsShownOffAndLeftUnstored) {
    Set("Options", "PopMessenger", "0");
    // Writing nullopt removes the key, so the load sees no EnableAutoCloseSettings at all.
    platform::profile::WriteString(ini_, "Options", "EnableAutoCloseSettings", std::nullopt);
    Config& c = Open();
    EXPECT_FALSE(c.fpAutoClose->isEnabled());
    EXPECT_FALSE(c.fpAutoClose->isChecked());
    c.OkButton_Click();
    EXPECT_EQ(Ini("Options", "EnableAutoCloseSettings"), "<none>");
    EXPECT_EQ(Ini("Options", "PopMessenger"), "0");
}

// Messenger pop-ups off: the closing the file holds is shown greyed, kept by
// an Apply, and in force again once the user ticks messenger pop-ups.
TEST_F(ConfigFixture, AutoClosingIsKeptAsStoredWhileMessengerPopupsAreOff) {
    Set("Options", "PopMessenger", "0");
    Set("Options", "AutoClosePopTime1", "12");
    Config& c = Open();
    EXPECT_FALSE(c.fpAutoClose->isEnabled());
    EXPECT_TRUE(c.fpAutoClose->isChecked());
    EXPECT_TRUE(c.oAutoClose[0]->isChecked());
    EXPECT_EQ(Text(c.ClosePopupTime[0]), "12");
    // The whole file is kept byte for byte, so any write, even one that rewrites the same values,
    // fails the comparison after Apply.
    const std::string before = qvtest::ReadFile(ini_);
    c.OKbutton->click();
    EXPECT_EQ(qvtest::ReadFile(ini_), before);
    EXPECT_EQ(Ini("Options", "AutoClosePopTime1"), "12");
    EXPECT_EQ(Ini("Options", "EnableAutoCloseSettings"), "1");

    // Ticking messenger pop-ups enables the auto-close frame and its time box without reloading,
    // and the 12 seconds held since the load come back into force.
    ClickCaptionBox(c.fpMessangerPops);
    EXPECT_TRUE(c.fpAutoClose->isEnabled());
    EXPECT_TRUE(c.ClosePopupTime[0]->isEnabled());
    c.OKbutton->click();
    EXPECT_EQ(Ini("Options", "PopMessenger"), "1");
    EXPECT_EQ(Ini("Options", "EnableAutoCloseSettings"), "1");
    EXPECT_EQ(Ini("Options", "AutoClosePopUp"), "1");
    EXPECT_EQ(Ini("Options", "AutoClosePopTime1"), "12");
}

// Every page of the dialog, in the configurations that leave controls
// unloaded, cleared or disabled: an Apply the user did not touch stores
// nothing, in the file or the per-user store, and changes nothing the
// file holds.
TEST_F(ConfigFixture, AnUntouchedApplyStoresNothing) {
    // The fixture is rewritten at the start of each case, so no case sees what an earlier one
    // stored.
    const std::string fixture = qvtest::DataFile("notify/settings/Quorvane-settings.ini");
    // Each case is a name plus (section, key, value) triples set on top of the fixture before the
    // dialog opens.
    const struct {
        const char* name;
        std::vector<std::array<const char*, 3>> keys;
    } cases[] = {
        {"a serial 4/8 unit serving the LAN", {}},
        {"an Ethernet 4/8 unit",
         {{"Ports", "HardwareName", "Whozz Calling 4/8 Deluxe (Ethernet)"}, {"Network", "SharePhonebook", "1"},
          {"Network", "FilterLine", "2"}, {"Debug", "Network", "1"}, {"Ports", "DownLoad", "1"}}},
        {"messenger pop-ups off",
         {{"Options", "PopMessenger", "0"}, {"Options", "AutoClosePopTime1", "12"},
          {"Options", "AutoClosePopUpEndCall", "1"}, {"Options", "AutoClosePopTime2", "4"}}},
        {"a unit that reports no call end",
         {{"Ports", "DrolmHardware", "5"}, {"Ports", "HardwareName", "Whozz Calling Lite/POS/Basic (Serial)"},
          {"Options", "AutoClosePopUpEndCall", "1"}, {"Options", "AutoClosePopTime2", "3"},
          {"Ports", "EraseMemory", "1"}}},
        {"a unit without the Blocking page",
         {{"Ports", "DrolmHardware", "3"}, {"Ports", "HardwareName", "Whozz Calling 2 Deluxe (Serial)"},
          {"Ports", "WhiteList", "1"}}},
        {"a model the list does not name", {{"Ports", "DrolmHardware", "7"}}},
        {"a LAN client without the unit",
         {{"Network", "Drolm_Attached", "0"}, {"Network", "NetServer", "0"}, {"Network", "NetClient", "1"},
          {"Network", "ShareLogs", "1"}, {"Network", "FilterLine", "2"}}},
        {"values the controls cannot show",
         {{"Options", "SpeechVolume", "150"}, {"Options", "SpeechSpeed", "-30"},
          {"Options", "LineStatusGridFont", "13"}, {"Schedule", "MailEnd", "99"}, {"Pager", "Type", "7"},
          {"Options", "Wnd_Color", "0"}, {"Email", "Password", "~garbled"}, {"Options", "SpeechVoiceName", "Nobody"},
          {"Options", "SpeechSapiVersion", "5"}, {"Options", "StackSide", "2"}}},
        {"no keys at all", {}},
    };
    const std::string store = platform::userstore::StorePath(DataFolders::kApplicationTitle);
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        // The case is picked out by its name: only "no keys at all" starts from an empty file, so
        // renaming that case changes what it tests.
        qvtest::WriteFile(ini_, std::string(t.name) == "no keys at all" ? "" : fixture);
        // A known entry is put in the per-user store first, so the store is never empty and any
        // rewrite of it shows up in the line comparison.
        platform::userstore::Write(DataFolders::kApplicationTitle, "CallHandling", "AbandonedOutDial", "5");
        for (const auto& k : t.keys) Set(k[0], k[1], k[2]);
        Config& c = Open();
        // The running grid's font size is taken before Apply, so a stored size the controls cannot
        // show (the case with LineStatusGridFont 13) must not change the live grid either.
        const int gridFont = window_->Controls().grid1->font().pointSize();
        const std::string file = qvtest::ReadFile(ini_);
        const std::vector<std::string> user = Lines(qvtest::ReadFile(store));
        c.OKbutton->click();
        // Line by line first, so a failure names the first differing line; the byte comparison
        // after it also catches differences Lines hides, such as "a" against "a\n".
        EXPECT_THAT(Lines(qvtest::ReadFile(ini_)), ElementsAreArray(Lines(file)));
        EXPECT_EQ(qvtest::ReadFile(ini_), file) << "the file's layout was changed";
        EXPECT_THAT(Lines(qvtest::ReadFile(store)), ElementsAreArray(user));
        EXPECT_EQ(window_->Controls().grid1->font().pointSize(), gridFont);
        // The dialog is deleted and the window reset at the end of each case, so the next case
        // opens a new window and dialog on its own file.
        delete dialog_.data();
        window_.reset();
    }
}

// The search resumes after the inserted text, so a replacement that contains the searched text is
// not replaced again; ReplaceAll("a=b=c", "=", " = ") gives "a = b = c".
std::string ReplaceAll(std::string text, const std::string& what, const std::string& with) {
    for (std::size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += with.size())
        text.replace(at, what.size(), with);
    return text;
}

// A settings file laid out by hand, or by an older version, is the user's:
// an Apply that stores no key leaves it byte for byte; one that stores a
// key tidies it as the program lays its files out.
TEST_F(ConfigFixture, AnUntouchedApplyLeavesAHandEditedFileByteForByte) {
    // With the view the window stores as it loads, so the load has nothing to add.
    const std::string fixture =
        ReplaceAll(qvtest::DataFile("notify/settings/Quorvane-settings.ini"), "[Options]\r\n", "[Options]\r\nScreenView=1\r\n");
    // Each case holds a name and an edit that turns the fixture into the hand-laid-out file to
    // test.
    const struct {
        const char* name;
        std::function<std::string(const std::string&)> edit;
    } cases[] = {
        {"no blank lines, as older versions wrote it",
         [](const std::string& t) { return ReplaceAll(t, "\r\n\r\n", "\r\n"); }},
        {"line feeds only", [](const std::string& t) { return ReplaceAll(t, "\r\n", "\n"); }},
        {"comments and several blank lines",
         [](const std::string& t) { return "; set up by hand\r\n" + ReplaceAll(t, "\r\n[", "\r\n\r\n\r\n; next\r\n["); }},
        {"blanks around the equals signs", [](const std::string& t) { return ReplaceAll(t, "=", " = "); }},
        {"a byte-order mark", [](const std::string& t) { return "\xEF\xBB\xBF" + t; }},
        {"no line end after the last line", [](const std::string& t) { return t.substr(0, t.size() - 2); }},
        {"lower-case names", [](const std::string& t) { return ReplaceAll(ReplaceAll(t, "[Ports]", "[ports]"), "ActiveLines", "activelines"); }},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        const std::string edited = t.edit(fixture);
        // If an edit found nothing to replace, the case would prove nothing, so an edit that
        // leaves the fixture unchanged stops the case here.
        ASSERT_NE(edited, fixture);
        qvtest::WriteFile(ini_, edited);
        Config& c = Open();
        c.OKbutton->click();
        // An Apply that stores no key must return the edited bytes unchanged, whatever their
        // layout.
        EXPECT_EQ(qvtest::ReadFile(ini_), edited);
        // A key stored: the file is laid out as the program lays it out.
        c.chkPopBalloon->click();
        c.OKbutton->click();
        // The default of 9 tells a missing or unreadable key apart from the stored 0.
        EXPECT_EQ(platform::profile::ReadInt(ini_, "Options", "TrayBalloon", 9), 0);
        // Once a key is written, the file is expected to carry a blank line before [Network], the
        // layout the program writes, even in the cases that removed blank lines.
        EXPECT_NE(qvtest::ReadFile(ini_).find("\r\n\r\n[Network]"), std::string::npos);
        delete dialog_.data();
        window_.reset();
    }
}

// The close box's choice is stored when the user makes it, and again when
// the user takes it back in the same opening.
TEST_F(ConfigFixture, WhatTheCloseBoxDoesIsStoredWhenTheUserChoosesIt) {
    // The key is removed so the loaded choice comes from the default, not from the file.
    platform::profile::WriteString(ini_, "Options", "ClickX", std::nullopt);
    Config& c = Open();
    c.SelectTab("Options");
    // Option 0 is stored as "1" and option 1 as "0": the index and the stored value run opposite
    // ways.
    c.oClickX[0]->click();
    c.OkButton_Click();
    EXPECT_EQ(Ini("Options", "ClickX"), "1");
    // Going back to the other option in the same opening is still written, so the dialog does not
    // treat it as unchanged relative to the load.
    c.oClickX[1]->click();
    c.OkButton_Click();
    EXPECT_EQ(Ini("Options", "ClickX"), "0");
}

TEST_F(ConfigFixture, MailLinesBeyondTheLineCountAreLeftOut) {
    Set("Ports", "ActiveLines", "2");
    Config& c = Open();
    ASSERT_EQ(c.LVMailOnly->topLevelItemCount(), 2);
    EXPECT_TRUE(c.IsLViewChecked(0));
    EXPECT_FALSE(c.IsLViewChecked(1));
}

TEST_F(ConfigFixture, ModelSevenSelectsNoEntryAndSaysSo) {
    // Model 7 matches no list entry, so the combo has no selection (index -1) and a box tells the
    // user, while the Blocking page is still built.
    Set("Ports", "DrolmHardware", "7");
    Config& c = Open();
    EXPECT_EQ(c.ComboDrolm->currentIndex(), -1);
    EXPECT_THAT(Titles(boxes_), ::testing::HasSubstr("Quorvane Verasco;"));
    EXPECT_EQ(boxes_.shown().front().text, "You must select a hardware model from the droplist");
    EXPECT_TRUE(c.HasTab("Blocking"));
}

// Model 7, which no entry names: the pages show the stored settings, and an
// untouched Apply gives the unit and the file back what they held.
TEST_F(ConfigFixture, ModelSevenUntouchedKeepsItsTogglesAndTheUnitsBlocking) {
    // A fixture of its own, so the applied result can be compared with a golden file as a whole.
    qvtest::WriteFile(ini_, qvtest::DataFile("notify/settings/Quorvane-model7.ini"));
    Config& c = Open();
    ASSERT_EQ(c.ComboDrolm->currentIndex(), -1);
    EXPECT_TRUE(c.HasTab("Blocking"));
    EXPECT_TRUE(c.cSuppressRing->isChecked());
    EXPECT_TRUE(c.cBlockPassCalls[0]->isChecked());
    EXPECT_TRUE(c.cLogBlocked->isChecked());
    EXPECT_TRUE(c.cDownload->isChecked());
    EXPECT_TRUE(c.cEraseMem->isChecked());
    c.OkButton_Click();
    EXPECT_EQ(Titles(boxes_), "Quorvane Verasco;Quorvane Preferences;");
    const std::string stored = platform::profile::ReadString(ini_, "Email", "Password", "", 500);
    // The protected password differs from one Apply to the next, so it is overwritten with a fixed
    // text before the whole file is compared with the golden copy.
    platform::profile::WriteString(ini_, "Email", "Password", "<protected>");
    EXPECT_EQ(qvtest::ReadFile(ini_), qvtest::DataFile("notify/settings/Quorvane-model7-applied.ini"));
    // The driver receives the stored switch, model 7, the toggles and a re-initialisation in this
    // order, as for a listed model.
    EXPECT_THAT(driverLog_, ElementsAre("IgnoreBlocked 1", "IgnoreBlocked 1", "Hardware 7", "ExtraInit Buk",
                                        "InitBox", "DebugHardware 0"));
    EXPECT_TRUE(window_->Settings().IgnoreBlockedCalls);
}

// A model without the Blocking page loads none of its boxes: Apply leaves
// the stored switch and toggles as they were.
TEST_F(ConfigFixture, AModelWithoutBlockingKeepsTheStoredBlockingKeys) {
    // Model 3 with its own name: a unit without the Blocking page, so none of that page's controls
    // are loaded.
    Set("Ports", "DrolmHardware", "3");
    Set("Ports", "HardwareName", "Whozz Calling 2 Deluxe (Serial)");
    Config& c = Open();
    ASSERT_FALSE(c.HasTab("Blocking"));
    c.OkButton_Click();
    // The blocking switch and the toggles come through Apply as stored, and the running setting
    // still follows the switch.
    EXPECT_EQ(Ini("Ports", "IgnoreBlocked"), "1");
    EXPECT_EQ(Ini("Ports", "DrolmToggles"), "Buk");
    EXPECT_TRUE(window_->Settings().IgnoreBlockedCalls);
}

TEST_F(ConfigFixture, EthernetUnitRunningMakesThisPcAClient) {
    // Only the hardware name changes; the Ethernet entry alone moves the dialog into client mode
    // on load.
    Set("Ports", "HardwareName", "Whozz Calling 4/8 Deluxe (Ethernet)");
    Config& c = Open();
    EXPECT_EQ(Text(c.ComboDrolm), "Whozz Calling 4/8 Deluxe (Ethernet)");
    EXPECT_FALSE(c.cDrolm_Attached->isChecked());
    // The attached box is both cleared and disabled, so the user cannot claim a serial unit for an
    // Ethernet model.
    EXPECT_FALSE(c.cDrolm_Attached->isEnabled());
    EXPECT_TRUE(c.m_bClientMode);
    EXPECT_TRUE(c.fpClient->isEnabled());
    EXPECT_TRUE(c.HasTab("Blocking"));
    EXPECT_FALSE(c.chkDebugLAN->isEnabled());
    // No serial ports are listed for an Ethernet unit.
    EXPECT_EQ(c.cboPorts->count(), 0);
}

TEST_F(ConfigFixture, ChoosingAnEthernetEntryTurnsOnClientModeWithTheSharedChoices) {
    Set("Network", "ShareLogs", "1");
    Config& c = Open();
    // The entry is picked by its text so the test does not depend on list positions; the click
    // handler is then run directly to act on the new selection.
    c.ComboDrolm->setCurrentIndex(c.ComboDrolm->findText("Whozz Calling 2 Deluxe (Ethernet)"));
    c.ComboDrolm_Click();
    EXPECT_FALSE(c.cDrolm_Attached->isChecked());
    EXPECT_FALSE(c.cDrolm_Attached->isEnabled());
    EXPECT_TRUE(c.m_bClientMode);
    // The shared choices follow the stored keys: the phonebook share is off so its picker stays
    // disabled, while ShareLogs=1 ticks the logs box and enables its picker.
    EXPECT_TRUE(c.cPhonebook->isEnabled());
    EXPECT_FALSE(c.cPhonebook->isChecked());
    EXPECT_FALSE(c.cmdPickDB[0]->isEnabled());
    EXPECT_TRUE(c.cLogs->isEnabled());
    EXPECT_TRUE(c.cLogs->isChecked());
    EXPECT_TRUE(c.cmdPickDB[1]->isEnabled());
    EXPECT_FALSE(c.HasTab("Blocking"));
    // The main window's block-list menu item follows the missing Blocking page.
    EXPECT_FALSE(window_->MenuItem("Add To &Block List")->isEnabled());
    // Unticking "Receive Calls For Line" puts 0 in the line box.
    c.chkFilterLine->setChecked(true);
    c.chkFilterLine->setChecked(false);
    EXPECT_EQ(Text(c.txtFilterLine), "0");
}

TEST_F(ConfigFixture, PagesOpenTheirHelpAndPassTheLayoutCheck) {
    std::vector<std::string> opened;
    // The opener records each help path and reports success, so no help viewer starts.
    platform::SetHelpOpener([&opened](const std::string& path) {
        opened.push_back(path);
        return true;
    });
    Config& c = Open();
    const std::map<std::string, int> help{{"Main", 370},  {"LAN", 360},    {"Options", 30},  {"Popups", 0},
                                          {"Email", 50},  {"Pager", 40},   {"Speech", 320}, {"Blocking", 310}};
    for (const std::string& tab : Tabs(c)) {
        c.SelectTab(tab);
        QApplication::processEvents();
        EXPECT_EQ(c.HelpContext(), help.at(tab)) << tab;
        EXPECT_THAT(platform::testing::LayoutFaults(c), IsEmpty()) << tab;
    }
    // The opener is reset so later tests do not write into this test's local vector.
    platform::SetHelpOpener(nullptr);
}

// Where the first Tab press from the dialog's resting focus lands.
QWidget* FirstTabStopFrom(QWidget* from) {
    // Walks the focus chain from the widget after `from` until it comes back round; the first one
    // whose policy includes Tab focus and which is visible and enabled wins, and nullptr means
    // nothing takes Tab focus.
    for (QWidget* w = from->nextInFocusChain(); w != from; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()) return w;
    return nullptr;
}

TEST_F(ConfigFixture, TabStartsAtThePagesFirstControl) {
    Config& c = Open();
    QApplication::processEvents();
    // The dialog rests its focus on tFocus, not on the page's first control, so the first Tab
    // press lands on that control.
    ASSERT_EQ(c.focusWidget(), c.tFocus);
    EXPECT_EQ(FirstTabStopFrom(c.tFocus), c.ComboDrolm);
    // A real key press confirms the focus chain walk matches what Qt does.
    QTest::keyClick(c.tFocus, Qt::Key_Tab);
    EXPECT_EQ(c.focusWidget(), c.ComboDrolm);
    c.SelectTab("LAN");
    QApplication::processEvents();
    ASSERT_EQ(c.focusWidget(), c.tFocus);
    // After a page change focus returns to tFocus, and the first Tab stop is now that page's first
    // control.
    EXPECT_EQ(FirstTabStopFrom(c.tFocus), c.cServer);
}

TEST_F(ConfigFixture, OneDialogAtATimeAndEscapeClosesWithoutStoring) {
    Config& c = Open();
    // A second Open returns the dialog already shown instead of making another.
    EXPECT_EQ(Config::Open(*window_, {}), &c);
    c.tSubject->setText("Changed");
    const std::string before = qvtest::ReadFile(ini_);
    QTest::keyClick(&c, Qt::Key_Escape);
    // Deferred deletes are processed so a dialog closed with deleteLater is gone before Instance
    // is checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Config::Instance(), nullptr);
    // The subject typed before Escape is not written.
    EXPECT_EQ(qvtest::ReadFile(ini_), before);
}

// ---- Apply

TEST_F(ConfigFixture, ApplyWritesTheGoldenFileAndReinitialisesTheUnit) {
    Config& c = Open();
    c.tSubject->setText("New Call");
    c.tPassword->setText("s3cret");
    // Ticks the second line on the Email page.
    c.LVChecked(1, true);
    // Index 0 is 12:00am; as the speech end it is held in the running schedule as "23:59".
    c.lSpeechStart[1]->setCurrentIndex(0);
    c.OkButton_Click();
    // The password alone differs with each protection: it is checked apart.
    const std::string stored = platform::profile::ReadString(ini_, "Email", "Password", "", 500);
    EXPECT_EQ(mail::PasswordFromStored(stored).clear, "s3cret");
    EXPECT_EQ(stored.front(), mail::kProtectedMarker);
    platform::profile::WriteString(ini_, "Email", "Password", "<protected>");
    EXPECT_EQ(qvtest::ReadFile(ini_), qvtest::DataFile("notify/settings/Quorvane-applied.ini"));

    // The port did not change: no re-open, but the unit is re-initialised.
    EXPECT_THAT(driverLog_, ElementsAre("IgnoreBlocked 1", "IgnoreBlocked 1", "Hardware 4", "ExtraInit Buk",
                                        "InitBox", "DebugHardware 0"));
    // The LAN role stays server, so the network is started once.
    EXPECT_THAT(lan_, ElementsAre("StartNet"));
    EXPECT_EQ(window_->PanelText(1), " Network Server");
    EXPECT_EQ(window_->Settings().Schedule.SpeechEnd, "23:59");
    // 10:30pm and 6:00am run as "22:30" and "06:00", in 24-hour form with two-digit hours.
    EXPECT_EQ(window_->Settings().Schedule.PageStart, "22:30");
    EXPECT_EQ(window_->Settings().Schedule.PageEnd, "06:00");
    // The pager init typed as "atz" runs in upper case.
    EXPECT_EQ(window_->Settings().PagerInit, "ATZ");
    EXPECT_TRUE(c.cmdExit->isEnabled());
    EXPECT_THAT(boxes_.shown(), IsEmpty());
}

TEST_F(ConfigFixture, ApplyCannotBeReenteredNorTheDialogClosedWhileItRuns) {
    Config& c = Open();
    int nested = 0;
    // The driver note for InitBox comes in the middle of Apply; the nested Apply and close are
    // tried only on the first note, so the hook cannot start itself again.
    serial_->onNote = [&](const std::string& what) {
        if (what != "InitBox" || nested++ > 0) return;
        EXPECT_FALSE(c.cmdExit->isEnabled());
        c.OkButton_Click();
        c.close();
    };
    c.OkButton_Click();
    // A single InitBox shows the nested Apply did nothing, and the dialog is still shown, with
    // Exit enabled again after Apply.
    EXPECT_EQ(std::count(driverLog_.begin(), driverLog_.end(), "InitBox"), 1);
    EXPECT_TRUE(c.isVisible());
    EXPECT_TRUE(c.cmdExit->isEnabled());
}

TEST_F(ConfigFixture, PropertiesAsksTheAttachedUnit) {
    Config& c = Open();
    c.cmdProperties_Click();
    EXPECT_THAT(driverLog_, ElementsAre("GetProperties 1"));
    // Without the attached box the Properties button asks nothing, so the log keeps one request.
    c.cDrolm_Attached->setChecked(false);
    c.cmdProperties_Click();
    EXPECT_THAT(driverLog_, ElementsAre("GetProperties 1"));
    // Ctrl+F1 asks a serial unit whether attached or not.
    QTest::keyClick(&c, Qt::Key_F1, Qt::ControlModifier);
    EXPECT_THAT(driverLog_, ElementsAre("GetProperties 1", "GetProperties 1"));
}

TEST_F(ConfigFixture, ApplyStoresThePortNumberAndReopensAChangedPort) {
    Config& c = Open();
    // Picks the entry marked Busy; Apply stores its number alone, "2", not the text.
    c.cboPorts->setCurrentText("2 - /dev/ttyS1 - Busy");
    c.OkButton_Click();
    EXPECT_EQ(Ini("Ports", "DrolmPort"), "2");
    // The old port is closed and port 2 opened; other driver notes in between do not matter to
    // IsSupersetOf.
    EXPECT_THAT(driverLog_, ::testing::IsSupersetOf({std::string("endc"), std::string("CommPort 2")}));
    EXPECT_EQ(window_->Settings().DrolmPort, 2);
}

TEST_F(ConfigFixture, ApplyWithoutAPortSaysSoAndTheStatusTellsIt) {
    // An empty probe result, so the port list has no entries.
    ports_ = platform::testing::TableProbe();
    Config& c = Open();
    ASSERT_EQ(c.cboPorts->count(), 0);
    c.OkButton_Click();
    EXPECT_THAT(Titles(boxes_), ::testing::HasSubstr("Verasco Adapter Settings;"));
    EXPECT_EQ(window_->PanelText(1), " Com Port Not Selected");
}

TEST_F(ConfigFixture, ALineCountOutsideOneToNinetySixIsRefused) {
    Config& c = Open();
    const std::string before = qvtest::ReadFile(ini_);
    // Each value is refused: 0 and 97 are just outside 1 to 96, -3 is negative, and "abc", "4.5"
    // and the empty box are not whole numbers.
    for (const char* typed : {"0", "97", "-3", "abc", "4.5", ""}) {
        // Cleared each round so the title check belongs to the value just typed.
        boxes_.Clear();
        c.tActiveLines->setText(typed);
        c.OkButton_Click();
        EXPECT_THAT(Titles(boxes_), ::testing::HasSubstr("Number Of Lines Monitored;")) << typed;
        EXPECT_EQ(qvtest::ReadFile(ini_), before) << typed;
        // A refused count changes neither the file nor the running line count.
        EXPECT_EQ(window_->Unit().ActiveLines, 4);
    }
}

TEST_F(ConfigFixture, AChangedLineCountStopsMonitoringAndAsksForARestart) {
    Config& c = Open();
    c.tActiveLines->setText("6");
    c.OkButton_Click();
    // Six lines give seven panels, one more than the line count, with the status text in panel 1
    // and the new line panels showing Idle.
    EXPECT_EQ(window_->PanelCount(), 7);
    EXPECT_EQ(window_->PanelText(6), "Idle");
    EXPECT_EQ(window_->PanelText(7), "Idle");
    EXPECT_THAT(Titles(boxes_), ::testing::HasSubstr("Line Monitoring Stopped;"));
    EXPECT_THAT(driverLog_, Contains("stopc"));
    // Monitoring stops: the driver is stopped and the line timer is not running.
    EXPECT_FALSE(window_->LineTimer().isActive());
    EXPECT_EQ(window_->PanelText(1), " Line Monitoring Stopped");
    EXPECT_EQ(window_->Lines().LineState.size(), 7u);

    // 20 lines: the panels stay, the box still says so.
    boxes_.Clear();
    // Twenty lines are accepted and stored, but the panel count stays at 7.
    c.tActiveLines->setText("20");
    c.OkButton_Click();
    EXPECT_EQ(window_->PanelCount(), 7);
    EXPECT_THAT(Titles(boxes_), ::testing::HasSubstr("Line Monitoring Stopped;"));
    EXPECT_EQ(Ini("Ports", "ActiveLines"), "20");
}

TEST_F(ConfigFixture, ALineCountChangedBackInOneOpeningStillStopsMonitoringAndSaysSo) {
    Config& c = Open();
    c.cServer->click();  // no LAN role: the status speaks of monitoring alone
    c.tActiveLines->setText("6");
    c.OkButton_Click();
    ASSERT_EQ(window_->PanelCount(), 7);
    boxes_.Clear();
    c.tActiveLines->setText("4");
    c.OkButton_Click();
    // Going back to the loaded count of 4 is still a change from what the earlier Apply ran with,
    // so it is stored and the panels shrink to 5.
    EXPECT_EQ(Ini("Ports", "ActiveLines"), "4");
    EXPECT_EQ(window_->Unit().ActiveLines, 4);
    EXPECT_EQ(window_->PanelCount(), 5);
    EXPECT_THAT(Titles(boxes_), ::testing::HasSubstr("Line Monitoring Stopped;"));
    EXPECT_EQ(window_->PanelText(1), " Line Monitoring Stopped");
    // The port stays closed until the restart, so no call is captured, and
    // a later Apply of another page does not claim otherwise.
    ASSERT_FALSE(serial_->PortOpen());
    boxes_.Clear();
    c.tSubject->setText("After");
    c.OkButton_Click();
    EXPECT_THAT(boxes_.shown(), IsEmpty());
    EXPECT_NE(window_->PanelText(1), " Monitoring Calls");
    EXPECT_NE(modMain::GetStatusText(), " Monitoring Calls");
}

TEST_F(ConfigFixture, RochelleRunsAtMostSixLinesWhileTheFileKeepsTheTypedCount) {
    Config& c = Open();
    // Choosing Rochelle and running its handler, as for a user's choice.
    c.ComboDrolm->setCurrentIndex(c.ComboDrolm->findText("Rochelle All Models"));
    c.ComboDrolm_Click();
    c.tActiveLines->setText("8");
    c.OkButton_Click();
    // The running count is capped at 6 while the file keeps the typed 8, and the model is stored
    // as 1.
    EXPECT_EQ(window_->Unit().ActiveLines, 6);
    EXPECT_EQ(Ini("Ports", "ActiveLines"), "8");
    EXPECT_EQ(Ini("Ports", "DrolmHardware"), "1");
}

TEST_F(ConfigFixture, NoServerBoxLeavesTheLanAndMonitors) {
    Config& c = Open();
    // Clicking the server box clears it; Apply then sends Goodbye once and the status shows plain
    // monitoring.
    c.cServer->click();
    c.OkButton_Click();
    EXPECT_THAT(lan_, ElementsAre("Goodbye"));
    EXPECT_EQ(window_->PanelText(1), " Monitoring Calls");
    EXPECT_EQ(Ini("Network", "NetServer"), "0");
}

TEST_F(ConfigFixture, APcWithoutALanRoleSaysNoGoodbye) {
    Set("Network", "NetServer", "0");
    Config& c = Open();
    // Two Applies in a row, neither of which sends anything on the LAN.
    c.OkButton_Click();
    c.OkButton_Click();
    EXPECT_THAT(lan_, IsEmpty());
    EXPECT_EQ(window_->PanelText(1), " Monitoring Calls");
    EXPECT_EQ(Ini("Network", "NetServer"), "0");
    EXPECT_EQ(Ini("Network", "NetClient"), "0");
}

TEST_F(ConfigFixture, TheSwitchesReachTheRunningDriver) {
    Config& c = Open();
    c.cLogBlocked->setChecked(false);
    c.chkDebugHardware->setChecked(true);
    c.OkButton_Click();
    EXPECT_FALSE(window_->Settings().IgnoreBlockedCalls);
    EXPECT_TRUE(window_->Settings().DebugHardware);
    EXPECT_THAT(driverLog_, Contains("IgnoreBlocked 0"));
    EXPECT_THAT(driverLog_, Contains("DebugHardware 1"));
}

TEST_F(ConfigFixture, AnOlderPasswordIsRewrittenProtected) {
    Set("Email", "Password", "c2VjcmV0");  // "secret", the older form
    Config& c = Open();
    EXPECT_EQ(Text(c.tPassword), "secret");
    c.OkButton_Click();
    const std::string stored = Ini("Email", "Password");
    EXPECT_EQ(stored.front(), mail::kProtectedMarker);
    EXPECT_EQ(mail::PasswordFromStored(stored).clear, "secret");
    // Kept with the server and user the dialog names.
    const std::optional<mail::PasswordBinding> binding = mail::PasswordFromStored(stored).binding;
    ASSERT_TRUE(binding.has_value());
    EXPECT_TRUE(*binding == mail::BindingNamed("mail.example.com", "office")) << binding->Described();
}

// A password kept for another server than the file names (which whoever
// may write the shared file can change) is not shown, so Apply cannot
// give it to this one; it stays as stored until typed again, and then is
// for the server and user the E-mail page names. One shown there moves
// with a server or user changed on the page.
TEST_F(ConfigFixture, APasswordForAnotherServerStaysStoredUntilTypedAgain) {
    // A protected password bound to another server than the file names.
    const auto forOther = mail::StoredFormOf("s3cret", mail::BindingNamed("mail.other.example:587", "office"));
    ASSERT_TRUE(forOther.has_value());
    Set("Email", "Password", *forOther);
    Config& c = Open();
    // That password is not put in the box.
    EXPECT_EQ(Text(c.tPassword), "");
    c.OkButton_Click();
    // The stored form is kept unchanged when the box is left empty.
    EXPECT_EQ(Ini("Email", "Password"), *forOther);

    Config& again = Open();
    again.SelectTab("Email");
    // keyClicks types into the box as the user would, so the typing handlers run.
    QTest::keyClicks(again.tPassword, "typed pw");
    again.OkButton_Click();
    mail::PasswordRead read = mail::PasswordFromStored(Ini("Email", "Password"));
    EXPECT_EQ(read.clear, "typed pw");
    ASSERT_TRUE(read.binding.has_value());
    EXPECT_TRUE(*read.binding == mail::BindingNamed("mail.example.com", "office")) << read.binding->Described();
    // The per-user store also records that the password is bound.
    EXPECT_EQ(platform::userstore::ReadOr(DataFolders::kApplicationTitle, "Email", "PasswordBound", ""), "1");

    Config& moved = Open();
    EXPECT_EQ(Text(moved.tPassword), "typed pw");
    // Changing the server on the page is enough; the password read back is rebound to the new
    // server with the same user.
    moved.tSMTP->setText("smtp.new.example:587");
    moved.OkButton_Click();
    read = mail::PasswordFromStored(Ini("Email", "Password"));
    EXPECT_EQ(read.clear, "typed pw");
    ASSERT_TRUE(read.binding.has_value());
    EXPECT_TRUE(*read.binding == mail::BindingNamed("smtp.new.example:587", "office")) << read.binding->Described();
}

TEST_F(ConfigFixture, PagerTypeAndPageOnlyChangeAtOnceAndStayAfterExit) {
    Config& c = Open();
    // Ticking the first frame sets the running pager type to 0 at once and clears the second
    // frame; ticking it again leaves neither, giving -1.
    ClickCaptionBox(c.fpPagertype[0]);
    EXPECT_EQ(window_->Settings().PagerType, 0);
    EXPECT_FALSE(c.fpPagertype[1]->isChecked());
    ClickCaptionBox(c.fpPagertype[0]);
    EXPECT_EQ(window_->Settings().PagerType, -1);
    c.cPageOnly->click();
    EXPECT_TRUE(window_->Settings().PageOnlyIf);
    // Exit, not Apply: the running type changed, but the file keeps the loaded "1".
    c.cmdExit_Click();
    EXPECT_EQ(Ini("Pager", "Type"), "1");
}

// The after-hours choice, 10:00pm to 6:00am, for all three alerts: each
// call of the table is spoken, paged and mailed alike, or none of them.
TEST_F(ConfigFixture, SpeechPagesAndMailFollowOneScheduleAcrossMidnight) {
    qvtest::WriteFile(ini_, qvtest::DataFile("notify/settings/Quorvane-midnight.ini"));
    realMail_ = true;
    Config& c = Open();
    // Index 44 is 44 × 30 minutes = 22:00, i.e. 10:00pm, and index 12 is 6:00am, set the same for
    // speech, pages and mail.
    for (auto* pair : {&c.lSpeechStart, &c.lPageStart, &c.lMailStart}) {
        (*pair)[0]->setCurrentIndex(44);  // 10:00pm
        (*pair)[1]->setCurrentIndex(12);  // 6:00am
    }
    c.OkButton_Click();
    // The real stored password is saved, replaced with a fixed text for the golden comparison,
    // then written back so the mail sent below can use it.
    const std::string stored = platform::profile::ReadString(ini_, "Email", "Password", "", 500);
    platform::profile::WriteString(ini_, "Email", "Password", "<protected>");
    EXPECT_EQ(qvtest::ReadFile(ini_), qvtest::DataFile("notify/settings/Quorvane-midnight-applied.ini"));
    platform::profile::WriteString(ini_, "Email", "Password", stored);

    mail::MailParts* mail = mail::MailPartsOf(*window_);
    ASSERT_NE(mail, nullptr);
    struct Case {
        int hour, minute;
        bool alerted;
    };
    // Both ends of the window count: 22:00 and 6:00 alert, while 21:59 and 6:01 do not, and times
    // after midnight alert as part of the evening before.
    const Case cases[] = {{23, 29, true}, {22, 0, true}, {0, 0, true},   {5, 59, true},
                          {6, 0, true},   {6, 1, false}, {12, 0, false}, {21, 59, false}};
    for (const Case& t : cases) {
        // A fixed date with only the time changing, so each case differs only in the hour and
        // minute.
        clock_.Set(2024, 12, 15, t.hour, t.minute, 0);
        engine_.spoken.clear();
        mail->lOutBox.Clear();
        // Spoken text, the outbox and the paging timer are reset each round, so each check reads
        // this call alone.
        window_->StopPagingTimer();
        parts_->Finalize(Call("1", "(555) 123-4567", "John Smith"));
        const std::string at = std::to_string(t.hour) + ":" + std::to_string(t.minute);
        EXPECT_EQ(!engine_.spoken.empty(), t.alerted) << "spoken at " << at;
        EXPECT_EQ(window_->PagingTimer().isActive(), t.alerted) << "paged at " << at;
        EXPECT_EQ(mail->lOutBox.Items().size(), t.alerted ? 1u : 0u) << "mailed at " << at;
    }
}

// ---- serial port list

TEST_F(ConfigFixture, APortListFilledWhileShownShowsEachWholeEntry) {
    Config& c = Open();
    QApplication::processEvents();
    // Port 16 is added, marked without permission, after the dialog is shown.
    ports_.Set(16, platform::PortState::NoPermission);
    // The list is refilled while the dialog is visible; the last entry then carries its state, and
    // the layout check confirms the whole text fits.
    c.GetPorts(c.cboPorts, 3);
    QApplication::processEvents();
    ASSERT_EQ(Entries(c.cboPorts).back(), "16 - /dev/ttyS15 - No Permission");
    EXPECT_THAT(platform::testing::LayoutFaults(c), IsEmpty());
}

TEST_F(ConfigFixture, PortListComesFromTheMachinesPseudoTerminals) {
    qvtest::TempDir folder;
    // All sixteen variables first name a missing path, so only the three set below give ports.
    for (int n = 1; n <= 16; ++n)
        ::setenv(("QUORVANE_COM" + std::to_string(n)).c_str(), (folder / "missing").c_str(), 1);
    qvtest::Pty free, held, mine;
    // One terminal is held exclusively, so its entry is listed as Busy.
    held.HoldExclusively();
    ::setenv("QUORVANE_COM1", free.path().c_str(), 1);
    ::setenv("QUORVANE_COM2", held.path().c_str(), 1);
    ::setenv("QUORVANE_COM16", mine.path().c_str(), 1);
    // Uses the real probe on the pseudo-terminals instead of the table.
    tablePorts_ = false;
    Config& c = Open();
    c.GetPorts(c.cboPorts, 16);
    EXPECT_EQ(Entries(c.cboPorts), (std::vector<std::string>{"1 - " + free.path(), "2 - " + held.path() + " - Busy",
                                                             "16 - " + mine.path()}));
    // With 16 asked for, the entry for port 16 is the one selected.
    EXPECT_EQ(Text(c.cboPorts), "16 - " + mine.path());
    // The variables are cleared so later tests see no such ports.
    for (int n = 1; n <= 16; ++n) ::unsetenv(("QUORVANE_COM" + std::to_string(n)).c_str());
}

// ---- Blocking

TEST_F(ConfigFixture, UploadToASerialUnitSendsEachEntryAsAnNCommand) {
    Config& c = Open();
    serial_->CommPort(3);
    c.tBlocked->setPlainText("5551234567\nPrivate\nOut Of Area\n");
    // Answers the confirmation box with Yes.
    boxes_.Queue(platform::Answer::Yes);
    c.cUpload_Click();
    // Each line goes out as "N" plus its text and a carriage return; "Private" and "Out Of Area"
    // go as the codes shown, and a bare "N" follows the list.
    EXPECT_EQ(serial_->written, "N5551234567\rN77\rN66\rN\r");
    // Once sent, the text box reads "Finished".
    EXPECT_EQ(c.tBlocked->toPlainText().toStdString(), "Finished");
}

TEST_F(ConfigFixture, UploadToAnEthernetUnitSendsOneDatagramAnEntry) {
    Set("Ports", "HardwareName", "Whozz Calling 4/8 Deluxe (Ethernet)");
    Config& c = Open();
    c.tBlocked->setPlainText("5551234567\nPrivate\nOut Of Area\n");
    boxes_.Queue(platform::Answer::Yes);
    c.cUpload_Click();
    // An Ethernet unit gets one datagram per entry, each with the "^^Id-" prefix and the same "N"
    // commands.
    EXPECT_THAT(ethernet_->datagrams,
                ElementsAre("^^Id-N5551234567\r", "^^Id-N77\r", "^^Id-N66\r", "^^Id-N\r"));
}

TEST_F(ConfigFixture, UploadAsksFirstAndNeedsAnOpenPortAndSomethingToSend) {
    Config& c = Open();
    // Whitespace alone counts as nothing to upload; the text is replaced and no box is asked.
    c.tBlocked->setPlainText("  \n");
    c.cUpload_Click();
    EXPECT_EQ(c.tBlocked->toPlainText().toStdString(), "No Data To Upload");
    c.tBlocked->setPlainText("5551234567");
    // Answering No leaves the text as typed and sends nothing.
    boxes_.Queue(platform::Answer::No);
    c.cUpload_Click();
    EXPECT_EQ(c.tBlocked->toPlainText().toStdString(), "5551234567");
    // With the port closed, Yes gives the open-port box, and nothing was written across all three
    // tries.
    serial_->endc();
    boxes_.Queue(platform::Answer::Yes);
    c.cUpload_Click();
    EXPECT_THAT(Titles(boxes_), ::testing::HasSubstr("Open Port Error;"));
    EXPECT_EQ(serial_->written, "");
}

TEST_F(ConfigFixture, ViewMemoryAsksTheUnitAndShowsItsAnswer) {
    Config& c = Open();
    serial_->CommPort(3);
    c.tBlocked->setPlainText("old");
    // Asking for memory sends "J", clears the text and waits for the unit's answer.
    c.cGetBlocked_Click();
    EXPECT_EQ(serial_->written, "J");
    EXPECT_TRUE(serial_->GettingBlocks());
    EXPECT_EQ(c.tBlocked->toPlainText().toStdString(), "");
    // The unit's answer fills the block list text as received.
    serial_->AnswerBlockList("5551234567\r\n77\r\n");
    EXPECT_EQ(c.BlockListText(), "5551234567\r\n77\r\n");
    // Clearing sends "Q" after the earlier "J".
    c.cClearBlocked_Click();
    EXPECT_EQ(serial_->written, "JQ");
}

TEST_F(ConfigFixture, ViewMemoryOnAnEthernetUnitWaitsForTheAnswerAndCannotRestart) {
    Set("Ports", "HardwareName", "Whozz Calling 4/8 Deluxe (Ethernet)");
    Config& c = Open();
    // The unit answers while the dialog waits, and a second click arrives
    // meanwhile.
    ethernet_->onSend = [&](const std::string& datagram) {
        if (datagram != "^^Id-J") return;
        EXPECT_TRUE(ethernet_->GettingBlocks());
        c.cGetBlocked_Click();
        ethernet_->AnswerBlockList("5551234567\r\n");
    };
    c.cGetBlocked_Click();
    // Only one request goes out, the wait has ended, and the button is enabled again.
    EXPECT_THAT(ethernet_->datagrams, ElementsAre("^^Id-J"));
    EXPECT_FALSE(ethernet_->GettingBlocks());
    EXPECT_EQ(c.BlockListText(), "5551234567\r\n");
    EXPECT_TRUE(c.cGetBlocked->isEnabled());
}

TEST_F(ConfigFixture, AddNumbersAppendsDigitRangesAndRefusesAnythingElse) {
    Config& c = Open();
    // Six answers: a range written with brackets, spaces and dashes, a single number, text that is
    // not a number, three numbers, an empty answer and a cancel (nullopt).
    answers_ = {std::string("(888) 000-0000 , 888-999-9999"), std::string("5551234567"),
                std::string("rm -rf /"), std::string("12,34,56"), std::string(""), std::nullopt};
    // Index 0 is Add; each click takes the next answer.
    for (int i = 0; i < 6; ++i) c.cmdBlockRange_Click(0);
    // The range is stored as its two ten-digit numbers joined by a comma, each entry ends with
    // CRLF, and only the first two answers reach the file.
    EXPECT_EQ(qvtest::ReadFile(DataFolders::DataPath() + "/block.txt"), "8880000000,8889999999\r\n5551234567\r\n");
    // Only two of the six answers raise a box.
    EXPECT_EQ(boxes_.shown().size(), 2u);
    EXPECT_THAT(questions_, Contains(::testing::StartsWith("Add Number Range To Block List||Use only")));
}

// The data folder is shared by a group: a link another user planted as the
// block file is refused with the box, and the file it names stays as it was.
TEST_F(ConfigFixture, ARangeIsNeverAddedThroughALinkPlantedAsTheBlockFile) {
    // The test needs a second user account and is skipped with the reason when there is none.
    if (const std::string why = qvtest::SecondUserSkipReason(); !why.empty()) GTEST_SKIP() << why;
    qvtest::TempDir outside;
    const std::string theirs = outside / "private.txt";
    qvtest::WriteFile(theirs, "the other user's own\n");
    // The other user owns a link placed where the block file goes, pointing at their own file.
    ASSERT_TRUE(qvtest::PlantLinkAs(qvtest::kOtherUser, theirs, DataFolders::DataPath() + "/block.txt"));
    Config& c = Open();
    answers_ = {std::string("5551234567")};
    c.cmdBlockRange_Click(0);
    // The linked file keeps its text, and a box with the Add title is shown instead.
    EXPECT_EQ(qvtest::ReadFile(theirs), "the other user's own\n");
    EXPECT_THAT(Titles(boxes_), ::testing::HasSubstr("Add Number Range To Block List"));
}

TEST_F(ConfigFixture, EditOpensTheBlockFileOrSaysThereIsNone) {
    Config& c = Open();
    // Index 1 is Edit: with no block file a box says so and no editor opens.
    c.cmdBlockRange_Click(1);
    EXPECT_THAT(Titles(boxes_), ::testing::HasSubstr("Block.txt not found;"));
    EXPECT_THAT(edited_, IsEmpty());
    qvtest::WriteFile(DataFolders::DataPath() + "/block.txt", "5551234567\r\n");
    // Once the file exists, its path is handed to the editor.
    c.cmdBlockRange_Click(1);
    EXPECT_THAT(edited_, ElementsAre(DataFolders::DataPath() + "/block.txt"));
}

TEST_F(ConfigFixture, PhonebookPassListTurnsOffTheUnitList) {
    Config& c = Open();
    // Choosing the phonebook pass list unticks the unit list and disables upload, view and the
    // main window's block-list menu item; clicking again enables them.
    c.cBlockPassCalls[1]->click();
    EXPECT_FALSE(c.cBlockPassCalls[0]->isChecked());
    EXPECT_FALSE(c.cUpload->isEnabled());
    EXPECT_FALSE(c.cGetBlocked->isEnabled());
    EXPECT_FALSE(window_->MenuItem("Add To &Block List")->isEnabled());
    c.cBlockPassCalls[1]->click();
    EXPECT_TRUE(c.cUpload->isEnabled());
    EXPECT_TRUE(window_->MenuItem("Add To &Block List")->isEnabled());
}

TEST_F(ConfigFixture, TogglesAreBuiltFromTheTwoBoxes) {
    // "ubK" loads both boxes unticked; ticking suppress-ring makes the first letter "B", the
    // middle letter stays "u" and the third letter keeps its stored "K".
    Set("Ports", "DrolmToggles", "ubK");
    Config& c = Open();
    EXPECT_FALSE(c.cSuppressRing->isChecked());
    EXPECT_FALSE(c.cBlockPassCalls[0]->isChecked());
    c.cSuppressRing->setChecked(true);
    c.OkButton_Click();
    EXPECT_EQ(Ini("Ports", "DrolmToggles"), "BuK");
}

// ---- tools

TEST_F(ConfigFixture, FormatNumbersStoresTheTrimmedMaskOrKeepsIt) {
    Config& c = Open();
    // The padded mask is stored trimmed; the empty second answer keeps it.
    answers_ = {std::string("  @@@-@@@@  "), std::string("")};
    c.cNumMask_Click();
    EXPECT_EQ(window_->Settings().Mask, "@@@-@@@@");
    // The mask is held in the running settings and also read back from the settings store.
    EXPECT_EQ(window_->Settings().Read(settings::keys::Mask), "@@@-@@@@");
    c.cNumMask_Click();
    EXPECT_EQ(window_->Settings().Mask, "@@@-@@@@");
}

TEST_F(ConfigFixture, TheFormatBoxWrapsItsPromptAtANormalWidth) {
    // A real input box is shown instead of the scripted answers.
    desktopInputBox_ = true;
    Config& c = Open();
    int width = 0;
    // Starts as a fault, so a box that never appears fails the IsEmpty check.
    std::vector<std::string> faults{"not shown"};
    // A zero-delay timer runs once the box's own event loop is running; it measures the box,
    // checks its layout, then types and presses Return so cNumMask_Click returns.
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        QApplication::processEvents();
        EXPECT_EQ(box->windowTitle().toStdString(), "Define Telephone Number Formats");
        width = box->width();
        faults = platform::testing::LayoutFaults(*box);
        auto* edit = box->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        edit->setText("@@@-@@@@");
        QTest::keyClick(edit, Qt::Key_Return);
    });
    c.cNumMask_Click();
    // At most 560 pixels wide, so the prompt wraps instead of stretching the box.
    EXPECT_LE(width, 560);
    EXPECT_THAT(faults, IsEmpty());
    EXPECT_EQ(window_->Settings().Mask, "@@@-@@@@");
}

TEST_F(ConfigFixture, DefaultColourChangesTheRunningColourButNotTheFileUntilApply) {
    Config& c = Open();
    // The default colour is shown at once, but Exit without Apply leaves the stored 255.
    c.cmdDefaultColor_Click();
    EXPECT_EQ(window_->Options().WndColor, 0xC08000);
    c.cmdExit_Click();
    EXPECT_EQ(Ini("Options", "Wnd_Color"), "255");
}

TEST_F(ConfigFixture, ChosenColourIsShownAndStoredOnApply) {
    Config& c = Open();
    // The colour the picker returns.
    colour_ = 0x00FF00;
    c.cTintIndex_Click();
    EXPECT_EQ(window_->Options().WndColor, 0x00FF00);
    // The chosen colour is also the second colour of the dialog's gradient.
    EXPECT_EQ(c.m_oGradient.Color2(), 0x00FF00);
    c.OkButton_Click();
    EXPECT_EQ(Ini("Options", "Wnd_Color"), std::to_string(0x00FF00));
}

TEST_F(ConfigFixture, SpeechTestSpeaksWithTheChosenVoiceAndPutsTheAppliedOneBack) {
    Config& c = Open();
    notify::clsSpeech* speech = parts_->SpeechEngine();
    ASSERT_NE(speech, nullptr);
    // The voice in force before the test, which must be back afterwards.
    const std::string applied = speech->VoiceName();
    ASSERT_GE(c.cboVoices->count(), 2);
    // Whichever of the first two entries is not selected.
    const int other = c.cboVoices->currentIndex() == 0 ? 1 : 0;
    c.cboVoices->setCurrentIndex(other);
    c.cmdTestSpeech_Click();
    ASSERT_FALSE(engine_.spoken.empty());
    EXPECT_EQ(engine_.spoken.back().text, "This is a test. 1 2 3. ");
    ASSERT_FALSE(engine_.spoken.back().voice.empty());
    // The entry's text starts with the voice name and may carry more after it.
    EXPECT_THAT(platform::ToAnsi(c.cboVoices->itemText(other)), ::testing::StartsWith(engine_.spoken.back().voice));
    // The test speaks in the chosen voice without changing the applied one.
    EXPECT_EQ(speech->VoiceName(), applied);
}

// No voice stored: calls are spoken with the engine's default voice, so
// that is the voice shown and kept; the list's first voice is not stored
// for the user.
TEST_F(ConfigFixture, WithoutAStoredVoiceTheDefaultVoiceIsShownAndKept) {
    // Two voices, each a name and a longer entry; the engine default is the second.
    engine_.voices = {{"Afrikaans", "Afrikaans - af"}, {"English (America)", "English (America) - en-us"}};
    engine_.defaultVoice = "English (America)";
    Config& c = Open();
    EXPECT_EQ(Text(c.cboVoices), "English (America)");
    c.OkButton_Click();
    // The shown default is not stored, so SpeechVoiceName stays absent.
    EXPECT_EQ(Ini("Options", "SpeechVoiceName"), "<none>");
    // Speech is turned on through test access so the finalised call is spoken.
    mainwindow::fMainTestAccess::Settings(*window_).Speech = true;
    parts_->Finalize(Call("1", "(555) 123-4567", "John Smith"));
    ASSERT_FALSE(engine_.spoken.empty());
    // The default voice speaks, not the first one listed.
    EXPECT_NE(engine_.spoken.back().voice, "Afrikaans");

    // The user's own choice is applied and stored.
    c.cboVoices->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so it is
    // emitted by hand for the handler to run.
    emit c.cboVoices->activated(0);
    c.OkButton_Click();
    EXPECT_EQ(Ini("Options", "SpeechVoiceName"), "Afrikaans");
    // The voice is stored together with the speech version "5".
    EXPECT_EQ(Ini("Options", "SpeechSapiVersion"), "5");
    parts_->Finalize(Call("1", "(555) 123-4567", "John Smith"));
    EXPECT_EQ(engine_.spoken.back().voice, "Afrikaans");
}

TEST_F(ConfigFixture, SpeechTestWithoutSoundOutputSaysSoAndSpeaksOnceThereIsOne) {
    Config& c = Open();
    // Both the stored flag and the sound probe say no output.
    mainwindow::fMainTestAccess::Settings(*window_).SoundCardPresent = false;
    sound_.outputPresent = false;
    c.cmdTestSpeech_Click();
    // Nothing is spoken; one box tells the user.
    EXPECT_TRUE(engine_.spoken.empty());
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown()[0].title, "No Sound Output");
    // A sound server that started since is found at the next try.
    sound_.outputPresent = true;
    // The probe is asked again on each test, so the second try speaks without a new box.
    c.cmdTestSpeech_Click();
    ASSERT_EQ(engine_.spoken.size(), 1u);
    EXPECT_EQ(engine_.spoken[0].text, "This is a test. 1 2 3. ");
    EXPECT_EQ(boxes_.shown().size(), 1u);
}

TEST_F(ConfigFixture, DemosShowTheBalloonAndThePopup) {
    Config& c = Open();
    // Demo 1 opens one messenger pop-up.
    c.cmdDemo_Click(1);
    EXPECT_EQ(notify::frmMessenger::Open().size(), 1u);
}

TEST_F(ConfigFixture, ASharedFolderChosenInTheDialogIsKeptAsTheFileSystemNamesIt) {
    // A real folder dialog, driven by the typing helper.
    desktopFolderDialog_ = true;
    Config& c = Open();
    qvtest::TempDir dir;
    // Latin, Greek and Cyrillic names of a share's folder.
    for (const char* name : {"Donn\xC3\xA9" "es partag\xC3\xA9" "es", "\xCE\x9A\xCE\xBF\xCE\xB9\xCE\xBD\xCF\x8C\xCF\x87\xCF\x81\xCE\xB7\xCF\x83\xCF\x84\xCE\xB1",
                             "\xD0\x9E\xD0\xB1\xD1\x89\xD0\xB8\xD0\xB5"}) {
        SCOPED_TRACE(name);
        // The folder names are UTF-8 bytes; the stored setting must hold the same bytes.
        const std::string folder = dir / name;
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
        platform::testing::FileDialogTyping user(folder);
        c.cmdPickDB_Click(0);
        EXPECT_TRUE(user.answered());
        // The chosen folder is stored at once and shown in the label.
        EXPECT_EQ(window_->Settings().Read(settings::keys::RemotePhoneBook), folder);
        EXPECT_EQ(c.lblOldPath[0]->text().toStdString(), folder);
    }
}

}  // namespace
}  // namespace settingsdialog::testing
