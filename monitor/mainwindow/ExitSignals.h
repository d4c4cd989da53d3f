#pragma once
// SIGTERM (logout, shutdown, kill) and SIGINT end the monitor the way the
// tray menu's Exit does: the main window unloads in its order (window state
// saved, phonebook compacted, unit memory erased when set, port closed),
// once its load and any wait of the unit's driver are over. Without a main
// window yet the event loop just ends. A second signal, while
// the unload still runs, ends the process at once.
#include "platform/ExitSignals.h"

namespace mainwindow {

class ExitSignals final : public platform::ExitSignals {
public:
    // Catches the signals from here on; the destructor puts back what was
    // there before.
    explicit ExitSignals(QObject* parent = nullptr);
};

}  // namespace mainwindow
