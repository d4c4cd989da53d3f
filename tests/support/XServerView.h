#pragma once
// What the X server holds of a window, read over a connection of the
// test's own, so nothing a toolkit keeps to itself counts: whether the
// window is mapped, its WM_STATE, the active window, its opacity. For the
// tests of a window's life on a desktop with a window manager
// (scripts/x-desktop.sh).
#include "tests/support/Waiting.h"

#include <QWidget>

#include <functional>
#include <map>
#include <string>
#include <vector>

#define QV_REQUIRE_X_DESKTOP()                                    \
    do {                                                          \
        std::string whyNot_;                                      \
        if (!qvtest::XDesktopReady(&whyNot_)) {                   \
            if (qvtest::XDesktopRequired()) FAIL() << whyNot_;    \
            GTEST_SKIP() << whyNot_;                              \
        }                                                         \
    } while (0)

namespace qvtest {

// Whether the test runs on X with a window manager and a tray host; why
// not when it does not. Under scripts/x-desktop.sh (QV_X_DESKTOP=1) and
// under scripts/test.sh (QV_TEST_SCRIPT=1) one is required, elsewhere the
// test skips.
bool XDesktopReady(std::string* whyNot);
bool XDesktopRequired();

class XServerView {
public:
    XServerView();
    ~XServerView();
    XServerView(const XServerView&) = delete;
    XServerView& operator=(const XServerView&) = delete;

    enum class WmState { Absent = -1, Withdrawn = 0, Normal = 1, Iconic = 3 };
    // An X window of any program, as the server names it.
    using WindowId = unsigned long;

    bool Viewable(const QWidget& window) const { return Viewable(Id(window)); }
    bool Viewable(WindowId window) const;
    WmState State(const QWidget& window) const { return State(Id(window)); }
    WmState State(WindowId window) const;
    // The window the window manager names active (_NET_ACTIVE_WINDOW).
    WindowId ActiveWindow() const;
    // _NET_WM_WINDOW_OPACITY as a fraction; -1 when the window has none.
    double Opacity(const QWidget& window) const;
    // The window the window manager keeps the window above (WM_TRANSIENT_FOR);
    // 0 when none is named.
    WindowId TransientFor(const QWidget& window) const { return TransientFor(Id(window)); }
    WindowId TransientFor(WindowId window) const;
    // The window's place and size on the screen as the server has it.
    QRect Geometry(const QWidget& window) const;
    // The tray icon's docked window: its centre on the screen, or a null
    // point when the tray host holds none.
    QPoint TrayIconCentre() const;
    // The windows the window manager holds, iconic ones too, from the
    // bottom of its stacking order to the top (_NET_CLIENT_LIST_STACKING).
    std::vector<WindowId> Stacking() const;
    // The first of those that names owner in WM_TRANSIENT_FOR; 0 when none.
    WindowId OwnedBy(WindowId owner) const;
    // The first of those with this title; 0 when none.
    WindowId Titled(const std::string& title) const;
    // Counts from now on each time the window leaves the screen (unmapped:
    // minimised, withdrawn), however soon it comes back.
    void WatchUnmaps(WindowId window);
    int Unmaps(WindowId window);
    // The process that made the window (_NET_WM_PID); 0 when it says none.
    long Pid(WindowId window) const;
    // True when the window manager keeps upper above lower.
    bool StacksAbove(WindowId upper, WindowId lower) const;

    // The whole screen as a picture, for a person to look at:
    // <build>/desktop-screens/<name>.png. True when it was written.
    static bool SaveScreen(const std::string& name);

    // Clicks with the first button at a point of the screen, as a user does.
    static void Click(const QPoint& at);
    // Types keys ("ctrl+p") into the window that has the focus, as a user does.
    static void Keys(const std::string& keys);
    // Asks the window manager to close the window (its close box).
    static void CloseBox(const QWidget& window) { CloseBox(Id(window)); }
    static void CloseBox(WindowId window);
    // Asks the window manager to make the window the active one, as a click
    // on its frame does, and waits until it has.
    static void Activate(WindowId window);
    // Asks the window manager to iconify the window (its minimise button).
    static void Minimise(const QWidget& window) { Minimise(Id(window)); }
    static void Minimise(WindowId window);

    static WindowId Id(const QWidget& window) { return static_cast<WindowId>(window.winId()); }

private:
    friend bool XDesktopReady(std::string* whyNot);
    void* display_;
    std::map<WindowId, int> unmaps_;
};


}  // namespace qvtest
