#pragma once
// The one rule for the fonts of every window. The windows place their
// controls by position and size as they were drawn for the desktop fonts
// "MS Sans Serif" 8, "Tahoma" 8 and "Segoe UI" 9; this desktop has none of
// them, and its default sans font is a good deal wider, so captions would be
// cut. Liberation Sans (metric-compatible with Arial, from fonts-liberation2)
// at 8 points draws the alphabet at the same average width as those fonts
// (6 px a character at 96 dpi), so the drawn sizes hold.
#include <string_view>

class QFont;

namespace platform {

// The family every window's text is set in.
inline constexpr const char* kInterfaceFamily = "Liberation Sans";
// The size of the ordinary control text, in points.
inline constexpr double kInterfacePoints = 8;

// The font of the ordinary control text.
QFont InterfaceFont();

// The font this desktop draws a design font with: the design's family and
// size ("Arial" 12 bold, "Segoe UI" 9, "Microsoft Sans Serif" 8.25...)
// become the interface family at the size whose widths match.
QFont DesignFont(std::string_view family, double points, bool bold = false);

// Makes the interface font the application's default, so every control
// that names no font of its own takes it. Each program calls it first
// thing after making its QApplication.
void UseInterfaceFont();

}  // namespace platform
