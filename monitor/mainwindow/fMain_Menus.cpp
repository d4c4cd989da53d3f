// The main window's menus, toolbar and the commands that start other
// programs and windows.
#include "monitor/mainwindow/fMain.h"

#include "common/LIB.h"
#include "common/modDoEvents.h"
#include "common/modHelp.h"
#include "icons/IconSet.h"
#include "monitor/mainwindow/CallerListModel.h"
#include "monitor/mainwindow/ReportsLauncher.h"
#include "monitor/mainwindow/frmSplash.h"
#include "monitor/core/settings/AppSettings.h"
#include "monitor/phonebook/CallerNameSplit.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

namespace mainwindow {

namespace {

// The caption doubles as the key in Menu, so captions must stay unique: a repeated one replaces
// the earlier lookup entry.
struct MenuEntry {
    const char* caption;
    const char* shortcut;  // "" for none
    bool checkable;
};

}  // namespace

void fMain::BuildMenus() {
    // A shortcut is only set when non-empty and a handler only connected when non-null. Each
    // action is registered under its caption with the & marks, e.g. Menu["&Grid Lines"], which is
    // how other code reads check states.
    auto add = [this](QMenu* menu, const MenuEntry& item, std::function<void()> handler) {
        QAction* action = menu->addAction(item.caption);
        if (*item.shortcut) action->setShortcut(QKeySequence(item.shortcut));
        action->setCheckable(item.checkable);
        if (handler) connect(action, &QAction::triggered, this, std::move(handler));
        Menu[item.caption] = action;
        return action;
    };
    // The seam is captured by reference and called through Call only when triggered. A seam
    // assigned after the menus are built therefore still runs, and the seams_ member must outlive
    // the actions.
    auto seam = [this](const Seam<void(fMain&)>& s) { return [this, &s] { Call(s); }; };

    QMenu* file = menuBar()->addMenu("&File");
    add(file, {"&Open Call Logs", "", false}, seam(seams_.OpenCallLogs));
    add(file, {"&Export Logs (CSV)", "", false}, [this] { LogExport(); });
    add(file, {"Open &Data and Logs Folder", "Ctrl+E", false}, [this] { mOpenDataFolder_Click(); });
    add(file, {"&Reports", "Ctrl+P", false}, [this] { mReports_Click(); });
    add(file, {"Phone&Book", "F4", false}, [this] { mRecords_Click(); });
    file->addSeparator();
    add(file, {"E&xit", "F9", false}, [this] { ctlExit_Click(); });

    QMenu* view = menuBar()->addMenu("&View");
    add(view, {"&Caller List Screen", "F5", false}, [this] { ShowView(ScreenView::CallerList); });
    add(view, {"&LCD Screen", "F6", false}, [this] { ShowView(ScreenView::Lcd); });
    add(view, {"Line &Status Screen", "F7", false}, [this] { ShowView(ScreenView::LineStatus); });
    add(view, {"Speed &Dialer", "F8", false}, [this] { mSpeedDial_Click(); });
    view->addSeparator();
    add(view, {"&Grid Lines", "", true}, [this] { mGridlines_Click(); });
    add(view, {"Show &Speech Button", "", true}, [this] { ToggleToolbarButton(0); });
    add(view, {"Show &Email Button", "", true}, [this] { ToggleToolbarButton(1); });
    // The paging item is built but hidden and disabled. It stays in Menu so ToggleToolbarButton(2)
    // and the ToolBar setting can still read its check state.
    QAction* paging = add(view, {"Show &Paging Button", "", true}, [this] { ToggleToolbarButton(2); });
    paging->setVisible(false);
    paging->setEnabled(false);
    view->addSeparator();
    add(view, {"Restore &Default Screen and Column Size", "", false}, [this] { mRestoreDefault_Click(); });
    add(view, {"Save Size And &Position On Exit", "", true}, [this] { mSaveSize_Click(); });
    add(view, {"&Refresh Log Window", "F11", false}, [this] { mRefresh_Click(); });

    QMenu* options = menuBar()->addMenu("&Options");
    add(options, {"&Settings", "F2", false}, seam(seams_.OpenSettings));
    add(options, {"PhoneBook ScreenPop &Options", "Ctrl+F2", false}, [this] { mPhonebookOptions_Click(); });
    options->addSeparator();
    add(options, {"Initialize &Hardware", "", false}, [this] { mInitBox_Click(); });
    add(options, {"&Clear Drolm Memory", "", false}, [this] { mClearDrolm_Click(); });
    QMenu* download = options->addMenu("&Download Stored Calls");
    // The submenu's own action is registered too, so it can be found in Menu like the items.
    Menu["&Download Stored Calls"] = download->menuAction();
    // The seam is checked when clicked, not when built. View Only passes true; Process passes
    // false.
    auto downloadSeam = [this](bool viewOnly) {
        return [this, viewOnly] {
            if (seams_.DownloadStoredCalls) seams_.DownloadStoredCalls(*this, viewOnly);
        };
    };
    // "&&" shows as a single literal ampersand in the menu text.
    add(download, {"Download && &View Only", "", false}, downloadSeam(true));
    add(download, {"Download && &Process", "", false}, downloadSeam(false));
    // The same seam that Ctrl+F7 triggers.
    add(download, {"Download && &Debug", "", false}, seam(seams_.DownloadAndDebug));

    QMenu* help = menuBar()->addMenu("&Help");
    add(help, {"&Contents", "F1", false}, [] { modHelp::ShowHelpContents(); });
    add(help, {"&Search For Help On...", "", false}, [] { modHelp::ShowHelpSearch(); });
    add(help, {"&About", "", false}, [this] { mAbout_Click(); });

    // Context menu for list rows. Its record item reads mListPopRow, which the list's popup
    // preparation sets before showing it.
    mListPop = new QMenu(this);
    add(mListPop, {"&Dial", "", false}, [this] { mDial_Click(); });
    add(mListPop, {"Add To &Block List", "", false}, [this] { mBlock_Click(); });
    add(mListPop, {"&Show Phonebook Record", "", false}, [this] { ShowPhonebookRecord(mListPopRow); });
    add(mListPop, {"&Reverse Number Lookup", "", false}, [this] { mWhitepages_Click(); });
    add(mListPop, {"&Memo", "", false}, [this] { mMemo_Click(); });
    add(mListPop, {"&Retrieve Caller History", "", false}, [this] { mCallerHistory_Click(); });

    mTrayMenu = new QMenu(this);
    add(mTrayMenu, {"&Close all Popups", "", false}, [this] { mTrayClosePopups_Click(); });
    add(mTrayMenu, {"&Open", "", false}, [this] { mTrayOpen_Click(); });
    add(mTrayMenu, {"&Exit", "", false}, [this] { mTrayExit_Click(); });
}

void fMain::BuildToolbar() {
    struct Button {
        const char* key;
        const char* tip;  // "": the key shows as the tip
        const char* image;
    };
    // The key names the action, drives Toolbar_ButtonClick and indexes Buttons. Only the Pager
    // button's picture name ("Page") differs from its key.
    static const Button kButtons[] = {
        {"Logs", "Show Caller Logs", "Logs"},
        {"Settings", "", "Settings"},
        {"Speech", "", "Speech"},
        {"Email", "Send CID to Email", "Email"},
        {"Pager", "Enable Paging", "Page"},
        {"InOut", "Show In/Out Calls", "InOut"},
        {"List", "Show Caller List Screen", "List"},
        {"LCD", "Show LCD Screen", "LCD"},
        {"Status", "Show Line Status Screen", "Status"},
        {"Reports", "", "Reports"},
        {"Phonebook", "", "Phonebook"},
        {"Dismiss", "Close all Popups", "Dismiss"},
    };
    // The toolbar is 560 twips high: room for the pictures, the tips say
    // what each button does.
    Toolbar1 = addToolBar("Toolbar1");
    // QMainWindow's saved state identifies toolbars by object name.
    Toolbar1->setObjectName("Toolbar1");
    Toolbar1->setMovable(false);
    Toolbar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    Toolbar1->setIconSize(QSize(icons::kToolbarPicture, icons::kToolbarPicture));
    for (const Button& b : kButtons) {
        // The key is the action text, which Qt also shows as the tooltip when none is set.
        QAction* action = Toolbar1->addAction(b.key);
        if (*b.tip) action->setToolTip(b.tip);
        // Copied so the lambda owns the key beyond this loop.
        const std::string key = b.key;
        connect(action, &QAction::triggered, this, [this, key] { Toolbar_ButtonClick(key); });
        Buttons[key] = action;
        // Must follow the Buttons insertion: SetButtonImage looks the key up and does nothing for
        // an unknown one.
        SetButtonImage(key, b.image);
    }
}

void fMain::SetButtonImage(const std::string& key, const std::string& image) {
    const auto button = Buttons.find(key);
    if (button == Buttons.end()) return;
    // The picture name is kept on the action alongside the icon itself.
    button->second->setProperty("image", QString::fromStdString(image));
    button->second->setIcon(icons::Picture(image));
}

void fMain::Toolbar_ButtonClick(const std::string& key) {
    QApplication::restoreOverrideCursor();
    // Pending input is processed before every button except Dismiss.
    if (key != "Dismiss") modDoEvents::DoEventsIfInput();
    if (key == "Logs") Call(seams_.OpenCallLogs);
    else if (key == "Settings") Call(seams_.OpenSettings);
    else if (key == "Speech" || key == "Email" || key == "Pager") {
        // The key tells the alert seam which of the three to switch. An unset seam makes these
        // buttons do nothing.
        if (seams_.ToggleAlert) seams_.ToggleAlert(*this, key);
    } else if (key == "InOut") ToggleInOut();
    else if (key == "List") ShowView(ScreenView::CallerList);
    else if (key == "LCD") ShowView(ScreenView::Lcd);
    else if (key == "Status") ShowView(ScreenView::LineStatus);
    else if (key == "Reports") mReports_Click();
    else if (key == "Phonebook") ToolbarPhonebook();
    else if (key == "Dismiss") mTrayClosePopups_Click();
}

void fMain::mReports_Click() {
    // The window's native id is passed so the reports program knows its host window.
    StartReports(HostWindowArgument(static_cast<std::uintptr_t>(winId())), files_.CallLogPath, ReportsProgramFolder);
}

void fMain::mCallerHistory_Click() {
    // The number as the list shows it, e.g. (555) 123-4567, as one
    // argument.
    if (mDialNumber.empty()) return;
    // The number goes on exactly as the list holds it.
    StartReports(mDialNumber, files_.CallLogPath, ReportsProgramFolder);
}

// The row is a source-model row, not a view row; an out-of-range row is ignored.
void fMain::ShowPhonebookRecord(int row) {
    QApplication::restoreOverrideCursor();
    if (row < 0 || row >= Calls->Count()) return;
    const CallerRow call = Calls->Row(row);
    // The split names are kept in members for the record window that follows.
    const auto parts = phonebook::SplitCallerName(call.name, phonebook::NameSplit::AtSecondBlankOfThree);
    CallerFirstName = parts.first;
    CallerLastName = parts.last;
    if (settings_->UseOutLook) {
        // e.g. "(555) 123-4567" becomes "5551234567", used both as the lookup key and as the
        // number.
        const std::string digits = LIB::DigitsOnly(call.number);
        ShowContactOrOffer(digits, call.name, digits);
    } else if (seams_.ShowPhonebookRecord) {
        seams_.ShowPhonebookRecord(*this, call.name, call.number);
    }
}

void fMain::DialNumber(const std::string& number, const std::string& name) {
    // Does nothing while the dial seam is unset.
    if (seams_.DialThis) seams_.DialThis(*this, number, name);
}

void fMain::mAbout_Click() {
    // Restored first so a busy cursor does not stay over the about box.
    QApplication::restoreOverrideCursor();
    frmSplash::About();
}

}  // namespace mainwindow
