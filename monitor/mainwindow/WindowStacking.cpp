#include "monitor/mainwindow/WindowStacking.h"

#include "monitor/mainwindow/X11OwnedWindows.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <utility>
#include <vector>

namespace mainwindow {

namespace {

// Runs once the window is on the screen: at once when it is, else at its
// next exposure (after the window manager mapped it and we took that in).
class OnceExposed final : public QObject {
public:
    OnceExposed(QWindow* window, std::function<void()> then) : QObject(window), then_(std::move(then)) {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = qobject_cast<QWindow*>(watched);
        if (event->type() == QEvent::Expose && window && window->isExposed()) {
            window->removeEventFilter(this);
            deleteLater();
            then_();
        }
        return false;
    }

private:
    std::function<void()> then_;
};

// Shows the window where it is and as large as it is, leaving the focus
// where the user has it.
void ShowInPlace(QWidget* window) {
    if (window->isVisible()) return;
    const bool was = window->testAttribute(Qt::WA_ShowWithoutActivating);
    window->setAttribute(Qt::WA_ShowWithoutActivating, true);
    window->show();
    window->setAttribute(Qt::WA_ShowWithoutActivating, was);
}

// Ends the waits of that kind held by holder. The waits have no meta-object
// of their own, so findChildren, which casts by it, would take any child.
template <class Wait>
void EndWaiting(QObject* holder) {
    for (QObject* child : holder->children())
        if (auto* waiting = dynamic_cast<Wait*>(child)) {
            holder->removeEventFilter(waiting);
            delete waiting;
        }
}

// Raises the windows once the owner is the active window: the owner's own
// activation, which the window manager may carry out after the windows came
// back, would put it over them.
class OnceActive final : public QObject {
public:
    OnceActive(QWidget* owner, std::vector<unsigned long> windows) : QObject(owner), windows_(std::move(windows)) {
        owner->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowActivate) {
            watched->removeEventFilter(this);
            deleteLater();
            RaiseAsPager(windows_);
        }
        return false;
    }

private:
    std::vector<unsigned long> windows_;
};

void BringBack(QWidget* owner, unsigned long id) {
    std::vector<unsigned long> unowned = BringBackWindowsOwnedBy(id);
    if (unowned.empty()) return;
    EndWaiting<OnceActive>(owner);
    if (owner->isActiveWindow()) RaiseAsPager(unowned);
    else new OnceActive(owner, std::move(unowned));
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

void RestoreOwnedWindows(QWidget* owner) {
    if (!owner || !OnX11()) return;
    QWindow* window = owner->windowHandle();
    if (!window) return;
    const auto id = static_cast<unsigned long>(owner->winId());
    if (window->isExposed()) {
        BringBack(owner, id);
        return;
    }
    // One wait at a time, however often the owner is brought back.
    EndWaiting<OnceExposed>(window);
    new OnceExposed(window, [owner, id] { BringBack(owner, id); });
}

}  // namespace mainwindow
