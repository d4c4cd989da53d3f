#pragma once
// A thin or sunken edge drawn around a control in place of its own frame.
class QWidget;

namespace SmartEdge {

inline constexpr int kSunken = 1;
inline constexpr int kThin = 2;

// Gives the control the edge of that kind (any other kind: no edge); a
// second call replaces the first. True when an edge style was applied.
bool SetSmartEdge(QWidget* control, int kind);
// The kind the control carries, 0 when none.
int EdgeOf(const QWidget* control);

}  // namespace SmartEdge
