// The window's life in the notification area: coming back from it, the
// tray menu, and when the window may hide there at all.
#include "monitor/mainwindow/fMain.h"

#include "common/WinVersion.h"
#include "monitor/mainwindow/BalloonTips.h"
#include "monitor/mainwindow/WindowStacking.h"

#include <QEvent>
#include <QMetaObject>

namespace mainwindow {

bool fMain::CanHideInTray() const { return BalloonTips::TrayAvailable() && Tray && Tray->IconShown(); }

void fMain::RestoreFromTray() {
    const bool maximised = MainWindowState == "Maximized";
    MainWindowState = "FromTray";
    if (maximised) showMaximized();
    else showNormal();
    // A window shown again at its old size gets no resize to settle this.
    if (MainWindowState == "FromTray") MainWindowState = maximised ? "Maximized" : "Normal";
    if (!shownOnce_) SettleFirstShow();
    WinVersion::ForceForeground(this);
    setWindowTitle("Quorvane Verasco");
    RestoreOwnedWindows(this);
}

void fMain::mTrayOpen_Click() { RestoreFromTray(); }

void fMain::mTrayExit_Click() {
    ForceExit = true;
    QMetaObject::invokeMethod(this, "close", Qt::QueuedConnection);
}

void fMain::mTrayClosePopups_Click() {
    emit CloseAllPopupsRequested();
}

void fMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Minimised, the window lives on in the tray, when there is one.
    // A restore from the tray may come before the hide is carried out: a
    // window no longer minimised then stays.
    if (event->type() == QEvent::WindowStateChange && LoadDone && isMinimized() && CanHideInTray())
        QMetaObject::invokeMethod(
            this, [this] { if (isMinimized() && CanHideInTray()) hide(); }, Qt::QueuedConnection);
}

}  // namespace mainwindow
