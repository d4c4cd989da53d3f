#pragma once
// The monitor passes its main window's handle ("h=<handle>") so the report
// window keeps to it. On X11 the handle is the monitor's X window: the
// report window is made transient for it, so the window manager keeps it
// above the monitor's window and treats the two as one application's
// windows. Elsewhere (no X11, offscreen) the handle is ignored.
#include <cstdint>

#include <QPoint>

class QWidget;

namespace HostWindow {

// Call before the window is first shown.
void AttachTransient(QWidget& window, std::int32_t handle);

// The screen position of the host window's client area, which the report
// window is placed from; (0, 0) when there is no host window to ask.
QPoint ClientOrigin(std::int32_t handle);

}  // namespace HostWindow
