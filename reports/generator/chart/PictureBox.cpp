/*
 * Sets up the twips-sized picture box: its image is sized in pixels at ScaleUnits' ratio and
 * tagged with the text-measurement resolution, then cleared to the background colour.
 */
#include "reports/generator/chart/PictureBox.h"

#include "reports/printengine/ScaleUnits.h"
#include "reports/printengine/TextMetrics.h"

#include <cmath>

PictureBox::PictureBox(double widthTwips, double heightTwips, std::int32_t backColor, FontSpec font)
    : widthTwips_(widthTwips), heightTwips_(heightTwips), backColor_(backColor), font_(std::move(font)) {
    image_ = QImage(static_cast<int>(std::lround(widthTwips / ScaleUnits::kTwipsPerPixel)),
                    static_cast<int>(std::lround(heightTwips / ScaleUnits::kTwipsPerPixel)),
                    QImage::Format_RGB32);
    // kDpi divided by 0.0254 metres per inch gives dots per metre, so the saved image records the
    // resolution that TextMetrics measures text at.
    const int dotsPerMetre = static_cast<int>(std::lround(TextMetrics::kDpi / 0.0254));
    image_.setDotsPerMeterX(dotsPerMetre);
    image_.setDotsPerMeterY(dotsPerMetre);
    Cls();
}

QColor PictureBox::Color(std::int32_t systemColor) {
    // The low byte is red, the next green and the third blue: 255 gives pure red (255, 0, 0) and
    // 0xE0E0E0 gives light grey.
    return QColor(systemColor & 0xFF, (systemColor >> 8) & 0xFF, (systemColor >> 16) & 0xFF);
}

double PictureBox::TextWidth(const std::string& text) const { return TextMetrics::WidthTwips(font_, text); }

void PictureBox::Cls() { image_.fill(Color(backColor_)); }
