/*
 * Reads the state of windows straight from the X server, over an Xlib connection that each
 * XServerView opens, and drives the desktop through xdotool and wmctrl. Property underlies most of
 * the queries: it fetches a window's 32-bit property items, used for WM_STATE, the EWMH root
 * properties, opacity and pids. XDesktopReady opens a view and checks for an EWMH window manager
 * and a tray host. WatchUnmaps must come before Unmaps: it selects StructureNotify events for the
 * window and zeroes its count, which Unmaps then raises from the queued events.
 */
#include "tests/support/XServerView.h"

#include "tests/support/TestEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QThread>

#include <algorithm>
#include <cstdlib>
#include <strings.h>
#include <vector>

// Xlib's macros (None, Status...) come last, after every C++ header.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace qvtest {

namespace {

Display* D(void* display) { return static_cast<Display*>(display); }

// The 32-bit items of a property, empty when it is not there.
std::vector<unsigned long> Property(Display* display, Window window, const char* name, Atom type) {
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> items;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1024, False, type, &actual, &format,
                           &count, &after, &data) == Success &&
        data && format == 32) {
        // Xlib hands format-32 data back as an array of C long, one per item, even where long is
        // 64 bits; hence unsigned long here.
        const auto* longs = reinterpret_cast<const unsigned long*>(data);
        items.assign(longs, longs + count);
    }
    if (data) XFree(data);
    return items;
}

bool IsTrayer(Display* display, Window window) {
    XClassHint hint{};
    if (!XGetClassHint(display, window, &hint)) return false;
    // Matches the WM_CLASS class name case-insensitively. Both hint strings belong to the caller
    // and are freed here.
    const bool trayer = hint.res_class && strcasecmp(hint.res_class, "trayer") == 0;
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
    return trayer;
}

// The deepest viewable window under window at least an icon's size.
Window DeepestIcon(Display* display, Window window) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count && !found; ++i) {
            XWindowAttributes a{};
            if (!XGetWindowAttributes(display, children[i], &a) || a.map_state != IsViewable) continue;
            // A child smaller than 8 by 8 pixels is skipped. The first child that passes is
            // searched in turn, and if it has no such child of its own, it is the answer.
            if (a.width < 8 || a.height < 8) continue;
            const Window deeper = DeepestIcon(display, children[i]);
            found = deeper ? deeper : children[i];
        }
        if (children) XFree(children);
    }
    return found;
}

Window TrayIconIn(Display* display, Window window) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return 0;
    for (unsigned int i = 0; i < count && !found; ++i)
        found = IsTrayer(display, children[i]) ? DeepestIcon(display, children[i]) : TrayIconIn(display, children[i]);
    if (children) XFree(children);
    return found;
}

}  // namespace

// The test script runs every test: there an X test that finds no desktop,
// on it or off it, fails, so none is left out unseen.
bool XDesktopRequired() { return std::getenv("QV_X_DESKTOP") != nullptr || std::getenv("QV_TEST_SCRIPT") != nullptr; }

bool XDesktopReady(std::string* whyNot) {
    if (QGuiApplication::platformName() != "xcb") {
        *whyNot = "needs an X desktop: run under scripts/x-desktop.sh with QT_QPA_PLATFORM=xcb";
        return false;
    }
    XServerView view;
    Display* display = D(view.display_);
    const Window root = DefaultRootWindow(display);
    // A window manager that follows EWMH sets this property on the root window.
    if (Property(display, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty()) {
        *whyNot = "no window manager runs on the display";
        return false;
    }
    // The tray host owns the _NET_SYSTEM_TRAY_S0 selection of screen 0.
    if (!XGetSelectionOwner(display, XInternAtom(display, "_NET_SYSTEM_TRAY_S0", False))) {
        *whyNot = "no tray host runs on the display";
        return false;
    }
    return true;
}

// Windows of other programs come and go: one asked about after it is
// gone reads as absent, and does not end the test.
XServerView::XServerView() : display_(XOpenDisplay(nullptr)) {
    // The handler applies to every Xlib connection of the process, not only to this one.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
}

XServerView::~XServerView() {
    if (display_) XCloseDisplay(D(display_));
}

bool XServerView::Viewable(WindowId window) const {
    XWindowAttributes a{};
    return XGetWindowAttributes(D(display_), window, &a) && a.map_state == IsViewable;
}

XServerView::WmState XServerView::State(WindowId window) const {
    Display* display = D(display_);
    const Atom type = XInternAtom(display, "WM_STATE", False);
    const auto items = Property(display, window, "WM_STATE", type);
    // The first item of WM_STATE is the state; a window without the property reads as Absent.
    return items.empty() ? WmState::Absent : static_cast<WmState>(items[0]);
}

XServerView::WindowId XServerView::ActiveWindow() const {
    Display* display = D(display_);
    const auto items = Property(display, DefaultRootWindow(display), "_NET_ACTIVE_WINDOW", XA_WINDOW);
    return items.empty() ? 0 : items[0];
}

double XServerView::Opacity(const QWidget& window) const {
    const auto items = Property(D(display_), Id(window), "_NET_WM_WINDOW_OPACITY", XA_CARDINAL);
    // Only the low 32 bits hold the cardinal: 0xffffffff gives 1.0 and 0x7fffffff gives about 0.5.
    return items.empty() ? -1 : static_cast<double>(items[0] & 0xffffffffUL) / 0xffffffffUL;
}

XServerView::WindowId XServerView::TransientFor(WindowId window) const {
    Window owner = 0;
    return XGetTransientForHint(D(display_), window, &owner) ? owner : 0;
}

std::vector<XServerView::WindowId> XServerView::Stacking() const {
    Display* display = D(display_);
    return Property(display, DefaultRootWindow(display), "_NET_CLIENT_LIST_STACKING", XA_WINDOW);
}

XServerView::WindowId XServerView::OwnedBy(WindowId owner) const {
    for (const WindowId window : Stacking())
        if (TransientFor(window) == owner) return window;
    return 0;
}

XServerView::WindowId XServerView::Titled(const std::string& title) const {
    Display* display = D(display_);
    for (const WindowId window : Stacking()) {
        char* name = nullptr;
        // Compares WM_NAME, as XFetchName returns it, for an exact match.
        const bool match = XFetchName(display, window, &name) && name && title == name;
        if (name) XFree(name);
        if (match) return window;
    }
    return 0;
}

void XServerView::WatchUnmaps(WindowId window) {
    XSelectInput(D(display_), window, StructureNotifyMask);
    // XSync makes the new event mask reach the server before this returns, so no later unmap is
    // missed. Calling this again restarts the count at 0.
    XSync(D(display_), False);
    unmaps_[window] = 0;
}

int XServerView::Unmaps(WindowId window) {
    Display* display = D(display_);
    // XSync pulls the server's pending events into the queue, which is then drained, counting
    // unmaps only for watched windows.
    XSync(display, False);
    while (XPending(display) > 0) {
        XEvent event{};
        XNextEvent(display, &event);
        if (event.type == UnmapNotify && unmaps_.count(event.xunmap.window)) ++unmaps_[event.xunmap.window];
    }
    // For a window that was never watched, this adds an entry at 0 and returns 0.
    return unmaps_[window];
}

long XServerView::Pid(WindowId window) const {
    const auto items = Property(D(display_), window, "_NET_WM_PID", XA_CARDINAL);
    return items.empty() ? 0 : static_cast<long>(items[0]);
}

bool XServerView::StacksAbove(WindowId upper, WindowId lower) const {
    const std::vector<WindowId> order = Stacking();
    const auto at = [&](WindowId window) { return std::find(order.begin(), order.end(), window); };
    // Both windows must be in the list; in bottom-to-top order, the later one is the upper.
    return at(upper) != order.end() && at(lower) != order.end() && at(upper) > at(lower);
}

QRect XServerView::Geometry(const QWidget& window) const {
    Display* display = D(display_);
    XWindowAttributes a{};
    if (!XGetWindowAttributes(display, Id(window), &a)) return {};
    int x = 0, y = 0;
    Window child = 0;
    // Translating the window's origin to root coordinates gives its place on the screen, even when
    // the window manager has put it inside a frame.
    XTranslateCoordinates(display, Id(window), DefaultRootWindow(display), 0, 0, &x, &y, &child);
    return QRect(x, y, a.width, a.height);
}

QPoint XServerView::TrayIconCentre() const {
    Display* display = D(display_);
    const Window icon = TrayIconIn(display, DefaultRootWindow(display));
    if (!icon) return {};
    XWindowAttributes a{};
    XGetWindowAttributes(display, icon, &a);
    int x = 0, y = 0;
    Window child = 0;
    // The centre is taken in the icon's own coordinates, then translated to the root's.
    XTranslateCoordinates(display, icon, DefaultRootWindow(display), a.width / 2, a.height / 2, &x, &y, &child);
    return QPoint(x, y);
}

bool XServerView::SaveScreen(const std::string& name) {
    const QString folder = QString::fromStdString(BinFolder()) + "/../desktop-screens";
    QDir().mkpath(folder);
    QScreen* screen = QGuiApplication::primaryScreen();
    // grabWindow(0) grabs the whole screen. With no screen, or when the save fails, this returns
    // false.
    return screen && screen->grabWindow(0).save(folder + "/" + QString::fromStdString(name) + ".png");
}

void XServerView::Click(const QPoint& at) {
    // QProcess::execute blocks until xdotool exits, so the click has been sent when this returns.
    QProcess::execute("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
}

void XServerView::Keys(const std::string& keys) {
    // --clearmodifiers lifts any modifier keys held down while the keys are typed.
    QProcess::execute("xdotool", {"key", "--clearmodifiers", QString::fromStdString(keys)});
}

void XServerView::CloseBox(WindowId window) {
    // -i reads the window as a numeric id; -c asks the window manager to close it.
    QProcess::execute("wmctrl", {"-i", "-c", QString::number(window)});
}

void XServerView::Activate(WindowId window) {
    QProcess::execute("xdotool", {"windowactivate", "--sync", QString::number(window)});
}

void XServerView::Minimise(WindowId window) {
    QProcess::execute("xdotool", {"windowminimize", QString::number(window)});
}

}  // namespace qvtest
