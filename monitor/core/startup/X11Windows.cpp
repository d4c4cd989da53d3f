/*
 * Answers whether a top-level window with an exact title exists. It opens a fresh X connection on
 * each call, walks the root window's children and, one level down, their children, and compares
 * each window's name. Non-X Qt platforms and an unset or empty DISPLAY answer false without
 * connecting.
 */
#include "monitor/core/startup/X11Windows.h"

#include <QGuiApplication>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>

namespace modMain {
namespace {

bool OnX11Display() {
    const QString platformName = QGuiApplication::platformName();
    // The offscreen and minimal Qt platforms have no windows to find, even when DISPLAY is set.
    if (platformName == "offscreen" || platformName == "minimal") return false;
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && *display != '\0';
}

bool HasTitle(Display* display, Window window, const std::string& title) {
    char* name = nullptr;
    bool match = false;
    if (XFetchName(display, window, &name) != 0 && name != nullptr) {
        match = title == name;
        XFree(name);
    }
    return match;
}

// Window managers put each top-level window into a frame; its client window
// (the one that carries the title) is the frame's child.
bool TreeHasTitle(Display* display, Window parent, const std::string& title, int depth) {
    Window root = 0;
    Window up = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // A failed query counts as not found.
    if (XQueryTree(display, parent, &root, &up, &children, &count) == 0) return false;
    bool found = false;
    for (unsigned int i = 0; i < count && !found; ++i) {
        // Depth 1 from the root covers frames and their client windows; at depth 0 only the
        // children are compared. The loop stops at the first match.
        found = HasTitle(display, children[i], title) ||
                (depth > 0 && TreeHasTitle(display, children[i], title, depth - 1));
    }
    if (children != nullptr) XFree(children);
    return found;
}

}  // namespace

bool TopLevelWindowExists(const std::string& title) {
    if (!OnX11Display()) return false;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    const bool found = TreeHasTitle(display, DefaultRootWindow(display), title, 1);
    XCloseDisplay(display);
    return found;
}

}  // namespace modMain
