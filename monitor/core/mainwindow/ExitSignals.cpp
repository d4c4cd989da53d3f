/*
 * Hands platform::ExitSignals its exit action: the current main window's tray-exit path, or a
 * plain Qt quit when no window exists.
 */
#include "monitor/core/mainwindow/ExitSignals.h"

#include "monitor/core/mainwindow/fMain.h"

#include <QCoreApplication>

namespace mainwindow {

ExitSignals::ExitSignals(QObject* parent)
    : platform::ExitSignals(
          [] {
              if (fMain* window = fMain::Current()) window->mTrayExit_Click();
              else QCoreApplication::quit();
          },
          parent) {}

}  // namespace mainwindow
