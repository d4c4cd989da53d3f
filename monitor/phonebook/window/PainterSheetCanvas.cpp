/*
 * Implements SheetCanvas in inches on a paged device: every position and size is multiplied or
 * divided by the device's horizontal logical dpi, so a page 2550 pixels wide at 300 dpi reports
 * 8.5 inches. Fonts are rebuilt from SheetFont on each call and measured on the device, so
 * measured widths match what is drawn.
 */
#include "monitor/phonebook/window/PainterSheetCanvas.h"

#include "platform/AnsiText.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

namespace phonebookwindow {

PainterSheetCanvas::PainterSheetCanvas(QPainter& painter, QPagedPaintDevice& device)
    : painter_(painter), device_(device), dpi_(device.logicalDpiX()) {}

QFont PainterSheetCanvas::Font(const phonebook::SheetFont& font) const {
    QFont qfont(QString::fromStdString(font.family));
    qfont.setPointSizeF(font.points);
    qfont.setBold(font.bold);
    qfont.setUnderline(font.underline);
    return qfont;
}

double PainterSheetCanvas::Width() const { return device_.width() / dpi_; }

double PainterSheetCanvas::Height() const { return device_.height() / dpi_; }

double PainterSheetCanvas::TextWidth(std::string_view text, const phonebook::SheetFont& font) {
    // Text is converted from ANSI before it is measured, just as DrawText converts it.
    return QFontMetricsF(Font(font), &device_).horizontalAdvance(platform::FromAnsi(std::string(text))) / dpi_;
}

double PainterSheetCanvas::LineHeight(const phonebook::SheetFont& font) {
    return QFontMetricsF(Font(font), &device_).lineSpacing() / dpi_;
}

double PainterSheetCanvas::ColumnWidth(const phonebook::SheetFont& font) {
    return QFontMetricsF(Font(font), &device_).averageCharWidth() / dpi_;
}

void PainterSheetCanvas::DrawText(double x, double y, std::string_view text, const phonebook::SheetFont& font) {
    const QFont qfont = Font(font);
    painter_.setFont(qfont);
    const double ascent = QFontMetricsF(qfont, &device_).ascent();
    // y is the top of the line; adding the ascent places the baseline so the text's top sits at y.
    painter_.drawText(QPointF(x * dpi_, y * dpi_ + ascent), platform::FromAnsi(std::string(text)));
}

void PainterSheetCanvas::DrawRule(double x, double y, double width, const phonebook::SheetFont& font) {
    const QFontMetricsF metrics(Font(font), &device_);
    // The rule sits at the font's underline offset below the baseline of a line drawn at y.
    const double at = y * dpi_ + metrics.ascent() + metrics.underlinePos();
    painter_.save();
    // The pen is at least one pixel wide; save and restore keep the painter's pen for later text.
    painter_.setPen(QPen(Qt::black, std::max(1.0, metrics.lineWidth())));
    painter_.drawLine(QPointF(x * dpi_, at), QPointF((x + width) * dpi_, at));
    painter_.restore();
}

void PainterSheetCanvas::NewPage() { device_.newPage(); }

}  // namespace phonebookwindow
