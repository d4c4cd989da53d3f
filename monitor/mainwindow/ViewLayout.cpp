/*
 * Layout arithmetic for the main window, in twips and point sizes. It covers window size and
 * placement, the body area, the caller-list and grid columns, LCD fonts and positions, the default
 * window colour and the toolbar key. No function keeps state: each one takes sizes and returns its
 * result.
 */
#include "monitor/mainwindow/ViewLayout.h"

#include "common/HardwareModel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace mainwindow {

bool HasLineStates(int model) { return hardware::AbilitiesOf(model).lineStates; }

Size ClampWindowSize(Size window) {
    return {std::max(window.width, kMinWindowWidth), std::max(window.height, kMinWindowHeight)};
}

Rect BodyRect(int innerWidth, int innerHeight, int toolbarTop, int toolbarHeight,
              int statusBarHeight) {
    // The body starts 60 below the toolbar and loses 100 besides the status bar. For example,
    // inner height 6000, toolbar at 0 and 400 high, and status bar 300 give top 460 and height
    // 5200; it never goes below 0.
    const int height = innerHeight - (toolbarTop + toolbarHeight) - statusBarHeight - 100;
    return {0, toolbarTop + toolbarHeight + 60, innerWidth, std::max(height, 0)};
}

LinePanels LinePanelLayout(int lineCount) {
    // The panel count is clamped to 0..kMaxLinePanels. The second value is 825 below 9 lines and
    // 750 from 9 up.
    return {std::clamp(lineCount, 0, kMaxLinePanels), lineCount < 9 ? 825 : 750};
}

Rect CentredDefaultWindow(Size screen) {
    return {(screen.width - kDefaultWindowWidth) / 2, (screen.height - kDefaultWindowHeight) / 2,
            kDefaultWindowWidth, kDefaultWindowHeight};
}

Rect PlaceSavedWindow(const SavedGeometry& saved, Size screen) {
    // A negative saved top or left centres the window on that axis. For example, width 9000 on a
    // 19200-wide screen gives left 5100.
    int top = saved.top < 0 ? (screen.height - saved.height) / 2 : saved.top;
    int left = saved.left < 0 ? (screen.width - saved.width) / 2 : saved.left;
    // Positions at or under 200 move to 200; positions past the screen move to half of it.
    if (top <= 200) top = 200;
    if (left <= 200) left = 200;
    if (top > screen.height) top = screen.height / 2;
    if (left > screen.width) left = screen.width / 2;
    return {left, top, saved.width, saved.height};
}

ColumnWidths CallerListColumns(int clientWidth, const ColumnWidths& fitted, int model) {
    using C = CallerListColumn;
    ColumnWidths w = fitted;
    // Name and Number take fixed shares of the client width and Ring a fixed 700; the other
    // columns keep their fitted widths.
    w[C::Name] = static_cast<int>(0.35 * clientWidth);
    w[C::Number] = static_cast<int>(0.13 * clientWidth);
    w[C::Ring] = 700;
    int total = 0;
    for (int width : w) total += width;
    if (!HasLineStates(model)) {
        // Duration, Answered and Ring come from line states.
        w[C::Duration] = w[C::Answered] = w[C::Ring] = 0;
        // The gap still counts the three hidden columns as they were.
        if (total < clientWidth)
            for (int c = C::Line; c < C::Duration; ++c) w[c] += (clientWidth - total) / C::Duration - 60;
    } else if (total < clientWidth) {
        // Each column gets an equal share of the spare width, less 60. With 10 columns, total 9000
        // and client 10000, each grows by 40.
        for (int& width : w) width += (clientWidth - total) / static_cast<int>(w.size()) - 60;
    }
    // Subtracting 60 can push a narrow column below zero, so widths are clamped at 0.
    for (int& width : w) width = std::max(width, 0);
    return w;
}

// For example, 10000 twips gives 600, 4250 and 3500.
std::array<int, 3> GridColumns(int gridWidth) {
    return {static_cast<int>(0.06 * gridWidth), static_cast<int>(0.425 * gridWidth),
            static_cast<int>(0.35 * gridWidth)};
}

namespace {

// Grows or shrinks a point size in steps of 2 until the text's height meets
// the target; the view never takes a size above 72 points or below 2.
int FitFont(const TextHeight& measure, const std::string& text, int start, double target,
            bool growing) {
    int size = start;
    if (growing) {
        while (size < 72 && measure(text, size) < target) size += 2;
    } else {
        while (size > 2 && measure(text, size) > target) size -= 2;
    }
    return size;
}

}  // namespace

LcdFonts FitLcdFonts(int viewHeightTwips, const TextHeight& measure) {
    // The ratio to the reference height is rounded to one decimal. At 1.26 times the reference it
    // is 1.3, so fonts grow towards heights of 97.5 for the name and 72.8 for the number.
    const double ratio = std::round(10.0 * viewHeightTwips / kLcdReferenceHeight) / 10.0;
    const bool growing = ratio >= 1.0;
    LcdFonts fonts;
    fonts.name = FitFont(measure, "M", 48, ratio * 75, growing);
    fonts.number = FitFont(measure, "9", 36, ratio * 56, growing);
    fonts.time = 24;
    // When shrinking, the time size never exceeds the number size.
    if (!growing && fonts.time > fonts.number) fonts.time = fonts.number;
    return fonts;
}

int FitLcdWidth(int pointSize, int room, const TextWidth& measure) {
    int size = pointSize;
    while (size - 2 >= kMinLcdPoints && measure(size) > room) size -= 2;
    return size;
}

LcdPlacement PlaceLcd(int width, int height) {
    LcdPlacement p;
    p.numberTop = static_cast<int>(0.56 * height);
    p.nameTop = static_cast<int>(0.30 * height);
    p.timeLeft = static_cast<int>(0.04 * width);
    p.timeTop = static_cast<int>(0.07 * height);
    p.lineLeft = static_cast<int>(0.76 * width);
    p.lineTop = p.timeTop;
    // The icons are 384 high and must not drop below the view's edge.
    p.iconTop = static_cast<int>(0.89 * height);
    // For example, at height 3000, 89% is 2670, which is more than 2616, so the icons move up to
    // 2605.
    if (p.iconTop > height - 384) p.iconTop = height - 395;
    p.handsetLeft = static_cast<int>(0.10 * width);
    p.previousLeft = static_cast<int>(0.43 * width);
    p.nextLeft = static_cast<int>(0.49 * width);
    p.memoLeft = static_cast<int>(0.77 * width);
    p.phonebookLeft = static_cast<int>(0.85 * width);
    return p;
}

int DefaultWindowColour(double colourCount) {
    // The counts are compared exactly: any count up to 256 other than 16 or 256 gives 0.
    if (colourCount == 16) return 0xFFFF00;
    if (colourCount == 256) return 0x808040;
    if (colourCount > 256) return 0xC08000;
    return 0;
}

std::string ToolBarKey(bool speech, bool email, bool pager) {
    // One '0' or '1' each for speech, email and pager, in that order; speech and pager alone give
    // "101".
    return std::string(1, speech ? '1' : '0') + (email ? '1' : '0') + (pager ? '1' : '0');
}

}  // namespace mainwindow
