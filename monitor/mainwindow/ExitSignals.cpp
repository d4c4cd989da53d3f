/*
 * Links the base's signal handling to the main window through one shared QPointer. The handler the
 * base holds reads that pointer only when a signal arrives, so it unloads a window followed after
 * construction, and quits the event loop when none was followed or the window is already gone.
 */
#include "monitor/mainwindow/ExitSignals.h"

#include "monitor/mainwindow/fMain.h"

#include <QCoreApplication>

namespace mainwindow {
namespace {

// The unload of the window followed, or the loop's end without one.
std::function<void()> UnloadOf(std::shared_ptr<QPointer<fMain>> window) {
    return [window = std::move(window)] {
        if (fMain* followed = window->data()) followed->mTrayExit_Click();
        else QCoreApplication::quit();
    };
}

}  // namespace

ExitSignals::ExitSignals(QObject* parent) : ExitSignals(std::make_shared<QPointer<fMain>>(), parent) {}

ExitSignals::ExitSignals(std::shared_ptr<QPointer<fMain>> window, QObject* parent)
    : platform::ExitSignals(UnloadOf(window), parent), window_(std::move(window)) {}

void ExitSignals::Follow(fMain& window) { *window_ = &window; }

void ExitSignals::Follow(fMainSeams& seams) {
    seams.Listeners.push_back([window = window_](fMain& made) { *window = &made; });
}

}  // namespace mainwindow
