#pragma once
// The page picture text is sized on while a document is recorded: the
// printer page at 100 %, in twips, and the font the last font change put on
// it. A fresh surface carries the program's window font.
#include "reports/printengine/FontSpec.h"

#include <string>

class MeasureSurface {
public:
    MeasureSurface(double widthTwips, double heightTwips);

    double widthTwips() const { return width_; }
    double heightTwips() const { return height_; }

    const FontSpec& font() const { return font_; }
    void SetFont(const FontSpec& font) { font_ = font; }

    double TextWidth(const std::string& text) const;
    double TextHeight() const;

private:
    double width_;
    double height_;
    FontSpec font_;
};
