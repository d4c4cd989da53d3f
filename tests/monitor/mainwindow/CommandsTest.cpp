// The main window's commands as a user gives them: menu items, the caller
// list's context menu, toolbar buttons and the LCD view's icons, with the
// report program as a stub that records its arguments, a recording web
// browser and file browser, and the neighbouring windows as recorders.
#include "MainWindowFixture.h"

#include "monitor/mainwindow/LcdView.h"
#include "monitor/core/settings/AppSettings.h"
#include "platform/Desktop.h"
#include "platform/Folders.h"
#include "tests/monitor/mainwindow/fMainTestAccess.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QThread>
#include <QToolButton>

#include <sys/stat.h>

#include <functional>
#include <map>
#include <vector>

namespace mainwindow {
namespace {

using platform::Answer;

// Loads the main window with every neighbouring window replaced by a recorder. seen_ collects, in
// call order, a label for each command handed on; urls_ and folders_ collect what the platform
// openers were asked to open. The bool fields are the answers the recorders give back, and a test
// sets them before it triggers a command.
class CommandsTest : public MainWindowFixture {
protected:
    // The data folder is removed before the base fixture sets up. The openers are installed only
    // after that, so every open the test causes lands in urls_ or folders_ and none reaches the
    // real desktop.
    void SetUp() override {
        // Each test starts on an empty data folder, whatever others left.
        QDir(QString::fromStdString(DataFolders::DataPath())).removeRecursively();
        MainWindowFixture::SetUp();
        // The URL opener reports browserWorks_, so a test can make the browser fail and see the
        // retry box; the folder opener always reports success.
        platform::SetUrlOpener([this](const std::string& url) {
            urls_.push_back(url);
            return browserWorks_;
        });
        platform::SetFolderOpener([this](const std::string& path) {
            folders_.push_back(path);
            return true;
        });
        UseFixture("Quorvane-serial4.ini");
    }
    // The openers are reset before the base teardown, because their lambdas capture this and must
    // not be called once the fixture is gone.
    void TearDown() override {
        platform::SetUrlOpener(nullptr);
        platform::SetFolderOpener(nullptr);
        MainWindowFixture::TearDown();
    }

    // Every neighbour a command hands on to, recording what it got.
    fMainSeams Recorders() {
        fMainSeams s;
        // note turns a label into a one-argument handler; for example, note("Settings") gives a
        // handler that appends "Settings" to seen_ each time the window calls it.
        auto note = [this](const std::string& what) { return [this, what](fMain&) { seen_.push_back(what); }; };
        s.OpenCallLogs = note("CallLogs");
        s.OpenSettings = note("Settings");
        s.OpenPhonebook = note("Phonebook");
        s.OpenSpeedDialer = note("SpeedDialer");
        s.ShowContacts = note("Contacts");
        s.UnloadPhonebook = note("UnloadPhonebook");
        s.LoadSearchFields = note("LoadSearchFields");
        s.ReleaseOutlook = [this] { seen_.push_back("ReleaseOutlook"); };
        // The value returned here decides whether the window reloads the phonebook or contacts
        // after the options box; PhonebookOptionsReopenWhatWasChosen drives both answers.
        s.ShowPhonebookOptions = [this](fMain&) {
            seen_.push_back("Options");
            return optionsChanged_;
        };
        // Name and number are recorded joined by "|", so a test can tell whether they arrived as
        // two arguments. A comma inside the name stays in the first part.
        s.ShowPhonebookRecord = [this](fMain&, const std::string& name, const std::string& number) {
            seen_.push_back("Record " + name + "|" + number);
        };
        s.ShowLcdPhonebookRecord = [this](fMain&, const std::string& name, const std::string& number) {
            seen_.push_back("LcdRecord " + name + "|" + number);
        };
        s.ShowMemo = [this](fMain&, const std::string& phone) { seen_.push_back("Memo " + phone); };
        s.DialThis = [this](fMain&, const std::string& number, const std::string& name) {
            seen_.push_back("Dial " + number + "|" + name);
        };
        // The paging answer gates dialing from the list. ShowContact's false answer makes the
        // window ask before it calls AddNewContact.
        s.PagingInProgress = [this](fMain&) { return paging_; };
        s.ShowContact = [this](fMain&, const std::string& digits) {
            seen_.push_back("Contact " + digits);
            return contactExists_;
        };
        s.AddNewContact = [this](fMain&, const std::string& number, const std::string& name) {
            seen_.push_back("NewContact " + number + "|" + name);
        };
        return s;
    }
    fMain& LoadWithRecorders() {
        // Any message box raised while loading fails the test, so the box counts checked later
        // hold only boxes from the commands under test.
        fMain& w = Load(true, false, Recorders());
        for (const auto& box : boxes_.shown()) ADD_FAILURE() << "box at load: " << box.title << ": " << box.text;
        return w;
    }

    // Trigger and Click go through the same actions the user's menus and toolbar fire. RightClick
    // fails the test when PrepareListPopup refuses the row.
    void Trigger(const std::string& caption) { window_->MenuItem(caption)->trigger(); }
    void Click(const std::string& key) { window_->ToolbarButton(key)->trigger(); }
    void RightClick(int row) { ASSERT_TRUE(window_->PrepareListPopup(row)); }

    // A stub "Reports" in its own folder that writes its arguments.
    std::string StubReports() {
        // The script prints each argument followed by "|" into a .part file and then renames it.
        // ArgumentsSeen therefore never reads a half-written file; for example, the single
        // argument "h=42" ends up as "h=42|".
        const std::string seen = stub_ / "args.txt";
        qvtest::WriteFile(stub_ / "Reports", "#!/bin/sh\nprintf '%s|' \"$@\" > '" + seen + ".part'\nmv '" + seen +
                                                 ".part' '" + seen + "'\n");
        // Mode 0755 makes the script executable; the window is then pointed at stub_ as the folder
        // to start its report program from.
        chmod((stub_ / "Reports").c_str(), 0755);
        window_->SetReportsProgramFolder(stub_.path());
        return seen;
    }
    std::string ArgumentsSeen(const std::string& file) {
        // The report program runs as a separate process, so the file is polled up to 500 times at
        // 10 ms, about five seconds in all. "<not started>" makes a run that never happened read
        // plainly in the failure.
        for (int i = 0; i < 500 && !platform::folders::FileExists(file); ++i) QThread::msleep(10);
        return platform::folders::FileExists(file) ? qvtest::ReadFile(file) : "<not started>";
    }

    std::vector<std::string> seen_;
    std::vector<std::string> urls_;
    std::vector<std::string> folders_;
    bool browserWorks_ = true;
    bool optionsChanged_ = true;
    bool paging_ = false;
    bool contactExists_ = false;
    qvtest::TempDir stub_;
};

TEST_F(CommandsTest, MenusCarryTheirCaptionsAndKeys) {
    fMain& w = LoadWithRecorders();
    // Maps each caption to its shortcut text; an empty string means the action has no shortcut.
    const std::map<std::string, std::string> keys{
        {"&Open Call Logs", ""},       {"&Export Logs (CSV)", ""},  {"Open &Data and Logs Folder", "Ctrl+E"},
        {"&Reports", "Ctrl+P"},        {"Phone&Book", "F4"},        {"E&xit", "F9"},
        {"Speed &Dialer", "F8"},       {"&Settings", "F2"},         {"PhoneBook ScreenPop &Options", "Ctrl+F2"},
        {"&Contents", "F1"},           {"&Search For Help On...", ""}, {"&About", ""},
        {"&Dial", ""},                 {"Add To &Block List", ""},  {"&Show Phonebook Record", ""},
        {"&Reverse Number Lookup", ""}, {"&Memo", ""},              {"&Retrieve Caller History", ""},
    };
    // ASSERT_NE stops the test before the missing action would be dereferenced on the next line.
    for (const auto& [caption, key] : keys) {
        ASSERT_NE(w.MenuItem(caption), nullptr) << caption;
        EXPECT_EQ(w.MenuItem(caption)->shortcut().toString().toStdString(), key) << caption;
    }
    // The context menu holds its six commands in order.
    std::vector<std::string> popup;
    for (QAction* a : w.Controls().mListPop->actions()) popup.push_back(a->text().toStdString());
    EXPECT_EQ(popup, (std::vector<std::string>{"&Dial", "Add To &Block List", "&Show Phonebook Record",
                                                "&Reverse Number Lookup", "&Memo", "&Retrieve Caller History"}));
}

// Each trigger is expected to reach its neighbour exactly once and in order, and a menu item and
// its toolbar button reach the same one.
TEST_F(CommandsTest, WindowsOfOtherPartsOpenFromMenusAndToolbar) {
    fMain& w = LoadWithRecorders();
    Trigger("&Open Call Logs");
    Click("Logs");
    Trigger("&Settings");
    Click("Settings");
    Trigger("Speed &Dialer");
    Trigger("Phone&Book");
    Click("Phonebook");
    EXPECT_EQ(seen_, (std::vector<std::string>{"CallLogs", "CallLogs", "Settings", "Settings", "SpeedDialer",
                                                "Phonebook", "Phonebook"}));
    // Contacts kept outside the phonebook open their own view instead.
    seen_.clear();
    // The setting is changed on the loaded window directly, with no reload, so only the command's
    // own branching is tested.
    mainwindow::fMainTestAccess::Settings(w).UseOutLook = true;
    Trigger("Phone&Book");
    Click("Phonebook");
    EXPECT_EQ(seen_, (std::vector<std::string>{"Contacts", "Contacts"}));
}

TEST_F(CommandsTest, ToolbarPhonebookSaysWhenThePhonebookIsOutOfReach) {
    fMain& w = LoadWithRecorders();
    // With the phonebook unreachable, the button opens nothing and reports in status panel 1
    // instead.
    fMainTestAccess::Files(w).PhonebookUnreachable = true;
    Click("Phonebook");
    EXPECT_TRUE(seen_.empty());
    EXPECT_EQ(w.PanelText(1), "Cannot Connect To Phonebook");
}

TEST_F(CommandsTest, ReportsStartAsOurChildAfterTheirKeysAreStored) {
    fMain& w = LoadWithRecorders();
    // CallLogPath is set to a known value so the stored "Logs" key can be compared against it.
    fMainTestAccess::Files(w).CallLogPath = DataFolders::DataPath() + "/CallLogs.txt";
    const std::string args = StubReports();
    Trigger("&Reports");
    // The only argument is "h=" followed by the window's id as an unsigned integer.
    EXPECT_EQ(ArgumentsSeen(args), "h=" + std::to_string(static_cast<std::uintptr_t>(w.winId())) + "|");
    // The Path and Logs keys under Reports hold the data folder and the call log path.
    EXPECT_EQ(User("Reports", "Path"), DataFolders::DataPath());
    EXPECT_EQ(User("Reports", "Logs"), w.Files().CallLogPath);
    // The argument file is removed so the toolbar run has to write it again; otherwise
    // ArgumentsSeen would return the menu's result at once.
    std::remove(args.c_str());
    Click("Reports");
    EXPECT_EQ(ArgumentsSeen(args), "h=" + std::to_string(static_cast<std::uintptr_t>(w.winId())) + "|");
    EXPECT_TRUE(boxes_.shown().empty());
}

TEST_F(CommandsTest, CallerHistoryGivesTheRowsNumberAsShownEvenBesideACommaInTheName) {
    fMain& w = LoadWithRecorders();
    // The number is the only argument and keeps its displayed form, parentheses, blank and dash
    // included, even though the name holds a comma.
    AddCall("Acme, Inc.", "(555) 123-4567");
    const std::string args = StubReports();
    RightClick(0);
    Trigger("&Retrieve Caller History");
    EXPECT_EQ(ArgumentsSeen(args), "(555) 123-4567|");
    (void)w;
}

TEST_F(CommandsTest, AMissingReportProgramIsShownWithTheCriticalIcon) {
    fMain& w = LoadWithRecorders();
    // The folder exists, but no Reports file is in it, so starting the program fails.
    w.SetReportsProgramFolder(stub_.path());  // no Reports there
    Trigger("&Reports");
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown()[0].icon, platform::Icon::Critical);
}

TEST_F(CommandsTest, ExportWritesTheGoldenCsvIntoTheDataFolder) {
    fMain& w = LoadWithRecorders();
    fMainTestAccess::Files(w).CallLogPath = stub_ / "CallLogs.txt";
    // A golden log is copied in, and the CSV it produces must match the golden CSV byte for byte.
    qvtest::WriteFile(w.Files().CallLogPath, qvtest::DataFile("calls/export/CallLogs.txt"));
    Trigger("&Export Logs (CSV)");
    EXPECT_EQ(qvtest::ReadFile(DataFolders::DataPath() + "/CallLogs.csv"),
              qvtest::DataFile("calls/export/CallLogs.csv"));
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown()[0].title, "Finished Exporting");
    // The box names the file where it was written.
    EXPECT_EQ(boxes_.shown()[0].text,
              "The caller logs have been saved as\r\n" + DataFolders::DataPath() + "/CallLogs.csv\r\n");
    EXPECT_EQ(boxes_.shown()[0].icon, platform::Icon::Information);
    std::remove((DataFolders::DataPath() + "/CallLogs.csv").c_str());
}

TEST_F(CommandsTest, ExportWithoutALogDoesNothingAndAFailureIsNoFinish) {
    fMain& w = LoadWithRecorders();
    fMainTestAccess::Files(w).CallLogPath = stub_ / "CallLogs.txt";
    // With no log file at CallLogPath, the export shows no box and writes no CSV.
    Trigger("&Export Logs (CSV)");
    EXPECT_TRUE(boxes_.shown().empty());
    EXPECT_FALSE(platform::folders::FileExists(DataFolders::DataPath() + "/CallLogs.csv"));
    // A folder where the export goes cannot be replaced.
    qvtest::WriteFile(w.Files().CallLogPath, qvtest::DataFile("calls/export/CallLogs.txt"));
    const std::string taken = DataFolders::DataPath() + "/CallLogs.csv";
    ::mkdir(taken.c_str(), 0755);
    // A directory standing at the CSV's path makes the write fail. The single box then is critical
    // and not the finish box.
    Trigger("&Export Logs (CSV)");
    ::rmdir(taken.c_str());
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_NE(boxes_.shown()[0].title, "Finished Exporting");
    EXPECT_EQ(boxes_.shown()[0].icon, platform::Icon::Critical);
}

TEST_F(CommandsTest, DataFolderOpensInTheFileBrowser) {
    LoadWithRecorders();
    Trigger("Open &Data and Logs Folder");
    EXPECT_EQ(folders_, (std::vector<std::string>{DataFolders::DataPath()}));
}

// Three passes: options unchanged, a switch to contacts, and a switch back to the phonebook.
TEST_F(CommandsTest, PhonebookOptionsReopenWhatWasChosen) {
    fMain& w = LoadWithRecorders();
    optionsChanged_ = false;
    Trigger("PhoneBook ScreenPop &Options");
    EXPECT_EQ(seen_, (std::vector<std::string>{"Options"}));
    // The contacts now: the phonebook window goes and the path is cleared.
    seen_.clear();
    optionsChanged_ = true;
    mainwindow::fMainTestAccess::Settings(w).UseOutLook = true;
    Trigger("PhoneBook ScreenPop &Options");
    // The window hands on in this order: close the phonebook window, load the search fields, then
    // release the contacts link.
    EXPECT_EQ(seen_, (std::vector<std::string>{"Options", "UnloadPhonebook", "LoadSearchFields", "ReleaseOutlook"}));
    EXPECT_EQ(w.Files().PhonebookPath, "");
    // The phonebook again: the data folder's "contacts.dat" is opened.
    seen_.clear();
    mainwindow::fMainTestAccess::Settings(w).UseOutLook = false;
    // The database is closed first, so IsOpen afterwards proves that the options pass reopened it.
    w.Db().Close();
    Trigger("PhoneBook ScreenPop &Options");
    EXPECT_EQ(seen_, (std::vector<std::string>{"Options"}));
    EXPECT_EQ(w.Files().PhonebookPath, DataFolders::DataPath() + "/contacts.dat");
    EXPECT_TRUE(w.Db().IsOpen());
}

// The first three triggers record nothing: there is no dialing port, then no modem, then a page is
// running. Only the last trigger dials.
TEST_F(CommandsTest, DialFromTheListNeedsAModemAndNoPage) {
    fMain& w = LoadWithRecorders();
    AddCall("Acme, Inc.", "(555) 123-4567");
    RightClick(0);
    Trigger("&Dial");  // no dialing port
    mainwindow::fMainTestAccess::Settings(w).DialPort = 2;
    Trigger("&Dial");  // no modem
    mainwindow::fMainTestAccess::Settings(w).ModemInstalled = true;
    paging_ = true;
    Trigger("&Dial");
    EXPECT_TRUE(seen_.empty());
    paging_ = false;
    Trigger("&Dial");
    // The name keeps its comma: name and number never share one text.
    EXPECT_EQ(seen_, (std::vector<std::string>{"Dial (555) 123-4567|Acme, Inc."}));
}

TEST_F(CommandsTest, ReverseLookupOpensTheServiceOnTheDigits) {
    fMain& w = LoadWithRecorders();
    AddCall("Petra Lindqvo", "(555) 123-4567");
    RightClick(0);
    Trigger("&Reverse Number Lookup");
    // Only the digits go into the path, so "(555) 123-4567" becomes 5551234567.
    EXPECT_EQ(urls_, (std::vector<std::string>{"http://www.whitepages.com/number/5551234567/"}));
    // The host is a setting.
    Set("Options", "ReverseLookupHost", "lookup.example.org");
    Trigger("&Reverse Number Lookup");
    EXPECT_EQ(urls_.back(), "http://lookup.example.org/number/5551234567/");
    // A private caller asks nothing.
    urls_.clear();
    // The row is added directly and the context row is set by hand to the last index, in place of
    // RightClick.
    w.Controls().Calls->AddRow({"1", "Private Caller", "Private", "01/05   03:04pm", "In", "", "", ""});
    fMainTestAccess::ListPopRow(w) = w.Controls().Calls->Count() - 1;
    Trigger("&Reverse Number Lookup");
    EXPECT_TRUE(urls_.empty());
    EXPECT_TRUE(boxes_.shown().empty());
}

TEST_F(CommandsTest, ReverseLookupFailuresShowTheShortErrorBox) {
    LoadWithRecorders();
    AddCall("Petra Lindqvo", "(555) 123-4567");
    RightClick(0);
    // A host that would turn the address into another one is refused.
    Set("Options", "ReverseLookupHost", "evil.example/@x");
    // Abort answers the one box about the refused host; urls_ stays empty, so the opener was never
    // called.
    boxes_.Queue(Answer::Abort);
    Trigger("&Reverse Number Lookup");
    EXPECT_TRUE(urls_.empty());
    // A browser that fails: Retry tries again, Ignore gives up.
    Set("Options", "ReverseLookupHost", "www.whitepages.com");
    browserWorks_ = false;
    // Retry, then Ignore: the failing browser is asked twice. Three boxes result in all, one from
    // the refused host earlier and two from the browser.
    boxes_.Queue(Answer::Retry);
    boxes_.Queue(Answer::Ignore);
    Trigger("&Reverse Number Lookup");
    EXPECT_EQ(urls_.size(), 2u);
    ASSERT_EQ(boxes_.shown().size(), 3u);
    for (const auto& box : boxes_.shown()) {
        EXPECT_EQ(box.title, "Error");
        EXPECT_NE(box.text.find("\r\nin Form fMain procedure mWhitepages_Click.\r\n"), std::string::npos);
        EXPECT_NE(box.text.find("Press Ctrl-C to copy error text to the clipboard."), std::string::npos);
    }
}

TEST_F(CommandsTest, MemoActsOnTheRightClickedRow) {
    fMain& w = LoadWithRecorders();
    AddCall("John Q Public", "(555) 123-4567");
    AddCall("Petra Lindqvo", "(555) 765-4321");
    RightClick(0);
    // This changes the caller name fields to the second row; Memo must still act on row 0, the row
    // that was right-clicked.
    w.ShowPhonebookRecord(1);  // a double click elsewhere meanwhile
    EXPECT_EQ(fMainTestAccess::CallerFirstName(w), "Petra");
    Trigger("&Memo");
    // The memo receives the number as digits only.
    EXPECT_EQ(seen_.back(), "Memo 5551234567");
    // The notes split at the first blank.
    EXPECT_EQ(fMainTestAccess::CallerFirstName(w), "John");
    EXPECT_EQ(fMainTestAccess::CallerLastName(w), "Q Public");
}

TEST_F(CommandsTest, DoubleClickAndShowRecordSplitTheNameForANewEntry) {
    fMain& w = LoadWithRecorders();
    AddCall("John Q Public", "(555) 123-4567");
    RightClick(0);
    Trigger("&Show Phonebook Record");
    EXPECT_EQ(seen_, (std::vector<std::string>{"Record John Q Public|(555) 123-4567"}));
    // Show Phonebook Record splits at the last blank instead: all but the last word, then the last
    // word.
    EXPECT_EQ(fMainTestAccess::CallerFirstName(w), "John Q");
    EXPECT_EQ(fMainTestAccess::CallerLastName(w), "Public");
}

TEST_F(CommandsTest, ContactsAskBeforeMakingANewOne) {
    fMain& w = LoadWithRecorders();
    mainwindow::fMainTestAccess::Settings(w).UseOutLook = true;
    AddCall("John Q Public", "(555) 123-4567");
    RightClick(0);
    // No declines the offer. The box's title is the name followed by the digits, and it offers Yes
    // and No with the question icon.
    boxes_.Queue(Answer::No);
    Trigger("&Show Phonebook Record");
    EXPECT_EQ(seen_, (std::vector<std::string>{"Contact 5551234567"}));
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown()[0].text, "Contact doesn't exist.\r\n\r\nCreate a new one?");
    EXPECT_EQ(boxes_.shown()[0].title, "John Q Public 5551234567");
    EXPECT_EQ(boxes_.shown()[0].buttons, platform::Buttons::YesNo);
    EXPECT_EQ(boxes_.shown()[0].icon, platform::Icon::Question);
    // Yes makes it, from the notes command too.
    seen_.clear();
    boxes_.Queue(Answer::Yes);
    Trigger("&Memo");
    EXPECT_EQ(seen_, (std::vector<std::string>{"Contact 5551234567", "NewContact 5551234567|John Q Public"}));
    // A contact that exists is shown and nothing is asked.
    seen_.clear();
    contactExists_ = true;
    Trigger("&Memo");
    EXPECT_EQ(seen_, (std::vector<std::string>{"Contact 5551234567"}));
    // No new box appears; the two counted are the No and the Yes from before.
    EXPECT_EQ(boxes_.shown().size(), 2u);
}

TEST_F(CommandsTest, LcdIconsActOnTheShownCallOnly) {
    fMain& w = LoadWithRecorders();
    mainwindow::fMainTestAccess::Settings(w).DialPort = 2;
    mainwindow::fMainTestAccess::Settings(w).ModemInstalled = true;
    // An idle LCD shows "No Calls", and none of its three icons hands anything on.
    w.ShowLcdIdle();
    ASSERT_EQ(w.Controls().pLCD->NameText(), "No Calls");
    for (QToolButton* icon : {w.Controls().pLCD->iHandset, w.Controls().pLCD->iMemo, w.Controls().pLCD->iPhonebook}) icon->click();
    EXPECT_TRUE(seen_.empty());
    // Withheld numbers: nothing either.
    w.Controls().pLCD->SetTexts("Caller Unknown", "UNKNOWN", "03:04pm", "Line 1");
    for (QToolButton* icon : {w.Controls().pLCD->iHandset, w.Controls().pLCD->iMemo, w.Controls().pLCD->iPhonebook}) icon->click();
    EXPECT_TRUE(seen_.empty());

    // The handset dials even while a page runs.
    paging_ = true;
    w.Controls().pLCD->SetTexts("John Q Public", "(555) 123-4567", "03:04pm", "Line 1");
    w.Controls().pLCD->iHandset->click();
    w.Controls().pLCD->iMemo->click();
    EXPECT_EQ(fMainTestAccess::CallerLastName(w), "Q Public");
    w.Controls().pLCD->iPhonebook->click();
    EXPECT_EQ(fMainTestAccess::CallerLastName(w), "Public");
    EXPECT_EQ(seen_, (std::vector<std::string>{"Dial (555) 123-4567|John Q Public", "Memo 5551234567",
                                                "LcdRecord John Q Public|5551234567"}));
    // With contacts the LCD's new contact keeps the number as shown.
    seen_.clear();
    mainwindow::fMainTestAccess::Settings(w).UseOutLook = true;
    boxes_.Queue(Answer::Yes);
    w.Controls().pLCD->iPhonebook->click();
    // In contacts mode the lookup uses the digits, while the new contact keeps the number as the
    // LCD shows it, punctuation included.
    EXPECT_EQ(seen_, (std::vector<std::string>{"Contact 5551234567", "NewContact (555) 123-4567|John Q Public"}));
}

}  // namespace
}  // namespace mainwindow
