#pragma once
// What tests set up and read of the main window's own state, beyond the
// views its parts get: one door, so the window keeps its fields private
// and a test that reaches past the views says so.
#include "monitor/mainwindow/fMain.h"

namespace mainwindow {

struct fMainTestAccess {
    // The settings a test sets up beyond what the named calls change.
    static settings::AppSettings& Settings(fMain& w) { return *w.settings_; }
    static UnitInUse& Unit(fMain& w) { return w.unit_; }
    static RunFiles& Files(fMain& w) { return w.files_; }
    static DialingLocation& Location(fMain& w) { return w.location_; }
    static LineContext& Lines(fMain& w) { return w.lines_; }
    static const std::map<std::string, QAction*>& Buttons(const fMain& w) { return w.Buttons; }
    // The LCD view's row, 1-based.
    static int& Marker(fMain& w) { return w.Marker; }
    static ScreenView View(const fMain& w) { return w.View; }
    static const std::string& MainWindowState(const fMain& w) { return w.MainWindowState; }
    static bool ForceExit(const fMain& w) { return w.ForceExit; }
    // The caller list's context menu: the row it was opened on and what it
    // took of it.
    static int& ListPopRow(fMain& w) { return w.mListPopRow; }
    static std::string& ListPopTag(fMain& w) { return w.mListPopTag; }
    static const std::string& DialName(const fMain& w) { return w.mDialName; }
    static const std::string& DialNumber(const fMain& w) { return w.mDialNumber; }
    static const std::string& CallerFirstName(const fMain& w) { return w.CallerFirstName; }
    static const std::string& CallerLastName(const fMain& w) { return w.CallerLastName; }
};

}  // namespace mainwindow
