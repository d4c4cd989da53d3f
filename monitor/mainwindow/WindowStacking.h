#pragma once
// Window stacking for the monitor's windows: where a window sits among the
// others, and a window that stays above them all (a caller's pop-up the
// user asked to keep in view).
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

}  // namespace mainwindow
