#pragma once
// The one text-measurement service of the report program: the print engine
// sizes its text with it and the report window aligns its right-aligned
// cells with it, so both agree to the twip. Text is measured as the preview
// draws it, on a surface of a fixed 96 dots per inch (one pixel is 15
// twips), whatever screen the program runs on.
#include "reports/printengine/FontSpec.h"

#include <string>

class QFont;
class QFontMetrics;

namespace TextMetrics {

inline constexpr int kDpi = 96;

// Width of the text (Windows-1252 bytes) in twips.
double WidthTwips(const FontSpec& font, const std::string& text);
// Height of one line of text in twips.
double HeightTwips(const FontSpec& font);
// The font as the preview draws it, at the surface's resolution.
QFont ToQFont(const FontSpec& font);
// The font's metrics on the measuring surface, resolved anew on every call
// (the widths and heights above are kept per font).
QFontMetrics Metrics(const FontSpec& font);

}  // namespace TextMetrics
