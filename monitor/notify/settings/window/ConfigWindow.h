#pragma once
// What the settings dialog needs of the window it edits: what it shows
// when it opens, the settings its Apply writes in its own order, and the
// calls by which Apply changes the running program. The main window's
// adapter (ConfigOnMainWindow.cpp) is the one implementation the program
// uses.
#include "monitor/mainwindow/fMain.h"

#include <QMetaObject>

#include <functional>
#include <memory>
#include <string>

class QAction;
class QObject;
class QWidget;

namespace devices {
class UnitDriver;
}

namespace notify {
class AlertParts;
}

namespace settings {
class AppSettings;
}

namespace settingsdialog {

class ConfigWindow {
public:
    ConfigWindow() = default;
    ConfigWindow(const ConfigWindow&) = delete;
    ConfigWindow& operator=(const ConfigWindow&) = delete;
    virtual ~ConfigWindow() = default;

    // ---- what the dialog reads: the window it belongs to, its views,
    // controls, menu items and toolbar buttons, the unit drivers and the
    // alerts (the speech test and the demos).
    virtual QWidget& Widget() = 0;
    virtual const settings::AppSettings& Settings() const = 0;
    virtual const mainwindow::UnitInUse& Unit() const = 0;
    virtual const mainwindow::WindowOptions& Options() const = 0;
    virtual const mainwindow::RunFiles& Files() const = 0;
    virtual const mainwindow::MainControls& Controls() const = 0;
    virtual QAction* MenuItem(const std::string& caption) const = 0;
    virtual QAction* ToolbarButton(const std::string& key) const = 0;
    virtual int PanelCount() const = 0;
    virtual devices::UnitDriver* Driver() const = 0;
    virtual devices::UnitDriver* SerialDriver() const = 0;
    virtual devices::UnitDriver* EthernetDriver() const = 0;
    virtual notify::AlertParts* Alerts() = 0;
    // The unit's block list, asked for on the Blocking page, as it arrives;
    // the connection ends with the context.
    virtual QMetaObject::Connection OnBlockList(QObject* context, std::function<void(const std::string&)> show) = 0;

    // ---- what Apply and the page handlers change.
    virtual settings::AppSettings& EditSettings() = 0;
    virtual void SetSpeechRepeat(int times) = 0;
    virtual void SetPageOnlyIf(bool onlyIf) = 0;
    virtual void ChangeModel(int model, const std::string& name) = 0;
    virtual void ChangeUnitKind(bool ethernet) = 0;
    virtual void SetOptions(const mainwindow::WindowOptions& options) = 0;
    virtual void SetLineCount(int lineCount) = 0;
    virtual void ResizeLinePanels(int lineCount) = 0;
    virtual void SetCallLogPath(const std::string& path) = 0;
    virtual void SetPhonebookOwner(bool owner) = 0;
    virtual void SetIgnoreBlockedCalls(bool on) = 0;
    virtual void SetDebugHardware(bool on) = 0;
    virtual void SetPanelText(int panel, const std::string& text) = 0;
    virtual void StopLineTimer() = 0;
    virtual void StartNet() = 0;
    virtual void SendGoodbye() = 0;
    virtual void ReloadCallHistory() = 0;
    virtual void StartPhonebook() = 0;
    virtual void LcdPastLastRow() = 0;
};

// The settings dialog's view of the main window.
std::unique_ptr<ConfigWindow> ConfigOn(mainwindow::fMain& window);

}  // namespace settingsdialog
