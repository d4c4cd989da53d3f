#include "monitor/mainwindow/X11OwnedWindows.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <functional>
#include <vector>

// Xlib's macros come after every C++ and Qt header.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace mainwindow {

namespace {

Display* X11Display() {
    if (QGuiApplication::platformName() != "xcb") return nullptr;
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

bool OwnedBy(Display* display, Window window, Window owner) {
    Window transientFor = 0;
    return XGetTransientForHint(display, window, &transientFor) && transientFor == owner;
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
void BringBackWindowsOwnedBy(unsigned long owner) {
    Display* display = X11Display();
    if (!display || !owner) return;
    XSync(display, False);
    const auto previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    std::vector<Window> owned;
    EachTopLevel(display, DefaultRootWindow(display), 1, [&](Window window) {
        if (OwnedBy(display, window, owner)) owned.push_back(window);
    });
    for (const Window window : owned) XSetTransientForHint(display, window, owner);
    if (!owned.empty()) XRaiseWindow(display, owner);
    for (const Window window : owned)
        if (Iconic(display, window)) XMapWindow(display, window);
    XSync(display, False);
    XSetErrorHandler(previous);
}

}  // namespace mainwindow
