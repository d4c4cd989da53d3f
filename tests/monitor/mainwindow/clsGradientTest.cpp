/*
 * Checks the gradient painter's colour blending, angle wrapping, system colour resolution and the
 * direction of its rendered images, along with two window helpers that pick a form font and
 * translate colours. Each test builds its own clsGradient and reads rendered pixels back through
 * Brightness, so the expectations rest on what Render and Draw actually paint, not on stored
 * fields.
 */
#include "monitor/mainwindow/clsGradient.h"

#include "monitor/mainwindow/WindowHelpers.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Grey level from 0 to 255, so direction checks compare light against dark whatever the hue.
int Brightness(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)); }

TEST(clsGradient, BlendDividesByTheStepCount) {
    std::vector<std::int32_t> colours;
    // Black to blue in 4 steps gives blue channels 0, 64 and 128, then the end colour itself (255,
    // not 192), and the step count comes back as the result.
    EXPECT_EQ(clsGradient::BlendColors(0x000000, 0x0000FF, 4, colours), 4);
    ASSERT_EQ(colours.size(), 4u);
    EXPECT_EQ(colours[0] & 0xFF, 0);
    EXPECT_EQ(colours[1] & 0xFF, 64);
    EXPECT_EQ(colours[2] & 0xFF, 128);
    EXPECT_EQ(colours[3], 0x0000FF);
    // A request for a single step still returns a count of 2.
    EXPECT_EQ(clsGradient::BlendColors(0, 0xFFFFFF, 1, colours), 2);
}

// Angles are wrapped on assignment: -45 reads back as 315 and 720 as 0.
TEST(clsGradient, AngleIsKeptModulo360) {
    clsGradient g;
    g.Angle(-45);
    EXPECT_FLOAT_EQ(g.Angle(), 315);
    g.Angle(720);
    EXPECT_FLOAT_EQ(g.Angle(), 0);
}

// A value with the high bit set (0x8000000F) is taken as system colour 15 and replaced at once by
// its resolved, non-negative RGB value; a plain colour is stored as given.
TEST(clsGradient, SystemColourIsResolvedOnAssignment) {
    clsGradient g;
    g.Color1(static_cast<std::int32_t>(0x8000000F));
    EXPECT_EQ(g.Color1(), mainwindow::SystemColour(15));
    EXPECT_GE(g.Color1(), 0);
    g.Color2(0x123456);
    EXPECT_EQ(g.Color2(), 0x123456);
}

// At the default angle Color1 lies at the left and Color2 at the right; at 90 degrees Color1 moves
// to the bottom and Color2 to the top.
TEST(clsGradient, DirectionFollowsTheAngle) {
    clsGradient g;
    g.Color1(0x000000);
    g.Color2(0xFFFFFF);
    const QImage right = g.Render(QSize(200, 100));
    EXPECT_LT(Brightness(right, 1, 50), 20);
    EXPECT_GT(Brightness(right, 198, 50), 230);
    EXPECT_LT(Brightness(right, 50, 50), Brightness(right, 150, 50));
    g.Angle(90);
    const QImage up = g.Render(QSize(200, 100));
    EXPECT_LT(Brightness(up, 100, 98), 20);
    EXPECT_GT(Brightness(up, 100, 1), 220);
    g.Angle(315);  // the LCD view: white at the top left
    g.Color1(0xFFFFFF);
    g.Color2(0xC08000);
    const QImage lcd = g.Render(QSize(300, 200));
    EXPECT_GT(Brightness(lcd, 2, 2), Brightness(lcd, 297, 197));
}

// Draw returns false for a surface one pixel high and true from two pixels up.
TEST(clsGradient, OnePixelHighSurfaceIsNotPainted) {
    clsGradient g;
    QImage image(100, 1, QImage::Format_RGB32);
    QPainter painter(&image);
    EXPECT_FALSE(g.Draw(painter, QSize(100, 1)));
    EXPECT_TRUE(g.Draw(painter, QSize(100, 2)));
}

// The font follows the version code and the flag: 11 gives Segoe UI, 6 without the flag Tahoma, 3
// with the flag MS Sans Serif at size 8.
TEST(WindowHelpers, FormFontByVersionCode) {
    EXPECT_EQ(mainwindow::FormFontFor(11, false).name, "Segoe UI");
    EXPECT_EQ(mainwindow::FormFontFor(8, false).size, 9);
    EXPECT_EQ(mainwindow::FormFontFor(6, false).name, "Tahoma");
    EXPECT_EQ(mainwindow::FormFontFor(7, true).name, "Segoe UI");
    EXPECT_EQ(mainwindow::FormFontFor(3, true).name, "MS Sans Serif");
    EXPECT_EQ(mainwindow::FormFontFor(3, true).size, 8);
}

// Plain colours pass through unchanged; one with the high bit set resolves to the system colour
// with the same index.
TEST(WindowHelpers, TranslateColourKeepsPlainColours) {
    EXPECT_EQ(mainwindow::TranslateColor(0x00FF00), 0x00FF00);
    EXPECT_EQ(mainwindow::TranslateColor(static_cast<std::int32_t>(0x80000005)), mainwindow::SystemColour(5));
}

}  // namespace
