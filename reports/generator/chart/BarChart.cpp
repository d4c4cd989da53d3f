/*
 * Draws a bar chart into the picture box's image, which keeps what is drawn. DrawChart fills the
 * image with the background colour and takes the axis top from MaxY. It then shrinks the plot
 * rectangle to leave room for the scale values on the left, half a text line at the top, and the
 * column labels and x title at the bottom. Dotted grid lines and scale values come first, then
 * each series' bars side by side within every column, and last the axes and the labels.
 */
#include "reports/generator/chart/BarChart.h"

#include "platform/AnsiText.h"
#include "reports/generator/chart/PictureBox.h"
#include "reports/printengine/ScaleUnits.h"
#include "reports/printengine/TextMetrics.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Twips to whole pixels, rounded; at 15 twips per pixel, a Margin of 150 gives 10 px.
int Px(double twips) { return static_cast<int>(std::lround(twips / ScaleUnits::kTwipsPerPixel)); }

constexpr double kColumnShare = 0.8;  // of a column that its bars fill at most
constexpr int kGap = 4;                // px between labels and the axes

}  // namespace

void BarChart::SeriesList::Add(const std::string& caption, const std::string& kind, std::int32_t color,
                               std::int32_t barWidth, const std::vector<std::int32_t>& values) {
    series_.push_back({caption, kind, color, barWidth, values});
}

// Starting from 1 ignores zero and negative values, and keeps the axis top at 1 or more, so yOf
// never divides by zero.
std::int32_t BarChart::MaxY() const {
    if (maxY_ > 0) return maxY_;
    std::int32_t largest = 1;
    for (std::size_t s = 0; s < lines_.Count(); ++s)
        for (const std::int32_t v : lines_[s].values) largest = std::max(largest, v);
    return largest;
}

void BarChart::DrawChart() {
    if (Picture == nullptr) return;
    QImage& image = Picture->image();
    QPainter painter(&image);
    image.fill(PictureBox::Color(BackgroundColor));
    const QFont font = TextMetrics::ToQFont(Picture->font());
    painter.setFont(font);
    const QFontMetrics metrics(font, &image);
    const std::int32_t top = MaxY();
    // With no Ticks the step is the whole axis, so the only marks are 0 and the top; step is
    // always at least 1, so the mark loop ends.
    const std::int32_t step = Ticks > 0 ? Ticks : top;

    // The column count is the larger of the label count and the longest series, so a series with
    // more values than labels still gets a column for each value.
    std::size_t columns = ColLabels.size();
    for (std::size_t s = 0; s < lines_.Count(); ++s) columns = std::max(columns, lines_[s].values.size());
    const int margin = Px(Margin);
    // Marks every step from 0, and the top of the axis.
    std::vector<std::int32_t> marks;
    // The 64-bit counter cannot overflow when v + step passes the 32-bit range; top 10 with step 4
    // gives marks 0, 4, 8 and then 10.
    for (std::int64_t v = 0; v < top; v += step) marks.push_back(static_cast<std::int32_t>(v));
    marks.push_back(top);
    int labelWidth = 0;
    for (const std::int32_t v : marks) labelWidth = std::max(labelWidth, metrics.horizontalAdvance(QString::number(v)));
    // Labels made only of spaces reserve no room under the plot.
    const bool anyLabel = std::any_of(ColLabels.begin(), ColLabels.end(),
                                      [](const std::string& l) { return l.find_first_not_of(' ') != std::string::npos; });
    // The top sits half a text line down so the value centred on the top mark is not cut off.
    const QRect plot(QPoint(margin + labelWidth + kGap, margin + metrics.height() / 2),
                     QPoint(image.width() - 1 - margin,
                            image.height() - 1 - margin - (anyLabel ? metrics.height() + kGap : 0) -
                                (xTitle.empty() ? 0 : metrics.height() + kGap)));
    // A box too small for a plot keeps just its background.
    if (plot.width() < 2 || plot.height() < 2) return;
    const auto yOf = [&](double value) {
        // The value is scaled as a share of top, clamped to 0..1; with top 100 and a plot 200 px
        // high, 25 lands 50 px above the bottom.
        return plot.bottom() - static_cast<int>(std::lround(std::clamp(value / top, 0.0, 1.0) * plot.height()));
    };

    // Scale marks and their values.
    for (const std::int32_t v : marks) {
        const int y = yOf(v);
        painter.setPen(QPen(QColor(200, 200, 200), 0, Qt::DotLine));
        // The 0 mark gets no grid line because the x axis is drawn there.
        if (v > 0) painter.drawLine(plot.left() + 1, y, plot.right(), y);
        painter.setPen(Qt::black);
        painter.drawLine(plot.left() - 3, y, plot.left(), y);
        const QString text = QString::number(v);
        painter.drawText(QRect(margin, y - metrics.height() / 2, labelWidth, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, text);
    }

    // The bars, side by side within their column.
    const double column = columns > 0 ? static_cast<double>(plot.width()) / columns : 0;
    // At least 1, so the bar width division is safe when there are no series.
    const std::size_t series = std::max<std::size_t>(lines_.Count(), 1);
    for (std::size_t s = 0; s < lines_.Count(); ++s) {
        const Series& line = lines_[s];
        // barWidth is converted from twips to pixels, or is a whole column when it is not set.
        const double widest = line.barWidth > 0 ? line.barWidth / ScaleUnits::kTwipsPerPixel : column;
        // Bars share at most kColumnShare of a column and are at least 1 px wide; a 50 px column
        // with one series and barWidth 210 gives min(14, 40) = 14 px.
        const double bar = std::max(1.0, std::min(widest, column * kColumnShare / series));
        for (std::size_t c = 0; c < line.values.size(); ++c) {
            // The group of bars is centred in its column, with series s placed s bars to the
            // right; for a 50 px column and one 14 px bar, the bar starts 18 px into column c.
            const double left = plot.left() + column * c + (column - bar * series) / 2 + bar * s;
            const int y = yOf(line.values[c]);
            // Values of 0 or less reach the bottom and draw nothing.
            if (y >= plot.bottom()) continue;
            painter.fillRect(QRectF(left, y, bar, plot.bottom() - y), PictureBox::Color(line.color));
        }
    }

    // The axes over the bars' feet, the labels under the columns.
    painter.setPen(Qt::black);
    // The axes are drawn after the bars so they lie over the bars' feet.
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
    // Labels beyond the column count are not drawn.
    for (std::size_t c = 0; c < ColLabels.size() && c < columns; ++c) {
        // The box is three columns wide and starts one column to the left, so it is centred on
        // column c and a long label can spill into its neighbours.
        const QRectF place(plot.left() + column * c - column, plot.bottom() + kGap, column * 3, metrics.height());
        painter.drawText(place, Qt::AlignHCenter | Qt::AlignTop, platform::FromAnsi(ColLabels[c]));
    }
    // The title sits in the bottom margin band below the column labels.
    if (!xTitle.empty())
        painter.drawText(QRect(plot.left(), image.height() - margin - metrics.height(), plot.width(), metrics.height()),
                         Qt::AlignCenter, platform::FromAnsi(xTitle));
}
