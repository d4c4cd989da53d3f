#pragma once
// The gradient painter behind the LCD view, the settings dialog's colour
// sample and the caller pop-up: straight lines of one pixel, each a step
// further along the gradient's direction, coloured from Color1 to Color2.
#include <QImage>
#include <QSize>

#include <cstdint>
#include <vector>

class QPainter;

class clsGradient {
public:
    // Paints the gradient over a surface of that size; true when lines were
    // drawn. A surface of 1 pixel or less in either direction is left alone.
    bool Draw(QPainter& painter, QSize size) const;
    // The gradient as an image, for surfaces that keep a background picture.
    QImage Render(QSize size) const;

    // Fills colours[0 .. steps-1] with a ramp from colour1 to colour2 and
    // returns the steps used (at least 2).
    static std::int32_t BlendColors(std::int32_t colour1, std::int32_t colour2, std::int32_t steps,
                                    std::vector<std::int32_t>& colours);

    // Colours as red + 256 * green + 65536 * blue; a system colour index
    // (top bit set) is turned into its colour when assigned.
    std::int32_t Color1() const { return color1_; }
    void Color1(std::int32_t value);
    std::int32_t Color2() const { return color2_; }
    void Color2(std::int32_t value);
    // Degrees: 0 runs the colours left to right, 90 bottom to top, 180 right
    // to left, 270 top to bottom. Kept in [0, 360).
    float Angle() const { return angle_; }
    void Angle(float degrees);

private:
    struct Point {
        float x = 0;
        float y = 0;
    };
    int PaintLines(QPainter& painter, int width, int height) const;
    static Point RotatePoint(Point centre, Point p, float degrees);

    std::int32_t color1_ = 0;
    std::int32_t color2_ = 0;
    float angle_ = 0;
};
