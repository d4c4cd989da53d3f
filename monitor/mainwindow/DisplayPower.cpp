#include "monitor/mainwindow/DisplayPower.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <X11/Xlib.h>
#include <X11/extensions/dpms.h>

namespace mainwindow {

namespace {

CARD16 DpmsLevel(DisplayPowerLevel level) {
    switch (level) {
    case DisplayPowerLevel::On: return DPMSModeOn;
    case DisplayPowerLevel::LowPower: return DPMSModeStandby;
    case DisplayPowerLevel::Off: return DPMSModeOff;
    }
    return DPMSModeOn;
}

Display* X11Display() {
    if (QGuiApplication::platformName() != "xcb") return nullptr;
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

}  // namespace

bool SetDisplayPower(QWidget* /*window*/, DisplayPowerLevel level) {
    Display* display = X11Display();
    if (!display) return false;
    int eventBase = 0, errorBase = 0;
    if (!DPMSQueryExtension(display, &eventBase, &errorBase) || !DPMSCapable(display)) return false;
    if (level == DisplayPowerLevel::On) XResetScreenSaver(display);
    // The server refuses a level (and Xlib's default handler ends the
    // program) while DPMS is switched off: then the screen never powers
    // down by itself either, and there is nothing to wake.
    CARD16 current = 0;
    BOOL enabled = False;
    if (!DPMSInfo(display, &current, &enabled) || !enabled) {
        XFlush(display);
        return level == DisplayPowerLevel::On;
    }
    DPMSForceLevel(display, DpmsLevel(level));
    XFlush(display);
    return true;
}

}  // namespace mainwindow
