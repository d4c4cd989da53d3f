#pragma once
// Where Tab goes inside a part of a window.
class QWidget;

namespace platform {

// The first control inside `within` (a page, a panel) that a Tab press can
// reach as things are shown now; nullptr when there is none.
QWidget* FirstTabStop(QWidget* within);

}  // namespace platform
