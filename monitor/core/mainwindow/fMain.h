#pragma once
// The monitor's main window: the one long-lived owner. It loads the
// settings, holds the unit driver, shows the calls in one of three views,
// sits in the notification area and closes everything in order at exit.
// Its member functions live in several files by concern: fMain.cpp (load
// and unload), fMain_Views.cpp, fMain_Menus.cpp, fMain_Hardware.cpp,
// fMain_Tray.cpp, fMain_CallPipeline.cpp.
#include "monitor/core/mainwindow/UnitDriver.h"
#include "monitor/core/mainwindow/ViewLayout.h"
#include "monitor/devices/DriverEvents.h"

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
class QTreeView;

namespace settings {
class AppSettings;
}

namespace mainwindow {

class BalloonTips;
class CallerListModel;
class LcdView;
class LineStatusGrid;
class fMain;

// What the window calls of parts built elsewhere. Each default does
// nothing, so the window runs before those parts exist.
struct fMainSeams {
    // The serial driver defaults to the real one; the Ethernet one to none.
    std::function<std::unique_ptr<UnitDriver>(devices::DriverEvents&)> CreateSerialDriver;
    std::function<std::unique_ptr<UnitDriver>(devices::DriverEvents&)> CreateEthernetDriver;
    // LAN roles: start at load, goodbye of the server at exit.
    std::function<void(fMain&)> StartNetwork;
    std::function<void(fMain&)> SayGoodbye;
    // The phonebook database: opened at load and by the settings dialog,
    // compacted at exit when large, closed at exit.
    std::function<void(fMain&)> StartPhonebook;
    std::function<void(fMain&)> CompactPhonebook;
    std::function<void()> ReleaseOutlook;
    // Stored-call download or call-history reload at start; reload of the
    // list from the call log (refresh, sorting, the in/out switch).
    std::function<void(fMain&)> StartupDownload;
    std::function<void(fMain&)> ReloadHistory;
    // Speech object and mail client, made at load and released at exit.
    std::function<void(fMain&)> CreateSpeech;
    std::function<void(fMain&)> ReleaseSpeech;
    std::function<void(fMain&)> CreateMailClient;
    std::function<void(fMain&)> ReleaseMailClient;
    // Other windows: call-log window, settings dialog, phonebook, the
    // caller pop-ups; the alert switches of the toolbar.
    std::function<void(fMain&)> OpenCallLogs;
    std::function<void(fMain&)> OpenSettings;
    std::function<void(fMain&)> OpenPhonebook;
    std::function<void()> CloseAllPopups;
    std::function<void(fMain&, const std::string& key)> ToggleAlert;
};

class fMain final : public QMainWindow, public devices::DriverEvents {
    Q_OBJECT
public:
    explicit fMain(std::string iniPath, fMainSeams seams = {}, std::string commandLine = "");
    ~fMain() override;

    // The window of the run, while it exists.
    static fMain* Current();

    // ---- load and unload (fMain.cpp)
    void Form_Load();
    // True when the close request is turned into a hide.
    bool Form_QueryUnload(bool fromCloseBox);
    void Form_Unload();
    void UnloadApp();
    void StartPhonebook();
    void ResetReportsDTMF();
    void ctlExit_Click();

    // ---- views (fMain_Views.cpp)
    void Form_Resize();
    void ColumnResize();
    void GridSize();
    void AdjustForScrollBars();
    int ScrollBarsShown() const;
    // false when the view cannot be chosen (line status on models 5 and 6).
    bool ShowView(ScreenView view);
    void LcdScroll(int index);
    void ShowLcdIdle();
    void mGridlines_Click();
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
    void Toolbar_ButtonClick(const std::string& key);

    // ---- the received-call pipeline (fMain_CallPipeline.cpp)
    void CallReceived(int& CoLine, std::string& PhoneNumber, std::string& CallerName,
                      std::string& TimeOfCall, std::string& InOut) override;
    void CallComplete(int& CoLine, std::string& PhoneNumber, std::string& CallerName,
                      std::string& TimeOfCall, std::string& CallType, std::int32_t& Duration,
                      int& ANSWERED, std::string& Rings, std::string& IVR) override;
    void RingDetected(int& CoLine, int& Ringing) override;
    void StateChange(int& CoLine, int& StateCode) override;
    void CallLogs(std::string& LogArray) override;
    void CallStateChange(int& CoLine, int& StateCode);
    void Timer1_Timer();

    // ---- status bar
    void SetPanelText(int panel, const std::string& text);  // 1-based
    std::string PanelText(int panel) const;
    int PanelCount() const;

    // ---- state, as the rest of the program knows it
    std::unique_ptr<settings::AppSettings> Settings;
    std::unique_ptr<UnitDriver> CallID;     // the serial driver
    std::unique_ptr<UnitDriver> CallID_EL;  // the Ethernet driver
    UnitDriver* Driver() const { return IsEthernet ? CallID_EL.get() : CallID.get(); }

    int DrolmHardware = 0;
    std::string HardwareName;
    bool IsEthernet = false;
    int ActiveLines = 4;
    ScreenView View = ScreenView::CallerList;
    std::int32_t WndColor = 0;
    int StackSide = 1;
    bool PopToTop = false;
    bool ShowAllCalls = false;
    int AbandonedOutDial = 0;
    bool PhonebookOwner = false;
    bool WriteOwnLog = false;
    bool MainUnloading = false;
    bool AppExiting = false;
    bool ForceExit = false;
    bool LoadDone = false;
    std::string MainWindowState = "Normal";
    std::string CallLogPath;
    int Marker = 1;
    std::string LocalAreaCode;
    int LocaleCountry = 0;

    // Per-line call context, index 1 .. ActiveLines.
    std::vector<std::int32_t> LineStartTime;
    std::vector<std::int16_t> LineRings;
    std::vector<std::string> LineCallerName;
    std::vector<bool> LineMatched;
    std::vector<std::int32_t> LineRecordNo;
    std::vector<std::string> LineAddress;

    // ---- controls
    QToolBar* Toolbar1 = nullptr;
    QTreeView* ListView1 = nullptr;
    CallerListModel* Calls = nullptr;
    QSortFilterProxyModel* SortedCalls = nullptr;
    LcdView* pLCD = nullptr;
    LineStatusGrid* grid1 = nullptr;
    BalloonTips* Tray = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* TimerEmail = nullptr;
    QTimer* TimerPagingNow = nullptr;
    QTimer* ColumnTimer = nullptr;
    QMenu* mTrayMenu = nullptr;
    QMenu* mListPop = nullptr;
    std::string mListPopTag;  // the clicked row's Number
    std::string mDialTag;     // its Name and Number joined by ","
    std::map<std::string, QAction*> Menu;     // by caption
    std::map<std::string, QAction*> Buttons;  // toolbar, by key

    // How long exit waits for a unit that is still erasing its memory.
    int EraseWaitMs = 40000;

protected:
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
    void ApplyView(ScreenView view);
    void ShowLcdRow(int row);
    void CreateDriver();
    // The serial driver of the seams, else the real one on the port.
    std::unique_ptr<UnitDriver> MakeSerialDriver();
    void EraseAtExit();
    bool WindowKey(int key, Qt::KeyboardModifiers modifiers);
    void SetLinePanels(int lineCount);
    void Call(const std::function<void(fMain&)>& seam) { if (seam) seam(*this); }

    fMainSeams seams_;
    std::string commandLine_;
    std::vector<QLabel*> panels_;
    bool firstResize_ = true;
    bool unloaded_ = false;
};

// Creates the main window of the run and loads it: what the splash's timer
// runs. The window lives until its unload ends the program.
fMain* LoadMainWindow(fMainSeams seams = {});

}  // namespace mainwindow
