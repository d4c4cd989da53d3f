/*
 * Checks the main window's layout arithmetic as pure functions in twips: window-size clamping, the
 * body rectangle, status-bar line panels, saved-place recovery, caller-list and grid column
 * widths, LCD font fitting and placement, the default colour and the toolbar key. No widgets are
 * built; each test passes chosen numbers and compares with values worked by hand, so the expected
 * numbers show the rule each function keeps.
 */
#include "monitor/mainwindow/ViewLayout.h"

#include <gtest/gtest.h>

namespace mainwindow {
namespace {

TEST(ViewLayout, SmallWindowsGrowToTheSmallestLayout) {
    // Each side is raised to at least 9615 by 2595 on its own: 5000 grows, 12000 stays, and a
    // height of 2000 grows to 2595.
    EXPECT_EQ(ClampWindowSize({5000, 2000}), (Size{9615, 2595}));
    EXPECT_EQ(ClampWindowSize({12000, 2000}), (Size{12000, 2595}));
    EXPECT_EQ(ClampWindowSize({12510, 8400}), (Size{12510, 8400}));
}

TEST(ViewLayout, BodyLiesBetweenToolbarAndStatusBar) {
    // A 12000 by 8000 client with 100, 560 and 300 passed in gives a body starting at 720 whose
    // height loses 660, 300 and 100.
    EXPECT_EQ(BodyRect(12000, 8000, 100, 560, 300), (Rect{0, 720, 12000, 8000 - 660 - 300 - 100}));
}

TEST(ViewLayout, LinePanelsByLineCount) {
    struct Case { int lines, count, width; };
    // Up to 8 lines each get an 825-twip panel; from 9 they narrow to 750, and the count stops at
    // 15 even for 20 or 96 lines.
    for (const Case& c : {Case{1, 1, 825}, Case{8, 8, 825}, Case{9, 9, 750}, Case{15, 15, 750},
                          Case{20, 15, 750}, Case{96, 15, 750}}) {
        const LinePanels panels = LinePanelLayout(c.lines);
        EXPECT_EQ(panels.count, c.count) << c.lines;
        EXPECT_EQ(panels.widthTwips, c.width) << c.lines;
    }
}

TEST(ViewLayout, SavedPlaceIsBroughtBackOnScreen) {
    const Size screen{1024 * kTwipsPerPixel, 768 * kTwipsPerPixel};
    SavedGeometry saved;
    saved.top = 50;
    // A left edge past the screen goes to half the screen width and a top of 50 is raised to 200;
    // with no size stored the default 12510 by 8400 is used.
    saved.left = 99999;
    EXPECT_EQ(PlaceSavedWindow(saved, screen), (Rect{screen.width / 2, 200, 12510, 8400}));
    // A top past the screen goes to half its height while the on-screen left of 3000 is kept.
    saved.top = 999999;
    saved.left = 3000;
    EXPECT_EQ(PlaceSavedWindow(saved, screen), (Rect{3000, screen.height / 2, 12510, 8400}));
    // Nothing stored: centred for the stored size.
    SavedGeometry missing;
    missing.width = 10000;
    missing.height = 6000;
    EXPECT_EQ(PlaceSavedWindow(missing, screen),
              (Rect{(screen.width - 10000) / 2, (screen.height - 6000) / 2, 10000, 6000}));
    EXPECT_EQ(CentredDefaultWindow(screen),
              (Rect{(screen.width - 12510) / 2, (screen.height - 8400) / 2, 12510, 8400}));
}

TEST(ViewLayout, CallerColumnsFillTheList) {
    const ColumnWidths fitted{400, 0, 0, 1500, 500, 800, 900, 0};
    // With fitted zeros, Name takes 0.35 of 12000 = 4200, Number 0.13 = 1560 and Ring 700; the sum
    // 10560 leaves 1440, shared by 8 as 180, less 60 gives 120 added to each column.
    const ColumnWidths w = CallerListColumns(12000, fitted, 4);
    // Name 0.35, Number 0.13, Ring 700, then the gap shared by all eight.
    const int gap = (12000 - (400 + 4200 + 1560 + 1500 + 500 + 800 + 900 + 700)) / 8 - 60;
    EXPECT_EQ(w[0], 400 + gap);
    EXPECT_EQ(w[1], 4200 + gap);
    EXPECT_EQ(w[2], 1560 + gap);
    EXPECT_EQ(w[7], 700 + gap);
}

TEST(ViewLayout, CallerIdOnlyUnitsShowNoDurationAnsweredOrRing) {
    const ColumnWidths fitted{400, 0, 0, 1500, 500, 800, 900, 0};
    for (int model : {5, 6}) {
        // The same 1440 spare is shared by the five columns left, 288 less 60 = 228, while the
        // last three stay at zero.
        const ColumnWidths w = CallerListColumns(12000, fitted, model);
        EXPECT_EQ(w[5], 0);
        EXPECT_EQ(w[6], 0);
        EXPECT_EQ(w[7], 0);
        // The gap is counted with the three columns still in.
        const int gap = (12000 - (400 + 4200 + 1560 + 1500 + 500 + 800 + 900 + 700)) / 5 - 60;
        EXPECT_EQ(w[0], 400 + gap);
        EXPECT_EQ(w[4], 500 + gap);
    }
    EXPECT_FALSE(HasLineStates(5));
    EXPECT_FALSE(HasLineStates(6));
    EXPECT_TRUE(HasLineStates(7));
}

TEST(ViewLayout, NarrowListKeepsFittedWidths) {
    const ColumnWidths fitted{400, 0, 0, 1500, 500, 800, 900, 0};
    // At 3000 the columns overflow, so no gap is added: Name is 0.35 of 3000 = 1050 and the others
    // keep their fitted or fixed widths.
    const ColumnWidths w = CallerListColumns(3000, fitted, 4);
    EXPECT_EQ(w[0], 400);
    EXPECT_EQ(w[1], 1050);
    EXPECT_EQ(w[7], 700);
}

TEST(ViewLayout, GridColumnsShareTheWidth) {
    EXPECT_EQ(GridColumns(10000), (std::array<int, 3>{600, 4250, 3500}));
}

// A font whose text height grows by one pixel per point.
int LinearHeight(const std::string&, int size) { return size * 3 / 2; }

TEST(ViewLayout, LcdFontsGrowWithTheViewAndStopAt72) {
    const LcdFonts design = FitLcdFonts(kLcdReferenceHeight, LinearHeight);
    EXPECT_GE(design.name, 48);
    EXPECT_EQ(design.name, 50);   // 1.5 * 50 = 75 reaches 1.0 * 75
    EXPECT_EQ(design.number, 38); // 1.5 * 38 = 57 passes 56
    EXPECT_EQ(design.time, 24);
    // Four times the reference height would fit larger fonts, but both sizes stop at 72.
    const LcdFonts tall = FitLcdFonts(kLcdReferenceHeight * 4, LinearHeight);
    EXPECT_EQ(tall.name, 72);
    EXPECT_EQ(tall.number, 72);
}

TEST(ViewLayout, LcdFontsShrinkAndTheTimeFollowsTheNumber) {
    const LcdFonts small = FitLcdFonts(kLcdReferenceHeight / 5, LinearHeight);  // ratio 0.2
    EXPECT_EQ(small.name, 10);   // 15 <= 15
    EXPECT_EQ(small.number, 6);  // 9 <= 11.2
    EXPECT_EQ(small.time, 6);
    // A view with no height still ends.
    EXPECT_EQ(FitLcdFonts(0, LinearHeight).name, 2);
}

TEST(ViewLayout, LcdIconsStayInsideTheView) {
    // 5250 puts the icons at 4672; in a 2000-high view they sit 395 twips above the bottom
    // instead.
    EXPECT_EQ(PlaceLcd(10000, 5250).iconTop, 4672);
    EXPECT_EQ(PlaceLcd(10000, 2000).iconTop, 2000 - 395);
    const LcdPlacement p = PlaceLcd(10000, 5000);
    EXPECT_EQ(p.nameTop, 1500);
    EXPECT_EQ(p.numberTop, 2800);
    EXPECT_EQ(p.lineLeft, 7600);
    EXPECT_EQ(p.previousLeft, 4300);
    EXPECT_EQ(p.nextLeft, 4900);
}

TEST(ViewLayout, DefaultWindowColourByColourCount) {
    // 16 colours give 0xFFFF00, 256 give 0x808040, 16777216 give 0xC08000, and any other count
    // such as 2 gives 0.
    EXPECT_EQ(DefaultWindowColour(16), 0xFFFF00);
    EXPECT_EQ(DefaultWindowColour(256), 0x808040);
    EXPECT_EQ(DefaultWindowColour(16777216), 0xC08000);
    EXPECT_EQ(DefaultWindowColour(2), 0);
}

TEST(ViewLayout, ToolBarKeyHasOneDigitPerButton) {
    // One character per flag in the order given, '1' for true and '0' for false.
    EXPECT_EQ(ToolBarKey(true, true, false), "110");
    EXPECT_EQ(ToolBarKey(true, false, false), "100");
}

}  // namespace
}  // namespace mainwindow
