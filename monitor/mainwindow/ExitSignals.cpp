#include "monitor/mainwindow/ExitSignals.h"

#include "monitor/mainwindow/fMain.h"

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
