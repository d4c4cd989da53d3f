/*
 * Paints a two-colour linear gradient as a sweep of one-pixel lines. Draw checks the size and
 * saves the painter's state. PaintLines lays a long line through the centre, across the gradient's
 * direction, shifts it to the side where the colours start, and steps it a pixel at a time until
 * both ends pass the far edge. It colours the lines in order from a BlendColors ramp with one
 * entry per line.
 */
#include "monitor/mainwindow/clsGradient.h"

#include "monitor/mainwindow/WindowHelpers.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

float SafeDivide(float a, float b) { return b == 0 ? 0 : a / b; }

// Shift 0 gives red, 8 gives green and 16 gives blue.
int Channel(std::int32_t colour, int shift) { return (colour >> shift) & 0xFF; }

}  // namespace

void clsGradient::Color1(std::int32_t value) { color1_ = mainwindow::TranslateColor(value); }
void clsGradient::Color2(std::int32_t value) { color2_ = mainwindow::TranslateColor(value); }

void clsGradient::Angle(float degrees) {
    // fmod keeps the sign, so -30 stays -30 and becomes 330 below; a tiny negative angle can round
    // to exactly 360.0f after the addition, which the next check turns into 0.
    float a = std::fmod(degrees, 360.0f);
    if (a < 0) a += 360.0f;
    angle_ = a >= 360.0f ? 0 : a;
}

std::int32_t clsGradient::BlendColors(std::int32_t colour1, std::int32_t colour2, std::int32_t steps,
                                      std::vector<std::int32_t>& colours) {
    steps = std::max(steps, 2);
    colours.assign(static_cast<std::size_t>(steps), 0);
    float increment[3];
    for (int c = 0; c < 3; ++c)
        // Divided by the step count, not the gaps between steps: the ramp
        // stops short of colour 2 and the last entry jumps to it.
        increment[c] = SafeDivide(static_cast<float>(Channel(colour2, 8 * c) - Channel(colour1, 8 * c)),
                                  static_cast<float>(steps));
    colours.front() = colour1;
    colours.back() = colour2;
    // For example, red going from 0 to 255 over 4 steps has an increment of 63.75, so the entries
    // are 0, 64, 128 (127.5 rounds up) and 255.
    for (std::int32_t i = 1; i <= steps - 2; ++i) {
        std::int32_t mixed = 0;
        for (int c = 0; c < 3; ++c) {
            const int value = static_cast<int>(std::lround(Channel(colour1, 8 * c) + i * increment[c]));
            mixed |= std::clamp(value, 0, 255) << (8 * c);
        }
        colours[static_cast<std::size_t>(i)] = mixed;
    }
    return steps;
}

clsGradient::Point clsGradient::RotatePoint(Point centre, Point p, float degrees) {
    const double a = degrees * 0.017453292519943278;
    const double dx = p.x - centre.x;
    const double dy = p.y - centre.y;
    // With y pointing down the screen, a positive angle turns the point anticlockwise as the
    // viewer sees it.
    return {static_cast<float>(centre.x + dx * std::cos(a) + dy * std::sin(a)),
            static_cast<float>(centre.y - (dx * std::sin(a) - dy * std::cos(a)))};
}

int clsGradient::PaintLines(QPainter& painter, int width, int height) const {
    const Point centre{static_cast<float>(width / 2), static_cast<float>(height / 2)};
    const double longest = std::max(width, height);
    // Half the diagonal of a square as wide as the longer side, plus a pixel. For 100x50 that is
    // (141.42 + 2) / 2, about 71.7, so the line spans the surface at any angle.
    const float r = static_cast<float>((std::sqrt(2 * longest * longest) + 2) / 2);
    const float turn = std::fmod(angle_ + 90.0f, 360.0f);
    Point a = RotatePoint(centre, {centre.x - r, centre.y}, turn);
    Point b = RotatePoint(centre, {centre.x + r, centre.y}, turn);

    // The line lies across the gradient's direction; it is moved to the
    // side where the gradient starts and swept towards the far side.
    const bool steep = std::fabs(a.x - b.x) <= std::fabs(a.y - b.y);
    float dx = 0, dy = 0;   // shift of the first line
    int sx = 0, sy = 0;     // step of each next line
    const bool fromLeft = angle_ <= 90 || angle_ > 270;
    const bool fromBottom = angle_ <= 180;
    if (steep) {
        if (fromLeft) { dx = -std::max(a.x, b.x); sx = 1; }
        else { dx = width - std::min(a.x, b.x); sx = -1; }
    } else {
        if (fromBottom) { dy = height - std::min(a.y, b.y); sy = -1; }
        else { dy = -std::max(a.y, b.y); sy = 1; }
    }
    auto beyond = [&](const QPoint& p) {
        if (sx > 0) return p.x() > width;
        if (sx < 0) return p.x() < 0;
        if (sy > 0) return p.y() > height;
        return p.y() < 0;
    };

    std::vector<QPoint> points;
    points.reserve(1000);
    points.emplace_back(static_cast<int>(std::lround(a.x + dx)), static_cast<int>(std::lround(a.y + dy)));
    points.emplace_back(static_cast<int>(std::lround(b.x + dx)), static_cast<int>(std::lround(b.y + dy)));
    while (true) {
        // points holds the lines as pairs (2k, 2k+1), and each new end is the matching end of the
        // previous pair moved by one pixel.
        const QPoint next = points[points.size() - 2] + QPoint(sx, sy);
        points.push_back(next);
        // Stopping after an odd push leaves a last point without a partner, and the drawing loop
        // skips it.
        if (beyond(next) && beyond(points[points.size() - 2])) break;
    }

    std::vector<std::int32_t> colours;
    BlendColors(color1_, color2_, static_cast<std::int32_t>(std::lround(points.size() / 2.0)), colours);
    std::size_t k = 0;
    for (; 2 * k + 1 < points.size(); ++k) {
        const std::int32_t c = colours[std::min(k, colours.size() - 1)];
        painter.setPen(QPen(QColor(Channel(c, 0), Channel(c, 8), Channel(c, 16)), 1));
        painter.drawLine(points[2 * k], points[2 * k + 1]);
    }
    return static_cast<int>(2 * k);
}

bool clsGradient::Draw(QPainter& painter, QSize size) const {
    if (size.width() <= 1 || size.height() <= 1) return false;
    painter.save();
    // Antialiasing would blend neighbouring one-pixel lines into each other.
    painter.setRenderHint(QPainter::Antialiasing, false);
    const int drawn = PaintLines(painter, size.width(), size.height());
    painter.restore();
    return drawn > 0;
}

QImage clsGradient::Render(QSize size) const {
    // A size below 1x1 still gets a black image of 1x1, which Draw leaves unpainted.
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    Draw(painter, size);
    return image;
}
