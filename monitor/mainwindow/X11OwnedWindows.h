#pragma once
// The windows another window owns, as the X server holds them: each names
// its owner in WM_TRANSIENT_FOR, whichever program made it.

#include <vector>

namespace mainwindow {

// True when the windows are on an X server (the xcb platform).
bool OnX11();
// Asks the window manager to keep every window that owner owns above it
// again, and to give the minimised ones their normal state back. Returns
// the other windows of the programs whose windows it owns (a preview, a
// box), on the screen or minimised, from the bottom up, for RaiseAsPager
// once the owner is active. Nothing off X.
std::vector<unsigned long> BringBackWindowsOwnedBy(unsigned long owner);
// Brings the windows back on top, minimised ones too, the last one active,
// as a pager asks for it.
void RaiseAsPager(const std::vector<unsigned long>& windows);

}  // namespace mainwindow
