#pragma once
// SIGTERM (logout, shutdown, kill) and SIGINT end the monitor the way the
// tray menu's Exit does: the main window unloads in its order (window state
// saved, phonebook compacted, unit memory erased when set, port closed),
// once its load and any wait of the unit's driver are over. Without a main
// window yet the event loop just ends. A second signal, while
// the unload still runs, ends the process at once.
#include "platform/ExitSignals.h"

#include <QPointer>

#include <memory>

namespace mainwindow {

class fMain;
struct fMainSeams;

class ExitSignals final : public platform::ExitSignals {
public:
    // Catches the signals from here on; the destructor puts back what was
    // there before.
    explicit ExitSignals(QObject* parent = nullptr);

    // The window the signals unload: this one, or the one made with these
    // seams once it is made.
    void Follow(fMain& window);
    void Follow(fMainSeams& seams);

private:
    ExitSignals(std::shared_ptr<QPointer<fMain>> window, QObject* parent);
    // Shared with the signals' handler, which the base holds.
    std::shared_ptr<QPointer<fMain>> window_;
};

}  // namespace mainwindow
