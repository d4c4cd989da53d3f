#pragma once
// The main window of one wiring, for the parts installed with its seams
// before the window exists: the window made with those seams fills the
// holder (through their Listeners, before its load), and the holder empties
// when the window goes. Each wiring holds its own, so two windows in one
// process (the tests make many) never reach each other's parts.
#include "monitor/mainwindow/fMain.h"

#include <QPointer>

#include <memory>

namespace mainwindow {

class MainWindowHolder {
public:
    // A holder the window made with these seams fills.
    static std::shared_ptr<MainWindowHolder> FilledBy(fMainSeams& seams) {
        auto holder = std::make_shared<MainWindowHolder>();
        seams.Listeners.push_back([holder](fMain& window) { holder->window_ = &window; });
        return holder;
    }

    // The window, while it exists; nullptr before it is made and after.
    fMain* Window() const { return window_.data(); }

private:
    QPointer<fMain> window_;
};

}  // namespace mainwindow
