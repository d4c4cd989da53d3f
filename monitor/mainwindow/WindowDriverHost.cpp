/*
 * Sends the unit driver's status text to the main window's first panel, and a unit's block list to
 * BlockListSink only while a listener is set.
 */
#include "monitor/mainwindow/WindowDriverHost.h"

#include "monitor/core/logs/StatusText.h"
#include "monitor/mainwindow/fMain.h"

#include <QApplication>
#include <QStatusBar>

namespace mainwindow {

void WindowDriverHost::ShowStatus(const std::string& text) {
    if (window_.IsEthernet) {
        ShowHeldStatus(window_, text);
        return;
    }
    window_.SetPanelText(1, text);
    window_.repaint();
}

void WindowDriverHost::ResetMousePointer() { QApplication::restoreOverrideCursor(); }

void WindowDriverHost::SetBlockListText(const std::string& text) {
    if (BlockListSink()) BlockListSink()(text);
}

void ShowHeldStatus(fMain& window, const std::string& text) {
    modMain::SetStatusText(text);
    // The panel shows what the holder keeps, not text, so a message the holder keeps can stay in
    // view.
    window.SetPanelText(1, modMain::GetStatusText());
    window.statusBar()->repaint();
}

}  // namespace mainwindow
