#pragma once
// A view that scrolls at nearly every change (the caller list moves one row
// per call) pays for a wait on the X server before each of its drawings.
// The window's picture is kept twice on X, in the program's memory, shared
// with the server, and in the server's copy that scrolls. The rows drawn
// last time reach the server's copy only when the view scrolls next, and
// the program may not draw over those rows in memory until the server has
// read them: so the next drawing begins with a round trip.
//
// SettleDrawingOf watches a viewport. Once a drawing of it is done, it
// hands the rows drawn to the server's copy at once and takes that round
// trip while the program is idle, so the next change draws straight away.
// What the window shows is the same; off X it does nothing.
class QWidget;

namespace platform {

void SettleDrawingOf(QWidget* viewport);

}  // namespace platform
