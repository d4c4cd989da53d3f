#include "monitor/mainwindow/fMain.h"

#include "common/DataFolders.h"
#include "common/HardwareModel.h"
#include "common/LIB.h"
#include "monitor/core/calls/CallLogFile.h"
#include "common/WinVersion.h"
#include "common/modDoEvents.h"
#include "icons/IconSet.h"
#include "monitor/core/logs/StatusText.h"
#include "monitor/mainwindow/BalloonTips.h"
#include "monitor/mainwindow/CallerListModel.h"
#include "monitor/mainwindow/LcdView.h"
#include "monitor/mainwindow/LineStatusGrid.h"
#include "monitor/mainwindow/ReportsLauncher.h"
#include "monitor/mainwindow/WindowHelpers.h"
#include "monitor/mainwindow/frmSplash.h"
#include "monitor/core/settings/AppSettings.h"
#include "monitor/devices/CallID.h"
#include "monitor/core/startup/RunPaths.h"
#include "monitor/phonebook/PhonebookRecord.h"
#include "platform/AnsiText.h"
#include "platform/AppendFile.h"
#include "platform/Clock.h"
#include "platform/FreedMemory.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QStyle>
#include <QToolBar>

namespace mainwindow {

namespace keys = settings::keys;

namespace {

// A line's panel in the status bar. Its text changes at every call, never
// its size: a new text only draws the panel again, without laying out
// the bar and the window.
class LinePanel final : public QLabel {
public:
    LinePanel(const QString& text, int width, QWidget* parent) : QLabel(text, parent) {
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setFixedWidth(width);
        FitHeight();
    }

protected:
    void changeEvent(QEvent* event) override {
        QLabel::changeEvent(event);
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) FitHeight();
    }

private:
    void FitHeight() { setFixedHeight(sizeHint().height()); }
};

}  // namespace

namespace {

constexpr const char* kTitle = "Quorvane Verasco";
constexpr const char* kErasingText = "Erasing Memory - Please Wait 30 seconds";
constexpr const char* kNoEthernetUnit = "Can't Communicate With EL Box: Check EL IP Setting";

Size ScreenTwips() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    return {ToTwips(area.width()), ToTwips(area.height())};
}

}  // namespace

fMain::fMain(std::string iniPath, fMainSeams seams, std::string commandLine)
    : settings_(std::make_unique<settings::AppSettings>(std::move(iniPath))),
      MyDb(phonebook::PhonebookRecord::NumberFields()),
      seams_(std::move(seams)),
      commandLine_(std::move(commandLine)) {
    setObjectName("fMain");
    setWindowTitle(kTitle);
    resize(ToPixels(11808), ToPixels(7584));
    setWindowIcon(icons::ApplicationIcon(icons::Program::Monitor));
    BuildViews();
    BuildMenus();
    BuildToolbar();
    BuildStatusBar();
    Tray = new BalloonTips(this);
    Tray->OnRestore = [this] { RestoreFromTray(); };

    Timer1 = new QTimer(this);
    connect(Timer1, &QTimer::timeout, this, &fMain::Timer1_Timer);
    TimerEmail = new QTimer(this);
    TimerPagingNow = new QTimer(this);
    ColumnTimer = new QTimer(this);
    ColumnTimer->setSingleShot(true);
    ColumnTimer->setInterval(kColumnRelayoutMs);
    connect(ColumnTimer, &QTimer::timeout, this, &fMain::ColumnResize);
    // The window sees its keys before its controls, whichever has the focus.
    qApp->installEventFilter(this);
    // A call's line waits while another PC rewrites a shared call log, and
    // while the log cannot be written at all: the window says so until it
    // is written.
    platform::SetLongLockWaitNotice([this, shown = std::string()](bool waiting) mutable {
        if (waiting) {
            shown = PanelText(1);
            SetPanelText(1, kWaitingForLog);
        } else if (PanelText(1) == kWaitingForLog) {
            SetPanelText(1, shown);
        }
        statusBar()->repaint();
    });
    for (const auto& listen : seams_.Listeners) listen(*this);
}

fMain::~fMain() {
    platform::SetLongLockWaitNotice(nullptr);
}

void fMain::BuildStatusBar() {
    // The window's border resizes it; a grip would only take panel room.
    statusBar()->setSizeGripEnabled(false);
    // Without the grip the last panel would end at the bar's very edge, its
    // frame lost against the window's border: it keeps the room the first
    // panel keeps on the left.
    statusBar()->setContentsMargins(0, 0, 2, 0);
    auto* first = new QLabel("Initialize", this);
    first->setObjectName("Panel0");
    statusBar()->addWidget(first, 1);
    panels_.push_back(first);
}

void fMain::SetLinePanels(int lineCount) {
    for (std::size_t i = 1; i < panels_.size(); ++i) delete panels_[i];
    panels_.resize(1);
    const LinePanels layout = LinePanelLayout(lineCount);
    for (int i = 1; i <= layout.count; ++i) {
        auto* panel = new LinePanel("Idle", ToPixels(layout.widthTwips), this);
        panel->setObjectName(QString("Panel%1").arg(i));
        statusBar()->addPermanentWidget(panel);
        panels_.push_back(panel);
    }
    FitLinePanels();
}

QAction* fMain::MenuItem(const std::string& caption) const {
    const auto found = Menu.find(caption);
    return found != Menu.end() ? found->second : nullptr;
}

QAction* fMain::ToolbarButton(const std::string& key) const {
    const auto found = Buttons.find(key);
    return found != Buttons.end() ? found->second : nullptr;
}

void fMain::SetOptions(const WindowOptions& options) { options_ = options; }

void fMain::SetLineCount(int lineCount) {
    unit_.ActiveLines = lineCount;
    const auto lines = static_cast<std::size_t>(std::max(lineCount, 0)) + 1;
    if (lines <= lines_.LineStartTime.size()) return;
    lines_.LineStartTime.resize(lines, 0);
    lines_.LineStartTick.resize(lines, 0);
    lines_.LineRings.resize(lines, 0);
    lines_.LineCallerName.resize(lines, "");
    lines_.LineMatched.resize(lines, false);
    lines_.LineRecordNo.resize(lines, 0);
    lines_.LineAddress.resize(lines, "");
    lines_.LineState.resize(lines, devices::kStateIdle);
    lines_.LineIgnored.resize(lines, false);
    lines_.LineRowTime.resize(lines, "");
    lines_.LineStartDate.resize(lines, "");
    lines_.LineCallTime.resize(lines);
}

void fMain::SetPanelText(int panel, const std::string& text) {
    if (panel < 1 || panel > PanelCount()) return;
    panels_[static_cast<std::size_t>(panel - 1)]->setText(platform::FromAnsi(text));
    if (panel == 1) FitLinePanels();
}

void fMain::FitLinePanels() {
    // A bar too narrow for every line panel beside the status text shows
    // the panels that fit from line 1 on, as if cut off at the window's
    // edge, instead of laying them over one another.
    QLayout* bar = statusBar()->layout();
    if (!bar) return;
    for (std::size_t i = 1; i < panels_.size(); ++i) panels_[i]->show();
    auto fits = [this, bar] {
        bar->activate();
        if (panels_[0]->width() < panels_[0]->sizeHint().width()) return false;
        for (std::size_t i = 1; i < panels_.size(); ++i)
            if (!panels_[i]->isHidden() && panels_[i]->geometry().right() > statusBar()->contentsRect().right())
                return false;
        return true;
    };
    for (std::size_t shown = panels_.size() - 1; shown > 0 && !fits(); --shown) panels_[shown]->hide();
}

std::string fMain::PanelText(int panel) const {
    if (panel < 1 || panel > PanelCount()) return "";
    return platform::ToAnsi(panels_[static_cast<std::size_t>(panel - 1)]->text());
}

int fMain::PanelCount() const { return static_cast<int>(panels_.size()); }

void fMain::ResetReportsDTMF() { mainwindow::ResetReportsDTMF(); }

void fMain::Form_Load() {
    // The load pumps events (the unit's set-up waits for its answers): an
    // exit asked for meanwhile unloads once the load is over.
    loading_ = true;
    struct Loaded {
        bool& loading;
        ~Loaded() { loading = false; }
    } loaded{loading_};
    // The program ends only through the unload: a box or the About window
    // closed while this window is in the tray must not end it.
    QApplication::setQuitOnLastWindowClosed(false);
    SetFormFont(this);
    // Fonts of the LCD labels and the grid are set by the views themselves.
    const settings::UnitSelection unit = settings_->ReadUnitSelection();
    unit_.DrolmHardware = unit.DrolmHardware;
    unit_.HardwareName = unit.HardwareName;
    unit_.IsEthernet = unit.IsEthernet;
    unit_.ActiveLines = unit.ActiveLines;

    lines_ = {};
    SetLineCount(unit_.ActiveLines);

    settings_->LoadSettings(unit_.IsEthernet);
    if (!settings_->Mask.empty()) LIB::SetDisplayMask(settings_->Mask);
    files_.CallLogPath = modMain::CallLogPath();
    // A window made without the start-up (tests, tools) logs in the data folder.
    if (files_.CallLogPath.empty()) files_.CallLogPath = calls::DefaultCallLogPath(DataFolders::DataPath());
    if (unit_.IsEthernet) {
        settings_->DrolmAttached = false;
        if (!settings_->SharePhonebook) files_.PhonebookOwner = true;
    }
    if (!settings_->NetClient) SetPanelText(1, "Please Wait...");
    else if (!unit_.IsEthernet) SetPanelText(1, "Waiting For Server:");

    frmSplash::UnloadAll();
    ResetReportsDTMF();
    ScreenOptions();
    pLCD->SetWindowColour(options_.WndColor);

    modDoEvents::DoEventsIfInput();
    LoadDone = true;
    // Minimised, the window lives in the tray: shown there, it would be
    // mapped small and unlaid before the window manager iconified it. The
    // tray icon, added last, brings it back at its size.
    if (!startInTray_) {
        show();
        SettleFirstShow();
    }
    ReadDialingLocation();

    // Before the unit's start: the calls it reports while it is set up are
    // logged as any other.
    if (unit_.IsEthernet && !settings_->ShareLogs) files_.WriteOwnLog = true;
    CreateDriver();
    Timer1->start(1000);
    Call(seams_.StartNetwork);
    modDoEvents::DoEventsIfInput();
    // A server already running may have answered during that pump and given
    // this client its phonebook: the start-up's own choice would replace it.
    if (!phonebookFromServer_) StartPhonebook();

    if (unit_.IsEthernet && settings_->ShareLogs) {
        const std::string folder = settings_->Read(keys::RemoteLog);
        files_.CallLogPath = folder.empty() ? "" : folder + "/calllogs.txt";
        modMain::SetCallLogPath(files_.CallLogPath);
    }
    if (!startInTray_) WinVersion::ForceForeground(this);

    // A unit that did not answer keeps its message in view.
    if (unit_.IsEthernet && CallID_EL && modMain::GetStatusText() == kNoEthernetUnit) SetPanelText(1, kNoEthernetUnit);
    else if (unit_.IsEthernet) SetPanelText(1, CallID_EL ? " Monitoring Calls" : " Monitoring Disabled...");
    else if (CallID && CallID->PortOpen()) SetPanelText(1, " Monitoring Calls");
    // A unit not plugged in keeps its message in view too.
    else if (CallID && CallID->LookingForUnit()) SetPanelText(1, devices::CallID::kUnitLost);
    else if (!settings_->NetClient) SetPanelText(1, " Monitoring Disabled...");

    // A program that is about to end leaves the unit's memory for the next start.
    if (!unloadDue_) Call(seams_.StartupDownload);
    Call(seams_.CreateSpeech);
    Call(seams_.CreateMailClient);
    Tray->AddTrayIcon(windowIcon(), kTitle, mTrayMenu);
}

void fMain::SettleFirstShow() {
    shownOnce_ = true;
    // Only now has the list its real width to share among the columns.
    ColumnResize();
    AdjustForScrollBars();
    if (!isMinimized()) ListView1->isVisible() ? ListView1->setFocus() : centralWidget()->setFocus();
}

void fMain::ReadDialingLocation() {
    location_.LocaleCountry = std::atoi(LIB::GetCountrySetting(LIB::kLocaleCountryCode).c_str());
    // This desktop has no telephony dialing location and no setting stands
    // for one: the dialing country is the locale's, the area code unknown
    // (the number rules then add no area-code digit of their own).
    location_.LocalAreaCode.clear();
    location_.CountryCode = location_.LocaleCountry;
}

void fMain::CreateDriver() {
    if (unit_.IsEthernet) {
        if (!MakeEthernetDriver()) return;
        CallID_EL->SetBoxName(unit_.HardwareName);
        std::string lower = commandLine_;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower.find("unit=") != std::string::npos) {
            CallID_EL->SetFilterUnits(true);
            CallID_EL->SetUnitIDNum(lower);
        }
        return;
    }
    CallID = MakeSerialDriver();
    if (CallID) CallID->SetBoxName(unit_.HardwareName);
    StartHardware();
}

void fMain::ScreenOptions() {
    setMinimumSize(ToPixels(kMinTrackWidth), ToPixels(kMinTrackHeight));
    options_.StackSide = settings_->Read(keys::StackSide);
    const std::string state = settings_->Read(keys::WindowState);

    const Size screen = ScreenTwips();
    Rect place = CentredDefaultWindow(screen);
    const bool saveSize = settings_->Read(keys::SaveSize) != 0;
    if (saveSize) {
        SavedGeometry saved;
        saved.width = settings_->Read(keys::Width);
        saved.height = settings_->Read(keys::Height);
        saved.top = settings_->Read(keys::Top, -1);
        saved.left = settings_->Read(keys::Left, -1);
        place = PlaceSavedWindow(saved, screen);
    }
    Menu["Save Size And &Position On Exit"]->setChecked(saveSize);
    setGeometry(ToPixels(place.left), ToPixels(place.top), ToPixels(place.width), ToPixels(place.height));
    startInTray_ = state == "1" && BalloonTips::TrayAvailable();
    if (state == "1" && !startInTray_) setWindowState(Qt::WindowMinimized);
    else if (state == "2") setWindowState(Qt::WindowMaximized);

    grid1->SetFontSize(settings_->Read(keys::LineStatusGridFont));

    const int view = settings_->Read(keys::ScreenView);
    if (view >= 1 && view <= 3) ShowView(static_cast<ScreenView>(view));

    const bool gridLines = std::atoi(settings_->Read(keys::GridLines).c_str()) != 0;
    Menu["&Grid Lines"]->setChecked(gridLines);
    ApplyGridLines(gridLines);
    ColumnResize();

    SetLinePanels(unit_.ActiveLines);
    grid1->SetLines(unit_.ActiveLines);
    options_.PopToTop = settings_->Read(keys::PopToTop) != 0;

    Menu["Add To &Block List"]->setEnabled(hardware::AbilitiesOf(unit_.DrolmHardware).blocking);
    Menu["Initialize &Hardware"]->setEnabled(settings_->DrolmAttached);
    Menu["&Download Stored Calls"]->setEnabled(settings_->DrolmAttached);

    const std::string toolbar = settings_->Read(keys::ToolBar) + "000";
    const char* shows[] = {"Show &Speech Button", "Show &Email Button", "Show &Paging Button"};
    const char* buttons[] = {"Speech", "Email"};
    for (int i = 0; i < 3; ++i) Menu[shows[i]]->setChecked(toolbar[static_cast<std::size_t>(i)] == '1');
    for (int i = 0; i < 2; ++i) Buttons[buttons[i]]->setVisible(toolbar[static_cast<std::size_t>(i)] == '1');
    if (settings_->Notify) SetButtonImage("Email", "EmailOn");
    if (settings_->Speech) SetButtonImage("Speech", "SpeechOn");

    options_.WndColor = settings_->Read(keys::Wnd_Color);
    if (options_.WndColor == 0) options_.WndColor = DefaultWindowColour(GetColorDepth());

    options_.ShowAllCalls = std::atoi(settings_->Read(keys::ShowAllCalls).c_str()) != 0;
    Buttons["InOut"]->setToolTip(options_.ShowAllCalls ? "Click To Show In Calls Only" : "Click To Show In/Out Calls");
    options_.AbandonedOutDial = std::atoi(settings_->Read(keys::AbandonedOutDial).c_str());
    if (pLCD->NameText() == "No Calls") ShowLcdIdle();
}

bool fMain::Form_QueryUnload(bool fromCloseBox) {
    if (!ForceExit && fromCloseBox && settings_->Read(keys::ClickX) == 0) {
        // Straight into the tray: a minimise asked of the window manager
        // and a withdraw at once race on X, and the iconify the manager
        // carries out late takes the window away again as it comes back.
        // Without a notification area the window stays on the task bar:
        // hidden, nothing could bring it back.
        if (CanHideInTray()) hide();
        else setWindowState(windowState() | Qt::WindowMinimized);
        return true;
    }
    AppExiting = true;
    return false;
}

void fMain::ctlExit_Click() {
    AppExiting = true;
    close();
}

void fMain::closeEvent(QCloseEvent* event) {
    if (unloaded_) {
        event->accept();
        return;
    }
    // The window manager's close is the user's close box; ours come from code.
    if (Form_QueryUnload(event->spontaneous())) {
        event->ignore();
        return;
    }
    if (closeAskedTick_ == 0) closeAskedTick_ = std::max<std::int64_t>(platform::clock().TickMs(), 1);
    if (UnloadMustWait()) {
        event->ignore();
        unloadDue_ = true;
        // Asked again shortly, from whatever loop runs then; the waits that
        // hold it give up meanwhile, since the driver's host says Ending.
        constexpr int kUnloadRetryMs = 20;
        QTimer::singleShot(kUnloadRetryMs, this, [this] { close(); });
        return;
    }
    Form_Unload();
    event->accept();
}

bool fMain::UnloadMustWait() const {
    if (loading_) return true;
    const devices::UnitDriver* driver = Driver();
    if (driver == nullptr) return false;
    if (driver->Busy()) return true;
    // An erase under way is let finish: ended before the unit's answer, the
    // program could not keep the erase's moment, and the next start would
    // take the unit's later calls for lines of calls the erase removed. A
    // unit that never answers keeps the program no longer than an erase at
    // exit does.
    return driver->Erasing() && platform::clock().TickMs() - closeAskedTick_ < EraseWaitMs;
}

void fMain::Form_Unload() {
    if (unloaded_) return;
    unloaded_ = true;
    MainUnloading = true;
    emit UnloadStarted();
    ColumnTimer->stop();
    Tray->RemoveTrayIcon();
    modDoEvents::DoEventsIfInput();
    if (seams_.ReleaseOutlook) seams_.ReleaseOutlook();
    if (settings_->NetServer != 0) Call(seams_.SayGoodbye);
    RunAfterDrawing();
    // The compaction hides the window: what is stored is the state the
    // user left it in.
    const bool minimised = isMinimized() || isHidden();
    const bool maximised = !minimised && isMaximized();
    const QRect g = geometry();
    CompactPhonebookAtExit();
    MyDb.Close();

    if (!minimised && !maximised) {
        settings_->WriteIni("Options", "Top", std::to_string(ToTwips(g.top())));
        settings_->WriteIni("Options", "Left", std::to_string(ToTwips(g.left())));
        settings_->WriteIni("Options", "Height", std::to_string(ToTwips(g.height())));
        settings_->WriteIni("Options", "Width", std::to_string(ToTwips(g.width())));
    }
    settings_->WriteUser(keys::WindowState, minimised ? "1" : maximised ? "2" : "0");
    ClearReportsPeriod();

    // The timers go before the objects their handlers use.
    Timer1->stop();
    TimerEmail->stop();
    TimerPagingNow->stop();
    Call(seams_.ReleaseMailClient);
    EraseAtExit();
    if (CallID) CallID->endc();
    CallID_EL.reset();
    CallID.reset();
    // The calls still waiting for a rewrite of the shared call log to end;
    // those a log that cannot be written keeps out go to the start-up log.
    platform::FinishWaitingAppends(kCallLogExitWaitMs);
    Call(seams_.ReleaseSpeech);
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != this && window->isVisible()) window->close();
    UnloadApp();
}

void fMain::EraseAtExit() {
    if (settings_->Read(keys::EraseMemory) == 0) return;
    devices::UnitDriver* driver = Driver();
    if (!driver) return;
    driver->ClearMem();
    // The unit answers within its 30 s; a unit that never does must not
    // keep the program from ending.
    const std::int64_t until = platform::clock().TickMs() + EraseWaitMs;
    while ((driver->Erasing() || PanelText(1) == kErasingText) && platform::clock().TickMs() < until)
        platform::clock().WaitPumping(50);
}

void fMain::UnloadApp() { QCoreApplication::quit(); }

fMain* LoadMainWindow(fMainSeams seams) {
    auto* window = new fMain(modMain::IniPath(), std::move(seams),
                             QCoreApplication::arguments().mid(1).join(' ').toStdString());
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->Form_Load();
    // Once the load's events are handled, what the start read and let go
    // (the call history's reload, the phonebook's opening, the splash) goes
    // back to the system instead of staying in the heap for the whole run.
    QTimer::singleShot(0, window, &platform::ReturnFreedMemory);
    return window;
}

}  // namespace mainwindow
