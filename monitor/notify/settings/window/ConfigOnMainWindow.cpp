// The one place where the settings dialog meets the main window: each
// call of the dialog's view is the window's own.
#include "monitor/notify/settings/window/Config.h"
#include "monitor/notify/settings/window/ConfigWindow.h"

#include "monitor/notify/alerts/window/AlertParts.h"

#include <QObject>

namespace settingsdialog {

// Adapter that gives the settings dialog its view of fMain: each override forwards to the window's
// member of the same name, except Alerts, OnBlockList and EditSettings, which adapt the call. It
// keeps only a reference, so the main window must outlive it and the dialog that owns it.
class ConfigOnMainWindow final : public ConfigWindow {
public:
    explicit ConfigOnMainWindow(mainwindow::fMain& window) : window_(window) {}

    // The dialog's owner widget is the main window itself.
    QWidget& Widget() override { return window_; }
    const settings::AppSettings& Settings() const override { return window_.Settings(); }
    const mainwindow::UnitInUse& Unit() const override { return window_.Unit(); }
    const mainwindow::WindowOptions& Options() const override { return window_.Options(); }
    const mainwindow::RunFiles& Files() const override { return window_.Files(); }
    const mainwindow::MainControls& Controls() const override { return window_.Controls(); }
    QAction* MenuItem(const std::string& caption) const override { return window_.MenuItem(caption); }
    QAction* ToolbarButton(const std::string& key) const override { return window_.ToolbarButton(key); }
    int PanelCount() const override { return window_.PanelCount(); }
    devices::UnitDriver* Driver() const override { return window_.Driver(); }
    devices::UnitDriver* SerialDriver() const override { return window_.SerialDriver(); }
    devices::UnitDriver* EthernetDriver() const override { return window_.EthernetDriver(); }
    // The alerts come from the free function AlertPartsOf applied to the window, not from one of
    // its members; the speech test and the demos reach them this way.
    notify::AlertParts* Alerts() override { return notify::AlertPartsOf(window_); }
    // Connects the window's BlockListArrived signal to show, with context as the receiving object,
    // so Qt drops the connection when context is destroyed. The returned handle lets the caller
    // disconnect sooner.
    QMetaObject::Connection OnBlockList(QObject* context, std::function<void(const std::string&)> show) override {
        return QObject::connect(&window_, &mainwindow::fMain::BlockListArrived, context, std::move(show));
    }

    // The window's EditSettings takes one argument, which this adapter always passes as a
    // value-initialised {}.
    settings::AppSettings& EditSettings() override { return window_.EditSettings({}); }
    void SetSpeechRepeat(int times) override { window_.SetSpeechRepeat(times); }
    void SetPageOnlyIf(bool onlyIf) override { window_.SetPageOnlyIf(onlyIf); }
    void ChangeModel(int model, const std::string& name) override { window_.ChangeModel(model, name); }
    void ChangeUnitKind(bool ethernet) override { window_.ChangeUnitKind(ethernet); }
    void SetOptions(const mainwindow::WindowOptions& options) override { window_.SetOptions(options); }
    void SetLineCount(int lineCount) override { window_.SetLineCount(lineCount); }
    void ResizeLinePanels(int lineCount) override { window_.ResizeLinePanels(lineCount); }
    void SetCallLogPath(const std::string& path) override { window_.SetCallLogPath(path); }
    void SetPhonebookOwner(bool owner) override { window_.SetPhonebookOwner(owner); }
    void SetIgnoreBlockedCalls(bool on) override { window_.SetIgnoreBlockedCalls(on); }
    void SetDebugHardware(bool on) override { window_.SetDebugHardware(on); }
    void SetPanelText(int panel, const std::string& text) override { window_.SetPanelText(panel, text); }
    void StopLineTimer() override { window_.StopLineTimer(); }
    void StartNet() override { window_.StartNet(); }
    void SendGoodbye() override { window_.SendGoodbye(); }
    void ReloadCallHistory() override { window_.ReloadCallHistory(); }
    void StartPhonebook() override { window_.StartPhonebook(); }
    void LcdPastLastRow() override { window_.LcdPastLastRow(); }

private:
    mainwindow::fMain& window_;
};

// The adapter class is declared only in this file, so this factory is the one way to get a
// ConfigWindow for fMain.
std::unique_ptr<ConfigWindow> ConfigOn(mainwindow::fMain& window) {
    return std::make_unique<ConfigOnMainWindow>(window);
}

// Wraps the window in its adapter and passes ownership to the ConfigWindow overload, which opens
// the dialog or brings the open one to the front.
Config* Config::Open(mainwindow::fMain& window, ConfigSeams seams) { return Open(ConfigOn(window), std::move(seams)); }

// UseDesktopDialogs fills only hooks that are still empty, so every hook of this freshly made
// ConfigSeams gets the real desktop.
void OpenSettings(mainwindow::fMain& window) {
    ConfigSeams seams;
    UseDesktopDialogs(seams);
    Config::Open(window, std::move(seams));
}

// From here on the main window's "&Settings" command and toolbar button open the dialog through
// this seam.
void InstallSettingsDialog(mainwindow::fMainSeams& seams) { seams.OpenSettings = OpenSettings; }

}  // namespace settingsdialog
