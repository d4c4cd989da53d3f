#include "monitor/mainwindow/WindowStacking.h"

#include <QWidget>

namespace mainwindow {

namespace {

// Shows the window where it is and as large as it is, leaving the focus
// where the user has it.
void ShowInPlace(QWidget* window) {
    if (window->isVisible()) return;
    const bool was = window->testAttribute(Qt::WA_ShowWithoutActivating);
    window->setAttribute(Qt::WA_ShowWithoutActivating, true);
    window->show();
    window->setAttribute(Qt::WA_ShowWithoutActivating, was);
}

}  // namespace

void SetZOrder(QWidget* window, QWidget* behind) {
    if (!window) return;
    if (behind && behind != window && behind->parentWidget() == window->parentWidget() && window->parentWidget()) {
        window->stackUnder(behind);
        ShowInPlace(window);
        return;
    }
    SetZOrder(window, ZOrder::Top);
}

void SetZOrder(QWidget* window, ZOrder place) {
    if (!window) return;
    ShowInPlace(window);
    if (place == ZOrder::Top) window->raise();
    else window->lower();
}

void FormOnTop(QWidget* form, bool onTop) {
    if (!form || form->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop) return;
    // Changing a window's flags hides it.
    const bool shown = form->isVisible();
    form->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (shown) ShowInPlace(form);
    if (onTop) form->raise();
}

}  // namespace mainwindow
