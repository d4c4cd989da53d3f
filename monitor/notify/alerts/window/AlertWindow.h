#pragma once
// What the alerts need of the window they alert on: the settings, the
// unit and the calls under way they read, the toolbar switches and the
// status bar they show on, the settings their switches turn, and the
// window's timers they run. The main window's adapter
// (AlertsOnMainWindow.cpp) is the one implementation the program uses.
#include "monitor/mainwindow/fMain.h"

#include <string>

class QAction;
class QTimer;
class QWidget;

namespace settings {
class AppSettings;
}

namespace notify {

class AlertWindow {
public:
    AlertWindow() = default;
    AlertWindow(const AlertWindow&) = delete;
    AlertWindow& operator=(const AlertWindow&) = delete;
    virtual ~AlertWindow() = default;

    // ---- what the alerts read: the window itself (brought to the front
    // for a call), its views, the LCD view, the toolbar's buttons, the
    // status bar's panels and the timers.
    virtual QWidget& Widget() = 0;
    virtual const settings::AppSettings& Settings() const = 0;
    virtual const mainwindow::UnitInUse& Unit() const = 0;
    virtual const mainwindow::WindowOptions& Options() const = 0;
    virtual const mainwindow::LineContext& Lines() const = 0;
    virtual const mainwindow::MainControls& Controls() const = 0;
    virtual QAction* ToolbarButton(const std::string& key) const = 0;
    virtual int PanelCount() const = 0;
    virtual std::string PanelText(int panel) const = 0;
    virtual const QTimer& EmailTimer() const = 0;
    virtual const QTimer& PagingTimer() const = 0;

    // ---- what they change.
    virtual void SetButtonImage(const std::string& key, const std::string& image) = 0;
    virtual void SetPanelText(int panel, const std::string& text) = 0;
    virtual void RepaintStatusBar() = 0;
    virtual void ForgetMatch(int line) = 0;
    virtual void SetSpeech(bool on) = 0;
    virtual void SetNotify(bool on) = 0;
    virtual void SetPageMe(bool on) = 0;
    virtual void SetDebugPaging(bool on) = 0;
    virtual void SetSoundCardPresent(bool present) = 0;
    virtual void StartLineTimer(int ms) = 0;
    virtual void StopLineTimer() = 0;
    virtual void StopEmailTimer() = 0;
    virtual void StartPagingTimer(int ms) = 0;
    virtual void StopPagingTimer() = 0;
};

}  // namespace notify
