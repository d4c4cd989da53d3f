#pragma once
// Window stacking for the monitor's windows: where a window sits among the
// others, a window that stays above them all (a caller's pop-up the user
// asked to keep in view), and the windows a window owns coming back with it.
class QWidget;

namespace mainwindow {

enum class ZOrder { Top, Bottom };

// Puts the window just behind `behind` (a window of the same parent) and
// shows it, without moving, sizing or activating it. With no such window
// (null, or another parent's), the window goes to the top.
void SetZOrder(QWidget* window, QWidget* behind);
void SetZOrder(QWidget* window, ZOrder place);
// Keeps the form above every other window, or lets it go back among them;
// a shown form stays shown (and is not activated) through the change.
void FormOnTop(QWidget* form, bool onTop);

// The windows owner owns (ours, and other programs' such as the report
// window, which keeps to the window that started it) come back with it,
// once owner itself is on the screen: minimised ones get their normal state
// back, and all stand above it again. A window manager minimises an owner
// together with the windows it owns, brings back none of them when the
// owner alone comes back from the tray, and takes the owner on as a new
// window then, which no longer keeps them above it.
void RestoreOwnedWindows(QWidget* owner);

}  // namespace mainwindow
