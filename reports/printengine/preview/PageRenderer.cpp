/*
 * Turns decoded print-file records into drawing on a QImage. BlankPage makes the white page at the
 * measuring resolution. Draw paints one record at a time, converting document positions through
 * the zoom and the header's scale mode into pixels. The font lives in the caller's FontSpec, held
 * by reference, so a SetFont record changes it for all later TextOut records, including those
 * drawn by later renderers given the same FontSpec. Images are loaded from their file for each
 * record and combined with the page by AND.
 */
#include "reports/printengine/preview/PageRenderer.h"

#include "platform/AnsiText.h"
#include "reports/printengine/PictureFile.h"
#include "reports/printengine/ScaleUnits.h"
#include "reports/printengine/TextMetrics.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>

using ScaleUnits::Axis;

QImage PageRenderer::BlankPage(double widthTwips, double heightTwips) {
    // The floor of one pixel keeps a zero or tiny size from giving a null image.
    const int w = std::max(1, static_cast<int>(widthTwips / ScaleUnits::kTwipsPerPixel));
    const int h = std::max(1, static_cast<int>(heightTwips / ScaleUnits::kTwipsPerPixel));
    QImage page(w, h, QImage::Format_RGB32);
    // Qt keeps resolution per metre, and the +0.5 rounds to the nearest. With this set, font
    // metrics taken on the image measure at TextMetrics' resolution.
    const int dotsPerMetre = static_cast<int>(TextMetrics::kDpi / 0.0254 + 0.5);
    page.setDotsPerMeterX(dotsPerMetre);
    page.setDotsPerMeterY(dotsPerMetre);
    page.fill(Qt::white);
    return page;
}

double PageRenderer::PixelsX(double value) const {
    // The zoom scales the document value before it is turned into twips, and the twips are then
    // divided down to pixels.
    return ScaleUnits::ToTwips(value * zoom_, scaleMode_, Axis::Horizontal) /
           ScaleUnits::kTwipsPerPixel;
}

double PageRenderer::PixelsY(double value) const {
    return ScaleUnits::ToTwips(value * zoom_, scaleMode_, Axis::Vertical) /
           ScaleUnits::kTwipsPerPixel;
}

void PageRenderer::Draw(QPainter& painter, const PrintFileCommand& record) {
    // A width-0 pen is cosmetic: lines and boxes stay one pixel wide at every zoom.
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::NoBrush);
    switch (record.Kind()) {
        case CommandKind::SetFont: {
            // A size that truncates to nothing is drawn at the smallest size.
            const double size = std::trunc(record.Size * zoom_);
            font_ = {record.FontName, size < 1 ? 1 : size, record.Bold, record.Italic,
                     record.Underline};
            break;
        }
        case CommandKind::TextOut: {
            const QFont font = TextMetrics::ToQFont(font_);
            painter.setFont(font);
            const QFontMetrics metrics(font, painter.device());
            // drawText places the baseline, so adding the ascent makes the record's Y the top of
            // the text. That is the same top left that Where gives for the find marker.
            painter.drawText(QPointF(PixelsX(record.X), PixelsY(record.Y) + metrics.ascent()),
                             platform::FromAnsi(record.Text));
            break;
        }
        case CommandKind::LineOut:
            painter.drawLine(QPointF(PixelsX(record.FromX), PixelsY(record.FromY)),
                             QPointF(PixelsX(record.ToX), PixelsY(record.ToY)));
            break;
        case CommandKind::BoxOut:
            // Normalized, so a box recorded from its lower right to its upper left still draws.
            painter.drawRect(QRectF(QPointF(PixelsX(record.FromX), PixelsY(record.FromY)),
                                    QPointF(PixelsX(record.ToX), PixelsY(record.ToY)))
                                 .normalized());
            break;
        case CommandKind::ImageOut:
            DrawImage(painter, record);
            break;
        // NewPage, EndDoc and any other kind draw nothing.
        default:
            break;
    }
}

void PageRenderer::DrawImage(QPainter& painter, const PrintFileCommand& record) {
    // A picture that cannot be loaded leaves its place on the page empty.
    const std::optional<PictureFile> picture = PictureFile::Load(record.ImageFile);
    if (!picture) return;
    // A zero Width or Height takes the picture's own size, converted into the header's scale mode.
    const double width = record.Width != 0 ? record.Width
                                           : ScaleUnits::FromTwips(picture->hiMetricWidth, scaleMode_, Axis::Horizontal);
    const double height = record.Height != 0 ? record.Height
                                             : ScaleUnits::FromTwips(picture->hiMetricHeight, scaleMode_, Axis::Vertical);
    const QRectF target(PixelsX(record.XPos), PixelsY(record.YPos), PixelsX(width), PixelsY(height));
    // Painted with AND: white parts of the picture leave the page as it is.
    painter.save();
    painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    // Converted to RGB32, the format of the blank page, before the raster operation.
    painter.drawImage(target, picture->image.convertToFormat(QImage::Format_RGB32));
    // Restored, so the records after the image draw with normal composition.
    painter.restore();
}
