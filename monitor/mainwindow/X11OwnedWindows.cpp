#include "monitor/mainwindow/X11OwnedWindows.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <functional>
#include <set>
#include <vector>

// Xlib's macros come after every C++ and Qt header.
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace mainwindow {

namespace {

Display* X11Display() {
    if (QGuiApplication::platformName() != "xcb") return nullptr;
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

Window TransientFor(Display* display, Window window) {
    Window transientFor = 0;
    return XGetTransientForHint(display, window, &transientFor) ? transientFor : 0;
}

// The process that made the window (_NET_WM_PID); 0 when it says none.
unsigned long ProcessOf(Display* display, Window window) {
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    unsigned long pid = 0;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data && format == 32 && count > 0)
        pid = reinterpret_cast<const unsigned long*>(data)[0];
    if (data) XFree(data);
    return pid;
}

bool Viewable(Display* display, Window window) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

bool Iconic(Display* display, Window window) {
    const Atom wmState = XInternAtom(display, "WM_STATE", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool iconic = XGetWindowProperty(display, window, wmState, 0, 2, False, wmState, &type, &format, &count,
                                           &after, &data) == Success &&
                        data && format == 32 && count > 0 &&
                        reinterpret_cast<const unsigned long*>(data)[0] == IconicState;
    if (data) XFree(data);
    return iconic;
}

// The window manager keeps each program's window in a frame of its own: the
// windows under the root and one level below them.
void EachTopLevel(Display* display, Window parent, int depth, const std::function<void(Window)>& visit) {
    Window root = 0, up = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count)) return;
    for (unsigned int i = 0; i < count; ++i) {
        visit(children[i]);
        if (depth > 0) EachTopLevel(display, children[i], depth - 1, visit);
    }
    if (children) XFree(children);
}

}  // namespace

bool OnX11() { return X11Display() != nullptr; }

// The window manager forgets what an owner owned when the owner leaves the
// screen (into the tray) and takes it on as a new window when it comes
// back: naming the owner again, then raising the owner, makes it stack them
// above it once more. Mapping an iconic one asks the manager to give it
// back its normal state (whoever asks). A window gone meanwhile is no error.
//
// What the owner owns reaches further than the windows that name it: the
// boxes of the windows it owns name those, and a program whose window it
// owns (the report window) shows windows of its own that name none (the
// preview), which the user takes for part of it. Those the manager stacks as
// it likes, and the program itself may show them again meanwhile: they are
// returned, to be brought back on top once the owner is active.
std::vector<unsigned long> BringBackWindowsOwnedBy(unsigned long owner) {
    Display* display = X11Display();
    if (!display || !owner) return {};
    XSync(display, False);
    const auto previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    std::vector<Window> windows;
    EachTopLevel(display, DefaultRootWindow(display), 1, [&](Window window) { windows.push_back(window); });
    const unsigned long ownPid = ProcessOf(display, owner);
    std::set<Window> owners{owner};
    std::set<unsigned long> programs;
    std::vector<Window> owned;
    for (bool more = true; more;) {
        more = false;
        for (const Window window : windows) {
            if (owners.count(window) || !owners.count(TransientFor(display, window))) continue;
            owners.insert(window);
            owned.push_back(window);
            if (const unsigned long pid = ProcessOf(display, window); pid != 0 && pid != ownPid) programs.insert(pid);
            more = true;
        }
    }
    // Their other windows, on the screen or minimised, bottom up.
    std::vector<unsigned long> ofPrograms;
    for (const Window window : windows)
        if (!owners.count(window) && programs.count(ProcessOf(display, window)) &&
            (Iconic(display, window) || Viewable(display, window)))
            ofPrograms.push_back(window);
    for (const Window window : owned)
        if (const Window transientFor = TransientFor(display, window)) XSetTransientForHint(display, window, transientFor);
    if (!owned.empty()) XRaiseWindow(display, owner);
    for (const Window window : owned)
        if (Iconic(display, window)) XMapWindow(display, window);
    XSync(display, False);
    XSetErrorHandler(previous);
    return ofPrograms;
}

// Asked as a pager asks, the manager puts each window on top and makes the
// last one active, whatever its rules for programs that ask for themselves.
void RaiseAsPager(const std::vector<unsigned long>& windows) {
    Display* display = X11Display();
    if (!display) return;
    for (const unsigned long window : windows) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = 2;
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
                   &event);
    }
    XFlush(display);
}

}  // namespace mainwindow
