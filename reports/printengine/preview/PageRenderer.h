#pragma once
// Draws the records of one page onto the page picture at a zoom. The font
// of the picture carries over from record to record and from page to page,
// as a page that sets no font is drawn in the font the picture was left
// with.
#include "reports/printengine/FontSpec.h"
#include "reports/printengine/PrintFileCommand.h"

#include <QImage>

class QPainter;

class PageRenderer {
public:
    PageRenderer(double zoom, std::int16_t scaleMode, FontSpec& font)
        : zoom_(zoom), scaleMode_(scaleMode), font_(font) {}

    // A blank page picture of that size in twips, at the measuring
    // surface's resolution.
    static QImage BlankPage(double widthTwips, double heightTwips);

    void Draw(QPainter& painter, const PrintFileCommand& record);

    // Where a document position lands on the page picture, in pixels.
    QPointF Where(double x, double y) const { return {PixelsX(x), PixelsY(y)}; }
    // The font the next text is drawn in.
    FontSpec currentFont() const { return font_; }

private:
    double PixelsX(double value) const;
    double PixelsY(double value) const;
    void DrawImage(QPainter& painter, const PrintFileCommand& record);

    double zoom_;
    std::int16_t scaleMode_;
    FontSpec& font_;
};
