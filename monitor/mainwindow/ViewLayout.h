#pragma once
// The main window's layout arithmetic, free of widgets so it can be checked
// on its own: sizes are in twips (the unit the stored geometry keys use),
// converted to pixels only where a widget is touched.
#include "monitor/mainwindow/CallerListColumn.h"
#include "platform/Clock.h"

#include <array>
#include <functional>
#include <string>

namespace mainwindow {

// The stored geometry and the layout rules speak twips; our screens are
// taken at 96 dots per inch.
inline constexpr int kTwipsPerPixel = 15;
inline int ToPixels(int twips) { return twips / kTwipsPerPixel; }
inline int ToTwips(int pixels) { return pixels * kTwipsPerPixel; }

inline constexpr int kMinWindowWidth = 9615;
inline constexpr int kMinWindowHeight = 2595;
inline constexpr int kDefaultWindowWidth = 12510;
inline constexpr int kDefaultWindowHeight = 8400;
// What the window manager may not shrink the window below while dragging.
inline constexpr int kMinTrackWidth = 8700;
inline constexpr int kMinTrackHeight = 2500;
inline constexpr int kLcdReferenceHeight = 5250;
inline constexpr int kColumnRelayoutMs = 300;
inline constexpr int kMaxLinePanels = 15;

// The three views, as stored in [Options] ScreenView.
enum class ScreenView { CallerList = 1, Lcd = 2, LineStatus = 3 };

// Models 5 and 6 report caller ID only: no line states, no elapsed times.
bool HasLineStates(int model);

struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
};
struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Rect&) const = default;
};

// A window smaller than the smallest the views can live with is grown.
Size ClampWindowSize(Size window);

// The area the three views share, between the toolbar and the status bar.
Rect BodyRect(int innerWidth, int innerHeight, int toolbarTop, int toolbarHeight,
              int statusBarHeight);

// Line panels of the status bar: one per line, at most 15.
struct LinePanels {
    int count = 0;
    int widthTwips = 0;
};
LinePanels LinePanelLayout(int lineCount);

// Where a saved window goes back to: positions that would put the window
// off screen are brought back, a missing position centres it.
struct SavedGeometry {
    int top = -1;   // -1: not stored
    int left = -1;
    int width = kDefaultWindowWidth;
    int height = kDefaultWindowHeight;
};
Rect PlaceSavedWindow(const SavedGeometry& saved, Size screen);
Rect CentredDefaultWindow(Size screen);

// Caller-list column widths. fitted holds the widths that fit the contents
// and headers of each column (only the content-sized columns are used:
// Line, date and time, Type, Duration and Answered).
inline constexpr std::array<int, 5> kContentSizedColumns{
    CallerListColumn::Line, CallerListColumn::DateTime, CallerListColumn::Type, CallerListColumn::Duration,
    CallerListColumn::Answered};
using ColumnWidths = std::array<int, CallerListColumn::ColumnCount>;
ColumnWidths CallerListColumns(int clientWidth, const ColumnWidths& fitted, int model);

// The first three columns of the line-status grid.
std::array<int, 3> GridColumns(int gridWidth);

// LCD view fonts: measure gives the height in pixels of a text at a point
// size. Growing and shrinking both go in steps of 2 points.
struct LcdFonts {
    int name = 48;
    int number = 36;
    int time = 24;  // also the line label
};
using TextHeight = std::function<int(const std::string& text, int pointSize)>;
LcdFonts FitLcdFonts(int viewHeightTwips, const TextHeight& measure);

// A point size that the height fit chose, taken down in the same 2-point
// steps until the text's width (measure gives it in pixels at a size) is
// no more than room, but not below kMinLcdPoints: a long name shrinks to
// be read whole instead of being cut at both sides.
inline constexpr int kMinLcdPoints = 6;
using TextWidth = std::function<int(int pointSize)>;
int FitLcdWidth(int pointSize, int room, const TextWidth& measure);

struct LcdPlacement {
    int numberTop = 0;
    int nameTop = 0;
    int timeLeft = 0, timeTop = 0;
    int lineLeft = 0, lineTop = 0;
    int iconTop = 0;
    int handsetLeft = 0, previousLeft = 0, nextLeft = 0, memoLeft = 0, phonebookLeft = 0;
};
LcdPlacement PlaceLcd(int width, int height);

// The LCD view's colour when none is stored, by the desktop's colour count.
int DefaultWindowColour(double colourCount);

// [Options] ToolBar: speech, e-mail and paging buttons shown, "1" or "0".
std::string ToolBarKey(bool speech, bool email, bool pager);

}  // namespace mainwindow
