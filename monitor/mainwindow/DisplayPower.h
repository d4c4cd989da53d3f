#pragma once
// Display power: an incoming call wakes a screen that went dark, so the
// caller's name is there to read. Only an X11 desktop with a display lets
// a program ask this (through its DPMS extension); on other desktops
// (Wayland, offscreen) the calls do nothing.
class QWidget;

namespace mainwindow {

enum class DisplayPowerLevel { On, LowPower, Off };

// The window is the one asking; the level applies to the whole display.
// True when the request was sent.
bool SetDisplayPower(QWidget* window, DisplayPowerLevel level);

inline bool MonitorOn(QWidget* window) { return SetDisplayPower(window, DisplayPowerLevel::On); }
inline bool MonitorLowPower(QWidget* window) { return SetDisplayPower(window, DisplayPowerLevel::LowPower); }
inline bool MonitorOff(QWidget* window) { return SetDisplayPower(window, DisplayPowerLevel::Off); }

}  // namespace mainwindow
