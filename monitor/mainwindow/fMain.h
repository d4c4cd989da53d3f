#pragma once
// The monitor's main window: the one long-lived owner. It loads the
// settings, holds the unit driver, shows the calls in one of three views,
// sits in the notification area and closes everything in order at exit.
// Its member functions live in several files by concern: fMain.cpp (load
// and unload), fMain_Views.cpp, fMain_Menus.cpp, fMain_Hardware.cpp,
// fMain_Tray.cpp, fMain_CallPipeline.cpp (a call starts), fMain_LineState.cpp
// (line states, elapsed times, busy periods), fMain_CallComplete.cpp (a call
// ends) and fMain_Phonebook.cpp (open at start, compact at exit).
#include "monitor/mainwindow/CallerListView.h"
#include "monitor/mainwindow/Seam.h"
#include "monitor/mainwindow/ViewLayout.h"
#include "monitor/devices/DriverHost.h"
#include "monitor/core/calls/AppendLine.h"
#include "monitor/core/calls/CallLogLine.h"
#include "monitor/core/calls/FilterNumbers.h"
#include "monitor/core/calls/GetNameMatch.h"
#include "monitor/devices/DriverEvents.h"
#include "monitor/devices/UnitDriver.h"
#include "monitor/phonebook/Database.h"
#include "platform/Clock.h"

#include <QMainWindow>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QSortFilterProxyModel;
class QTimer;
class QToolBar;

namespace settings {
class AppSettings;
}

namespace devices {
class SerialLink;
}

namespace settingsdialog {
class ConfigOnMainWindow;
}

namespace mail {
class MailPartsHolder;
}

namespace phonebookwindow {
class MainWindowHost;
}

namespace mainwindow {

class BalloonTips;
class CallerListModel;
class LcdView;
class LineStatusGrid;
class fMain;
struct CallerRow;

// A caller pop-up for a received call, as the pop-up window takes it.
struct CallerPopup {
    std::string line;
    std::string name;
    std::string number;
    std::string address;  // only for a caller that matched
    bool inPhonebook = false;
    // Seconds until it closes; -1 when the call ends, 0 never by itself.
    int displaySeconds = 0;
};

// What the alert dispatch of a received call gets: all of it taken when
// the call arrived, so a call that arrives meanwhile changes none of it.
struct CallAlert {
    std::string line;
    std::string number;
    std::string name;
    std::string stamp;  // "mmm dd, yyyy" and the time right-aligned in 9
    std::string inOut;
    std::string wavePath;
    bool recordPopped = false;
    bool noNotify = false;  // the matched contact wants no page, e-mail or speech
};

// The unit the window drives, as the settings gave it at load.
struct UnitInUse {
    int DrolmHardware = 0;
    std::string HardwareName;
    bool IsEthernet = false;
    int ActiveLines = 4;
};

// How the window shows and pops its calls.
struct WindowOptions {
    std::int32_t WndColor = 0;  // the LCD view's and the pop-ups' colour
    int StackSide = 1;          // the side the pop-ups stack on (0 left)
    bool PopToTop = false;      // a call brings the window to the front
    bool ShowAllCalls = false;  // the list shows outgoing calls too
    // An outgoing call shorter than this many seconds was never answered.
    int AbandonedOutDial = 0;
};

// The files of the run and this PC's part in them.
struct RunFiles {
    std::string CallLogPath;
    std::string PhonebookPath;
    bool PhonebookOwner = false;  // this PC keeps the phonebook the others share
    bool WriteOwnLog = false;     // a PC with an Ethernet unit that logs its calls itself
    // The shared phonebook file was not there at start.
    bool PhonebookUnreachable = false;
};

// Where this PC dials from: the user locale's country (1 and 2 are North
// American), the dialing location's area code and its country (0 when
// unknown).
struct DialingLocation {
    std::string LocalAreaCode;
    int LocaleCountry = 0;
    int CountryCode = 0;
};

// The calls under way, line by line (index 1 .. the line count), and the
// busy period.
struct LineContext {
    std::vector<std::int32_t> LineStartTime;
    // The same starts on the clock's monotonic tick: the elapsed times.
    std::vector<std::int64_t> LineStartTick;
    std::vector<std::int16_t> LineRings;
    std::vector<std::string> LineCallerName;
    std::vector<bool> LineMatched;
    std::vector<std::int32_t> LineRecordNo;
    std::vector<std::string> LineAddress;
    // The line's state as the unit last reported it.
    std::vector<devices::CallStateCode> LineState;
    // The line's current call was blocked and is ignored to its end.
    std::vector<bool> LineIgnored;
    // The date and time cell of the line's caller-list row, kept from the
    // call's start so its completion finds the row after midnight too.
    std::vector<std::string> LineRowTime;
    // The date ("mm/dd/yyyy") the line's current call began on this PC:
    // its log line is dated by it, as its row is.
    std::vector<std::string> LineStartDate;
    // The time of call the window made of the unit's report for the line,
    // with the version of the unit's call time it was made from: a later
    // report or end of the same version carries it, as the window decided
    // it. A LAN call carries the time the server decided.
    struct DecidedTime {
        bool made = false;
        std::uint64_t version = 0;
        std::string time;
    };
    std::vector<DecidedTime> LineCallTime;
    // The last received call's line, as text.
    std::string CallLine;
    // Busy period: every monitored line in use since BusyStart.
    bool AllLinesBusy = false;
    std::string BusyStartText;
    double BusyStartSeconds = 0;
    platform::LocalDateTime BusyStart;
    // The same start on the clock's monotonic tick, which measures the
    // period's length across midnight and daylight-saving changes.
    std::int64_t BusyStartTick = 0;
};

// The window's controls, for the parts that draw into them and for the
// tests. The window holds them as a base of its own, so its code names them
// by their design names.
struct MainControls {
    QToolBar* Toolbar1 = nullptr;
    CallerListView* ListView1 = nullptr;
    CallerListModel* Calls = nullptr;
    QSortFilterProxyModel* SortedCalls = nullptr;
    LcdView* pLCD = nullptr;
    LineStatusGrid* grid1 = nullptr;
    BalloonTips* Tray = nullptr;
    QMenu* mTrayMenu = nullptr;
    QMenu* mListPop = nullptr;
};

// What the window calls of parts built elsewhere, each hook filled by the
// one part that owns it (a second filling is refused). An empty hook does
// nothing, so the window runs before those parts exist.
struct fMainSeams {
    // The serial driver defaults to the real one; the Ethernet one to none.
    // The window gives the driver it holds its host.
    Seam<std::unique_ptr<devices::UnitDriver>(devices::DriverEvents&)> CreateSerialDriver{"CreateSerialDriver"};
    Seam<std::unique_ptr<devices::UnitDriver>(devices::DriverEvents&)> CreateEthernetDriver{"CreateEthernetDriver"};
    // The real serial driver's port; the machine's serial port when empty.
    Seam<std::unique_ptr<devices::SerialLink>()> CreateSerialLink{"CreateSerialLink"};
    // LAN roles: start at load, goodbye of the server at exit.
    Seam<void(fMain&)> StartNetwork{"StartNetwork"};
    Seam<void(fMain&)> SayGoodbye{"SayGoodbye"};
    // Outlook as the phonebook: its search fields loaded at the phonebook
    // start, its objects released at exit.
    Seam<void(fMain&)> LoadSearchFields{"LoadSearchFields"};
    Seam<void()> ReleaseOutlook{"ReleaseOutlook"};
    // Stored-call download or call-history reload at start; reload of the
    // list from the call log (refresh, sorting, the in/out switch).
    Seam<void(fMain&)> StartupDownload{"StartupDownload"};
    Seam<void(fMain&)> ReloadHistory{"ReloadHistory"};
    // Speech object and mail client, made at load and released at exit.
    Seam<void(fMain&)> CreateSpeech{"CreateSpeech"};
    Seam<void(fMain&)> ReleaseSpeech{"ReleaseSpeech"};
    Seam<void(fMain&)> CreateMailClient{"CreateMailClient"};
    Seam<void(fMain&)> ReleaseMailClient{"ReleaseMailClient"};
    // Other windows: call-log window, settings dialog, phonebook; the
    // alert switches of the toolbar.
    Seam<void(fMain&)> OpenCallLogs{"OpenCallLogs"};
    Seam<void(fMain&)> OpenSettings{"OpenSettings"};
    Seam<void(fMain&)> OpenPhonebook{"OpenPhonebook"};
    // The speed dialer (View menu); the modem dialer of the caller list's
    // "&Dial" and the LCD view's handset: the dialing rules apply, and it
    // refuses while a page holds the modem.
    Seam<void(fMain&)> OpenSpeedDialer{"OpenSpeedDialer"};
    Seam<void(fMain&, const std::string& number, const std::string& name)> DialThis{"DialThis"};
    Seam<void(fMain&, const std::string& key)> ToggleAlert{"ToggleAlert"};
    // Ctrl+F7 on a unit that stores calls: the call-log window in its
    // debug state, then a stored-call download in processing mode that
    // leaves the caller list as it is.
    Seam<void(fMain&)> DownloadAndDebug{"DownloadAndDebug"};
    // "&Download Stored Calls": the unit's stored calls only listed
    // (viewOnly) or merged into the call log; the driver's CallLogs event
    // with what the unit sent.
    Seam<void(fMain&, bool viewOnly)> DownloadStoredCalls{"DownloadStoredCalls"};
    Seam<void(fMain&, std::string& LogArray)> CallLogs{"CallLogs"};

    // The call pipeline's neighbours. Outlook: the contact named by a
    // number ("" when none; it fills the match's address and pops the
    // contact itself), a new contact for an unknown caller; the screen pop
    // of a matched phonebook record.
    Seam<std::string(const std::string& number, const std::string& inOut, int coLine, calls::CallerMatch& match)>
        OutlookContact{"OutlookContact"};
    Seam<void(fMain&, const std::string& digits, const std::string& name)> AddNewContact{"AddNewContact"};
    Seam<void(fMain&, std::int32_t recordNo)> PopPhonebookRecord{"PopPhonebookRecord"};
    // The caller list's phonebook lookup of a row: its Name and Number;
    // the LCD view's, which leaves the fourth number out.
    Seam<void(fMain&, const std::string& name, const std::string& number)> ShowPhonebookRecord{"ShowPhonebookRecord"};
    Seam<void(fMain&, const std::string& name, const std::string& number)>
        ShowLcdPhonebookRecord{"ShowLcdPhonebookRecord"};
    // The phonebook window closed and released (the phonebook moves to the
    // contacts).
    Seam<void(fMain&)> UnloadPhonebook{"UnloadPhonebook"};

    // The commands' neighbours. The phonebook and screen-pop options
    // (true when anything changed); the notes of a number (digits); whether
    // a page holds the modem.
    Seam<bool(fMain&)> ShowPhonebookOptions{"ShowPhonebookOptions"};
    Seam<void(fMain&, const std::string& phone)> ShowMemo{"ShowMemo"};
    Seam<bool(fMain&)> PagingInProgress{"PagingInProgress"};
    // Contacts kept outside the phonebook: their own program or folder
    // shown; the contact of a number shown (false when none holds it).
    Seam<void(fMain&)> ShowContacts{"ShowContacts"};
    Seam<bool(fMain&, const std::string& digits)> ShowContact{"ShowContact"};

    // Parts that listen to the window's signals or were installed before
    // it (MainWindowHolder.h): each is given the window once it is made,
    // before its load.
    std::vector<std::function<void(fMain&)>> Listeners;
};

// Where a call the pipeline takes came from: the unit's driver, or the LAN
// server (with the caller's address it found). serverLost: a server's call
// that the server will never complete (nor log); it is logged here even
// where this PC shares the server's log, unless a line of it came to the
// log since lostLogMark (the log's size when this PC first heard of the
// call): another PC's that heard it, the server's own, or the unit's.
struct CallOrigin {
    bool fromNet = false;
    std::string address;
    bool serverLost = false;
    std::int64_t lostLogMark = 0;
};

class fMain final : public QMainWindow,
                    private devices::DriverHost,
                    private MainControls {
    Q_OBJECT
public:
    explicit fMain(std::string iniPath, fMainSeams seams = {}, std::string commandLine = "");
    ~fMain() override;

    // The parts the window was given, for the parts that work beside it.
    const fMainSeams& Seams() const { return seams_; }

signals:
    // What the call pipeline and the tray menu announce, for any part
    // that listens: a caller pop-up to show; the pop-ups of a line to close
    // after delaySeconds; the alert dispatch of a received call (speech,
    // wave, page, e-mail); one LAN message of a kind ("RECEIVED",
    // "LINSTATE", "COMPLETE", the phonebook notices "CLOSEDBX" and
    // "OPENDBXX") with its "|"-joined payload for the clients; "Close
    // Popups".
    void CallerPopupRequested(const CallerPopup& popup);
    void AlertWindowCloseRequested(const std::string& line, int delaySeconds);
    void AlertDispatchRequested(const CallAlert& alert);
    void LanSendRequested(const std::string& kind, const std::string& payload);
    void CloseAllPopupsRequested();
    // The unload begins: the unit's driver is still there, and goes soon.
    void UnloadStarted();

public:

    // ---- load and unload (fMain.cpp)
    void Form_Load();
    // True when the close request is turned into a hide.
    bool Form_QueryUnload(bool fromCloseBox);
    void Form_Unload();
    void UnloadApp();
    void StartPhonebook();
    // A phonebook notice of another PC ("CLOSEDB" before it imports into or
    // re-indexes the shared phonebook, "OPENDB" after): a client sharing
    // the phonebook closes it and marks it in use, then opens it again. The
    // Ethernet driver and the LAN receiver hand their notices here.
    void PhonebookNotice(const std::string& notice);
    // Tells the other PCs to close the phonebook before this one imports
    // into it or re-indexes it (closing), and to open it again after; only
    // the LAN server and the PC that owns the phonebook tell them.
    void SendPhonebookNotice(bool closing);
    // The phonebook at path from now on (a LAN client's switch to the
    // server's); the open one is closed first.
    void OpenPhonebookAt(const std::string& path);
    // The caller list read again from the call log.
    void LogHistory() { Call(seams_.ReloadHistory); }
    void ResetReportsDTMF();
    void ctlExit_Click();

    // ---- views (fMain_Views.cpp)
    void Form_Resize();
    void ColumnResize();
    void GridSize();
    void AdjustForScrollBars();
    int ScrollBarsShown() const;
    // The list rebuilt from the call history in one step: the rows of the
    // finished calls, oldest first, replace the list's; the newest is
    // chosen and in view, the LCD's marker past the end.
    void FillCallerList(std::vector<CallerRow> rows);
    // false when the view cannot be chosen (line status on models 5 and 6).
    bool ShowView(ScreenView view);
    void LcdScroll(int index);
    void ShowLcdIdle();
    void mGridlines_Click();
    // The list's grid lines, as chosen at load or with the menu.
    void ApplyGridLines(bool on);
    void ToggleToolbarButton(int index);  // 0 speech, 1 e-mail, 2 paging
    void mRestoreDefault_Click();
    void mSaveSize_Click();
    void mRefresh_Click();
    void ToggleInOut();
    void ListDelete();
    void ListCopy();
    // Prepares the list's context menu for a row (0-based); false when the
    // row's number has no digit, and no menu opens.
    bool PrepareListPopup(int row);

    // ---- unit (fMain_Hardware.cpp)
    void StartHardware();
    void ClassReStart();
    void mInitBox_Click();
    void mClearDrolm_Click();
    void mBlock_Click();
    std::string Toggles() const;
    // The settings dialog changes these switches through here, so the
    // driver in use follows at once.
    void SetIgnoreBlockedCalls(bool on);
    void SetDebugHardware(bool on);
    // The settings dialog's Apply: the LAN role started anew or left, the
    // call history reloaded, a new line count (the per-line state keeps
    // its lines and grows with it) and the status bar's line panels.
    void StartNet() { Call(seams_.StartNetwork); }
    void SendGoodbye() { Call(seams_.SayGoodbye); }
    void ReloadCallHistory() { Call(seams_.ReloadHistory); }
    void SetLineCount(int lineCount);
    void ResizeLinePanels(int lineCount) { SetLinePanels(lineCount); }

    // ---- tray and close (fMain_Tray.cpp)
    void RestoreFromTray();
    void mTrayOpen_Click();
    void mTrayExit_Click();
    void mTrayClosePopups_Click();
    bool CanHideInTray() const;

    // ---- commands (fMain_Menus.cpp)
    void mReports_Click();
    void mAbout_Click();
    void mCallerHistory_Click();
    // The row's caller in the phonebook (double click, "&Show Phonebook
    // Record"); row 0-based in the list's own order.
    void ShowPhonebookRecord(int row);
    // (fMain_Commands.cpp) The call log as "CallLogs.csv" in the data folder.
    void LogExport();
    void mOpenDataFolder_Click();
    void mRecords_Click();
    void mSpeedDial_Click();
    void mPhonebookOptions_Click();
    // The context menu's row: dial, reverse lookup, notes.
    void mDial_Click();
    void mWhitepages_Click();
    void mMemo_Click();
    // The LCD view's icons, for the call it shows.
    void iHandset_Click();
    void iMemo_Click();
    void iPhonebook_Click();
    void ToolbarPhonebook();
    void Toolbar_ButtonClick(const std::string& key);
    // A toolbar button's picture by its name ("Speech", "SpeechOn",
    // "PageStop"...), kept in the button's "image" property too.
    void SetButtonImage(const std::string& key, const std::string& image);
    // Dials through the modem dialer (seam DialThis; the dialing rules
    // apply): what the caller list's "&Dial" and the LCD view's handset
    // call, with the number as shown and the name as separate texts.
    // Nothing happens without a modem or a dialing port.
    void DialNumber(const std::string& number, const std::string& name);

    // ---- the received-call pipeline (fMain_CallPipeline.cpp)
    // One entry each for the unit's driver (its events, handed on as the
    // unit's) and the LAN receiver (the server's calls).
    void CallReceived(const devices::CallStart& call, const CallOrigin& origin = {});
    void CallComplete(const devices::CallEnd& call, const CallOrigin& origin = {});
    void CallStateChange(int line, devices::CallStateCode state, const CallOrigin& origin = {});
    void RingDetected(int line, int rings);
    void CallLogs(const std::string& logArray);
    // The window whose unit's events these are; nullptr for any others.
    static fMain* WindowOf(devices::DriverEvents& events);
    void CheckAllLinesBusy();
    void BusyLinesLog();
    // Appends a call's line to the call log. A line the log cannot take
    // waits (the first panel says so) until it can; the first such line
    // of the run says why in a box. held, when given, says under the log's
    // lock whether it holds the call already: the line is then not written.
    calls::AppendResult LogCallLine(const calls::CallLogLine& line, std::function<bool(int fd)> held = {});
    void KillAlertWindow(const std::string& LineNo, int DelayTime);
    void Timer1_Timer();
    // Does now what calls left for after the window has drawn them.
    void RunAfterDrawing();

    // ---- status bar
    // The first panel while a call waits for the call log.
    static constexpr const char* kWaitingForLog = " Waiting For The Call Log...";
    // How long the program, ending, waits for calls still waiting to be
    // written to the call log.
    static constexpr int kCallLogExitWaitMs = 120000;
    // Unload compacts a phonebook of at least this many records.
    static constexpr int kCompactAtExitRecords = 3000;
    void SetPanelText(int panel, const std::string& text);  // 1-based
    std::string PanelText(int panel) const;
    int PanelCount() const;

    // ---- the window's state, as the parts beside it see it: each part
    // reads the narrow view it needs, and changes it through the calls
    // that follow the views.
    const settings::AppSettings& Settings() const { return *settings_; }
    const UnitInUse& Unit() const { return unit_; }
    const WindowOptions& Options() const { return options_; }
    const RunFiles& Files() const { return files_; }
    const DialingLocation& Location() const { return location_; }
    const LineContext& Lines() const { return lines_; }
    // The phonebook of the run, one current record shared by every user.
    phonebook::Database& Db() { return MyDb; }
    const MainControls& Controls() const { return *this; }
    // A menu item by its caption, a toolbar button by its key; nullptr
    // when the window has none.
    QAction* MenuItem(const std::string& caption) const;
    QAction* ToolbarButton(const std::string& key) const;
    // The driver of the unit in use, and each of the two kinds.
    devices::UnitDriver* Driver() const { return unit_.IsEthernet ? CallID_EL.get() : CallID.get(); }
    devices::UnitDriver* SerialDriver() const { return CallID.get(); }
    devices::UnitDriver* EthernetDriver() const { return CallID_EL.get(); }
    // The window's unload has begun; the program is ending.
    bool Unloading() const { return MainUnloading; }
    bool Exiting() const { return AppExiting; }
    // A close has come: it waits, if need be, until the unit's driver is free.
    bool Closing() const { return Ending(); }

    // The settings dialog's Apply: another model of the same kind (the
    // columns follow it), the other kind of unit (its driver made anew),
    // the window's options, the shared phonebook kept by this PC.
    void ChangeModel(int model, const std::string& name);
    void ChangeUnitKind(bool ethernet);
    void SetOptions(const WindowOptions& options);
    void SetPhonebookOwner(bool owner) { files_.PhonebookOwner = owner; }
    // The call log of the run from now on (the settings dialog, a LAN
    // client told the server's).
    void SetCallLogPath(const std::string& path) { files_.CallLogPath = path; }
    // The caller list emptied; the LCD view idle with its marker past the
    // list's last row.
    void ClearCallerList();
    void LcdPastLastRow();
    // A received call's caller no longer counts as matched (its alerts are
    // done).
    void ForgetMatch(int line);
    // Where "Reports" is started from; our own folder when empty.
    void SetReportsProgramFolder(const std::string& folder) { ReportsProgramFolder = folder; }

    // The settings others change while the program runs, each by its own
    // call: a LAN client gives up sharing the server's logs and phonebook
    // (SetShareLogs, SetSharePhonebook), an Ethernet unit's datagrams that
    // came from a LAN server make this PC its client (SetNetClient), the
    // alerts keep what they found of the sound output and what their
    // switches and the pager test turned on or off, the settings dialog's
    // page handlers, the dialer's local dialing and the contacts folder
    // chosen in the phonebook options (its entry and store) theirs.
    void SetShareLogs(bool share);
    void SetSharePhonebook(bool share);
    void SetNetClient(bool client);
    void SetSoundCardPresent(bool present);
    void SetSpeech(bool on);
    void SetNotify(bool on);
    void SetPageMe(bool on);
    void SetDebugPaging(bool on);
    void SetSpeechRepeat(int times);
    void SetPageOnlyIf(bool onlyIf);
    void SetUseAreaCode(bool use);
    // The settings dialogs' Apply (the settings dialog, the dialer's setup,
    // the phonebook options) writes the many settings it edits in its own
    // order, and the mail client's send takes the mail keys anew from the
    // file: each through the one handle that only their key opens.
    class SettingsEditKey {
        friend class settingsdialog::ConfigOnMainWindow;
        friend class phonebookwindow::MainWindowHost;
        friend class mail::MailPartsHolder;
        SettingsEditKey() = default;
    };
    settings::AppSettings& EditSettings(SettingsEditKey) { return *settings_; }

    // The timers are the window's own; the parts that run them ask it to
    // start and stop them and may watch them: Timer1 (the line states'
    // clock), TimerEmail (the outbox's send) and TimerPagingNow (a page
    // waiting for the modem's line).
    const QTimer& LineTimer() const { return *Timer1; }
    const QTimer& EmailTimer() const { return *TimerEmail; }
    const QTimer& PagingTimer() const { return *TimerPagingNow; }
    void StartLineTimer(int ms);
    void StopLineTimer();
    void StartEmailTimer(int ms);
    void StopEmailTimer();
    void StartPagingTimer(int ms);
    void StopPagingTimer();

signals:
    // The unit's block list, which the settings dialog asked for, arrived
    // (its list box shows it); nobody listens while no dialog asks.
    void BlockListArrived(const std::string& text);

public:
    // A status text through the one status holder, which keeps an
    // Ethernet unit's missing message in view until the unit is found, and
    // the first panel showing what the holder keeps, at once.
    void ShowHeldStatus(const std::string& text);

private:
    // The tests' one door to what the window keeps to itself.
    friend struct fMainTestAccess;

    // What the unit driver the window holds does to it (the window is its
    // host, so it outlives the driver): a serial unit's status text goes
    // straight into the first panel, an Ethernet unit's through the status
    // holder; the mouse pointer back after a wait; the unit's block list to
    // whoever asked for it. The logs are the drivers' own.
    void ShowStatus(const std::string& text) override;
    void ResetMousePointer() override;
    void SetBlockListText(const std::string& text) override;
    // A close that unloads has come and waits for its turn (UnloadMustWait).
    bool Ending() const override { return unloadDue_ || MainUnloading; }

    std::unique_ptr<settings::AppSettings> settings_;
    std::unique_ptr<devices::UnitDriver> CallID;     // the serial driver
    std::unique_ptr<devices::UnitDriver> CallID_EL;  // the Ethernet driver

    UnitInUse unit_;
    WindowOptions options_;
    RunFiles files_;
    DialingLocation location_;
    LineContext lines_;
    phonebook::Database MyDb;

    ScreenView View = ScreenView::CallerList;
    bool MainUnloading = false;
    bool AppExiting = false;
    bool ForceExit = false;
    bool LoadDone = false;
    std::string MainWindowState = "Normal";
    // The LCD view's row, 1-based; past the last row it shows "No Calls".
    int Marker = 1;

    // ---- controls beyond MainControls
    QTimer* Timer1 = nullptr;
    QTimer* TimerEmail = nullptr;
    QTimer* TimerPagingNow = nullptr;
    QTimer* ColumnTimer = nullptr;
    std::string mListPopTag;  // the clicked row's Number
    std::string mDialName;    // its Name and Number, kept apart: a name
    std::string mDialNumber;  // may hold a comma
    // The caller's name split for a new entry made by a command.
    std::string CallerFirstName;
    std::string CallerLastName;
    int mListPopRow = -1;     // its row in the list's own order
    std::map<std::string, QAction*> Menu;     // by caption
    std::map<std::string, QAction*> Buttons;  // toolbar, by key

    // How long exit waits for a unit that is still erasing its memory.
    int EraseWaitMs = 40000;
    std::string ReportsProgramFolder;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildViews();
    void BuildMenus();
    void BuildToolbar();
    void BuildStatusBar();
    void ScreenOptions();
    void PlaceViews();
    // What the window's first time on screen lays out: the columns share
    // the list's real width, and the list takes the focus.
    void SettleFirstShow();
    void ApplyView(ScreenView view);
    void ShowLcdRow(int row);
    void CreateDriver();
    // The serial driver of the seams, else the real one on the port.
    std::unique_ptr<devices::UnitDriver> MakeSerialDriver();
    // The Ethernet driver of the seams, told the model; false when none.
    bool MakeEthernetDriver();
    // What a driver gets from the window when it is made: its host and the
    // window's switches.
    void SetUpDriver(devices::UnitDriver& driver);
    void EraseAtExit();
    // Code on the stack that the unload would pull the ground from under:
    // the load, and a driver inside one of its waits that handle events. A
    // close that unloads meanwhile is carried out once they are over.
    bool UnloadMustWait() const;
    // The reverse-lookup page of the digits in the browser; a failure to
    // open it asks Abort, Retry or Ignore.
    void OpenReverseLookup(const std::string& host, const std::string& digits);
    bool WindowKey(int key, Qt::KeyboardModifiers modifiers);
    void SetLinePanels(int lineCount);
    void FitLinePanels();
    void Call(const Seam<void(fMain&)>& seam) { if (seam) seam(*this); }
    bool IsValidLine(int line) const { return line >= 1 && line <= unit_.ActiveLines; }
    bool FilteredOut(int line) const;
    void StartTimer1();
    void SendNet(const CallOrigin& origin, const std::string& kind, const std::string& payload);
    // The time of call a unit's start or end carries: the window's own, made
    // at the call's start, while the unit has set no other since.
    std::string UnitCallTime(int line, const std::string& time, std::uint64_t version) const;
    void DecideUnitCallTime(int line, std::uint64_t version, const std::string& time);
    calls::NumberFilterSettings NumberFilter() const;
    // The caller's name from the phonebook or the contacts, cut to 40.
    std::string NameMatch(int line, const std::string& number, const std::string& name,
                          const std::string& inOut, bool fromNet, calls::CallerMatch& match);
    // True when the call is to be ignored from here on (blocked).
    bool PhonebookAndBlocking(int line, const std::string& number, const std::string& inOut, bool fromNet,
                              const calls::CallerMatch& match, std::string& wavePath);
    bool BlockCall(int line);
    // Bookkeeping of a call that the user does not wait for (the caller's
    // counters in the phonebook): done once the window has drawn what the
    // call changed, and at the unload at the latest.
    void AfterDrawing(std::function<void()> work);
    void CountCallLater(int line);
    // open: the row of a call under way, which its completion fills in.
    void AddCallerRow(const CallerRow& row, bool open = false);
    // Marker past the last row; with two rows or more the newest is chosen
    // and scrolled into view.
    void ChooseNewestRow();
    void ShowBalloon(int line, const std::string& name, const std::string& number);
    void ShowPopup(const CallerPopup& popup);
    void SendTimeMattersDDE(const std::string& digits, const std::string& name);
    // Fills duration, answered and rings into the open row of the call.
    void CompleteRows(const CallerRow& done);
    // A call whose end came while the unit was away is the unit's to log
    // when it keeps its calls and is read at every start: it holds the call
    // whole, and that download logs it so (or has, if the unit was read
    // since it came back). Written here too, cut short at the unplug, the
    // call would be in the log twice.
    bool UnitLogsIt(const devices::CallEnd& call) const;
    // A damaged file is offered to be made anew (or the program ends)
    // only when this PC opens it of its own accord: one that another PC
    // names or asks it to reopen (fromNetwork) is reported as any other
    // failed open, never renamed, replaced or a reason to exit.
    bool OpenPhonebook(const std::string& path, bool fromNetwork = false);
    // The shared phonebook of the per-user setting; false when none is set.
    bool OpenSharedPhonebook();
    void ReadDialingLocation();
    void CompactPhonebookAtExit();
    // The contact of a call shown, or the offer of a new one (commands).
    void ShowContactOrOffer(const std::string& digits, const std::string& name, const std::string& shownNumber);
    bool CanDial() const;

    // What the unit's driver tells the window: its events, each handed to
    // the pipeline as the unit's.
    class UnitEvents final : public devices::DriverEvents {
    public:
        explicit UnitEvents(fMain& window) : window_(window) {}
        void CallComplete(const devices::CallEnd& call) override { window_.CallComplete(call); }
        void CallReceived(const devices::CallStart& call) override { window_.CallReceived(call); }
        void RingDetected(int line, int rings) override { window_.RingDetected(line, rings); }
        void StateChange(int line, devices::CallStateCode state) override { window_.CallStateChange(line, state); }
        void CallLogs(const std::string& logArray) override { window_.CallLogs(logArray); }
        fMain& Window() const { return window_; }

    private:
        fMain& window_;
    };

    fMainSeams seams_;
    UnitEvents unitEvents_{*this};
    std::string commandLine_;
    std::vector<QLabel*> panels_;
    std::vector<std::function<void()>> afterDrawing_;
    bool firstResize_ = true;
    bool shownOnce_ = false;
    bool callLogUnwritableSaid_ = false;  // the box that the call log cannot be written
    bool startInTray_ = false;  // the user left it minimised: it starts in the tray
    bool unloaded_ = false;
    bool loading_ = false;     // inside Form_Load
    bool unloadDue_ = false;   // a close waits for UnloadMustWait to end
    std::int64_t closeAskedTick_ = 0;  // when the close that unloads came; 0 before
    bool phonebookFromServer_ = false;  // the LAN server named this client's phonebook
};

// Creates the main window of the run and loads it: what the splash's timer
// runs. The window lives until its unload ends the program.
fMain* LoadMainWindow(fMainSeams seams = {});

}  // namespace mainwindow
