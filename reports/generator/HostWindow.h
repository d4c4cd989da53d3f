#pragma once
// The monitor passes its main window's handle ("h=<handle>") so the report
// window keeps to it. On X11 the handle is the monitor's X window: the
// report window is made transient for it, so the window manager keeps it
// above the monitor's window and treats the two as one application's
// windows. Elsewhere (no X11, offscreen) the handle is ignored.
#include <cstdint>

class QWidget;

namespace HostWindow {

// Call before the window is first shown.
void AttachTransient(QWidget& window, std::int32_t handle);

}  // namespace HostWindow
