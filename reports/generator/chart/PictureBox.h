#pragma once
// The report window's picture box picGraph: a drawing surface in twips
// with a persistent image (what is drawn stays), a background colour and a
// font. The reports measure their right-aligned cells on it, with the same
// measurement the print engine uses, and the bar chart draws into it.
// Colours are the system's numbers: &HBBGGRR.
#include "reports/printengine/FontSpec.h"

#include <QImage>

#include <cstdint>
#include <optional>
#include <string>

class PictureBox {
public:
    // picGraph: 7920 x 3030 twips, light grey, Arial 9.6.
    PictureBox(double widthTwips = 7920, double heightTwips = 3030,
               std::int32_t backColor = 0xE0E0E0, FontSpec font = {"Arial", 9.6});

    double widthTwips() const { return widthTwips_; }
    double heightTwips() const { return heightTwips_; }
    std::int32_t backColor() const { return backColor_; }

    const FontSpec& font() const { return font_; }
    void SetFont(const FontSpec& font) { font_ = font; }
    // Width of a text in the box's font, in twips.
    double TextWidth(const std::string& text) const;

    // The persistent image, one pixel per 15 twips.
    QImage& image() { return image_; }
    const QImage& image() const { return image_; }
    // Clears the image to the background colour.
    void Cls();

    // The picture made from the drawn image, saved as the chart file; none
    // until MakePicture.
    void MakePicture() { picture_ = image_; }
    void RemovePicture() { picture_.reset(); }
    const std::optional<QImage>& picture() const { return picture_; }

    static QColor Color(std::int32_t systemColor);

private:
    double widthTwips_;
    double heightTwips_;
    std::int32_t backColor_;
    FontSpec font_;
    QImage image_;
    std::optional<QImage> picture_;
};
