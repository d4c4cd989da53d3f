#pragma once
// The windows another window owns, as the X server holds them: each names
// its owner in WM_TRANSIENT_FOR, whichever program made it.

namespace mainwindow {

// True when the windows are on an X server (the xcb platform).
bool OnX11();
// Asks the window manager to keep every window that owner owns above it
// again, and to give the minimised ones their normal state back. Nothing
// off X.
void BringBackWindowsOwnedBy(unsigned long owner);

}  // namespace mainwindow
