// The calendar date picker: keys, mouse, the grid's cells, today's mark
// and the modal GetDate.
#include "reports/generator/calendar/MonthGrid.h"
#include "reports/generator/calendar/fCalendar.h"

#include "platform/testing/FakeClock.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include "tests/reports/generator/ModalWatch.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The fake clock fixes today as 13 March 2024, so today's mark is predictable. TearDown unsets the
// clock before the fixture's clock object is destroyed.
class CalendarTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock.Set(2024, 3, 13, 10, 0, 0);
        platform::SetClock(&clock);
    }
    void TearDown() override { platform::SetClock(nullptr); }
    platform::testing::FakeClock clock;
};

// Left and Right move one day, Up and Down one week, and PageUp and PageDown one month, clamping
// to the month's last day (31 March 2024 to 29 February, but 2023 gives 28). Down from 28 December
// 2024 lands on 4 January 2025. An unrelated key and Right at 31 December 9999 change nothing.
// Return and Enter accept and close; Escape only closes.
TEST_F(CalendarTest, KeysMoveTheSelectionAndCloseTheCalendar) {
    const struct {
        CalendarDate start;
        Qt::Key key;
        CalendarDate expected;
        bool accepted;
        bool closes;
    } cases[] = {
        {{2024, 3, 13}, Qt::Key_Right, {2024, 3, 14}, false, false},
        {{2024, 3, 31}, Qt::Key_Right, {2024, 4, 1}, false, false},
        {{2024, 3, 1}, Qt::Key_Left, {2024, 2, 29}, false, false},
        {{2024, 12, 28}, Qt::Key_Down, {2025, 1, 4}, false, false},
        {{2024, 1, 3}, Qt::Key_Up, {2023, 12, 27}, false, false},
        {{2024, 3, 31}, Qt::Key_PageUp, {2024, 2, 29}, false, false},
        {{2023, 3, 31}, Qt::Key_PageUp, {2023, 2, 28}, false, false},
        {{2024, 1, 31}, Qt::Key_PageDown, {2024, 2, 29}, false, false},
        {{2024, 12, 15}, Qt::Key_PageDown, {2025, 1, 15}, false, false},
        {{2024, 3, 13}, Qt::Key_A, {2024, 3, 13}, false, false},
        {{9999, 12, 31}, Qt::Key_Right, {9999, 12, 31}, false, false},
        {{2024, 3, 13}, Qt::Key_Return, {2024, 3, 13}, true, true},
        {{2024, 3, 13}, Qt::Key_Enter, {2024, 3, 13}, true, true},
        {{2024, 3, 13}, Qt::Key_Escape, {2024, 3, 13}, false, true},
    };
    // A fresh calendar for each case, so Accepted and visibility never carry over from the
    // previous key.
    for (const auto& c : cases) {
        fCalendar calendar;
        calendar.SetDate(c.start);
        calendar.show();
        // Focus on the grid is needed so the key click reaches the grid.
        calendar.picMonth->setFocus();
        QTest::keyClick(calendar.picMonth, c.key);
        EXPECT_EQ(calendar.SelectedDate(), c.expected) << c.start.ToMDY() << " key " << c.key;
        EXPECT_EQ(calendar.Accepted, c.accepted) << c.start.ToMDY() << " key " << c.key;
        EXPECT_EQ(calendar.isVisible(), !c.closes) << c.start.ToMDY() << " key " << c.key;
    }
}

// The caption shows the clamped date after PageDown: 31 January becomes 29 February, giving
// "February 2024", even though the calendar is never shown.
TEST_F(CalendarTest, MonthCaptionFollowsTheSelection) {
    fCalendar calendar;
    calendar.SetDate({2024, 1, 31});
    QTest::keyClick(calendar.picMonth, Qt::Key_PageDown);
    EXPECT_EQ(calendar.lblMonth->text(), "February 2024");
}

// Cells run Sunday to Saturday across seven columns. August 2020 starts in column 6, so day 31 is
// cell 6+30=36: row 5, column 1. In February 2026, row 4 lies after day 28, so it holds no day. A
// point at column 6, row 1 is cell 13, which is day 13−6+1=8.
TEST_F(CalendarTest, GridCellsOfAMonth) {
    MonthGrid grid;
    grid.SizeCells(20, 14);
    const int w = grid.cellWidth(), h = grid.cellHeight();
    // August 2020 begins on a Saturday: its 31st stands in cell 36.
    grid.SetSelectedDate({2020, 8, 1});
    EXPECT_EQ(grid.CellOf(1), QRect(6 * w, 0, w, h));
    EXPECT_EQ(grid.CellOf(31), QRect(1 * w, 5 * h, w, h));
    // February 2026 begins on a Sunday and fills four rows exactly.
    grid.SetSelectedDate({2026, 2, 1});
    EXPECT_EQ(grid.CellOf(1), QRect(0, 0, w, h));
    EXPECT_EQ(grid.CellOf(28), QRect(6 * w, 3 * h, w, h));
    EXPECT_EQ(grid.DayAt(QPoint(w / 2, 4 * h + 1)), 0) << "after the last day";
    grid.SetSelectedDate({2020, 8, 1});
    EXPECT_EQ(grid.DayAt(QPoint(w + 1, 1)), 0) << "before day 1";
    EXPECT_EQ(grid.DayAt(QPoint(6 * w + 1, h + 1)), 8);
}

TEST_F(CalendarTest, MouseSelectsMovesAndAccepts) {
    fCalendar calendar;
    calendar.SetDate({2024, 3, 13});
    calendar.show();
    MonthGrid* grid = calendar.picMonth;
    // Before day 1 (March 2024 begins on a Friday): nothing changes.
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->CellOf(1).center() - QPoint(grid->cellWidth(), 0));
    EXPECT_EQ(calendar.SelectedDate(), (CalendarDate{2024, 3, 13}));
    // A right-button click selects a day just as a left-button click does.
    QTest::mouseClick(grid, Qt::RightButton, {}, grid->CellOf(20).center());
    EXPECT_EQ(calendar.SelectedDate(), (CalendarDate{2024, 3, 20}));
    QTest::mouseClick(calendar.lblNext, Qt::LeftButton);
    EXPECT_EQ(calendar.SelectedDate(), (CalendarDate{2024, 4, 20}));
    // A double click moves twice: its first press is a press. (A real
    // double click is a click, then the double-click event.)
    QTest::mouseClick(calendar.lblPrev, Qt::LeftButton);
    QTest::mouseDClick(calendar.lblPrev, Qt::LeftButton);
    EXPECT_EQ(calendar.SelectedDate(), (CalendarDate{2024, 2, 20}));
    EXPECT_FALSE(calendar.Accepted);
    // A single click on a day only selects it. The double click that follows accepts the date and
    // closes the calendar.
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->CellOf(7).center());
    EXPECT_FALSE(calendar.Accepted);
    QTest::mouseDClick(grid, Qt::LeftButton, {}, grid->CellOf(7).center());
    EXPECT_EQ(calendar.SelectedDate(), (CalendarDate{2024, 2, 7}));
    EXPECT_TRUE(calendar.Accepted);
    EXPECT_FALSE(calendar.isVisible());
}

// Blue pixels inside a day's cell, away from its outline.
int BluePixels(MonthGrid& grid, int day) {
    // The widget is rendered to an image. Each cell is shrunk by 2 pixels on every side so its
    // outline is not counted. Only strongly blue pixels, with red and green below 100, are
    // counted.
    const QImage picture = grid.grab().toImage();
    const QRect cell = grid.CellOf(day).adjusted(2, 2, -2, -2);
    int blue = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            blue += c.blue() > 150 && c.red() < 100 && c.green() < 100;
        }
    return blue;
}

// Selecting the 20th keeps any blue on the 13th from being the selection, so it must be today's
// mark. In April, the 13th's cell shows no mark.
TEST_F(CalendarTest, TodayIsBlueOnlyInItsOwnMonth) {
    fCalendar calendar;
    calendar.SetDate({2024, 3, 20});
    calendar.show();
    EXPECT_GT(BluePixels(*calendar.picMonth, 13), 0);
    EXPECT_EQ(BluePixels(*calendar.picMonth, 14), 0);
    calendar.SetDate({2024, 4, 20});
    EXPECT_EQ(BluePixels(*calendar.picMonth, 13), 0);
}

// Fixes the modal type to fCalendar, so the tests below pass only the actions.
void WhenCalendarShows(const std::function<void(fCalendar&)>& act) { WhenModalShows<fCalendar>(act); }

// Escape after moving makes GetDate return false and leaves the date at 13 March. Down then Return
// gives 13+7 = 20 March and true. The second calendar must not inherit the first one's Accepted.
TEST_F(CalendarTest, GetDateGivesTheChosenDateOrLeavesTheDate) {
    CalendarDate date{2024, 3, 13};
    WhenCalendarShows([](fCalendar& c) {
        QTest::keyClick(c.picMonth, Qt::Key_Right);
        QTest::keyClick(c.picMonth, Qt::Key_Escape);
    });
    EXPECT_FALSE(fCalendar::GetDate(date));
    EXPECT_EQ(date, (CalendarDate{2024, 3, 13}));
    WhenCalendarShows([](fCalendar& c) {
        EXPECT_FALSE(c.Accepted) << "every calendar starts afresh";
        QTest::keyClick(c.picMonth, Qt::Key_Down);
        QTest::keyClick(c.picMonth, Qt::Key_Return);
    });
    EXPECT_TRUE(fCalendar::GetDate(date));
    EXPECT_EQ(date, (CalendarDate{2024, 3, 20}));
}

// AddMonths keeps the day or clamps it to the month's end: 31 January +1 gives 29 February in 2024
// and 28 February in 2023, and 31 December 2024 +2 gives 28 February 2025. A negative count
// crosses back over a year. 2100 is not a leap year, while 2000 is, being divisible by 400.
TEST(CalendarArithmetic, MonthsKeepTheDayOrTakeTheLast) {
    EXPECT_EQ(AddMonths({2024, 1, 31}, 1), (CalendarDate{2024, 2, 29}));
    EXPECT_EQ(AddMonths({2023, 1, 31}, 1), (CalendarDate{2023, 2, 28}));
    EXPECT_EQ(AddMonths({2024, 12, 31}, 2), (CalendarDate{2025, 2, 28}));
    EXPECT_EQ(AddMonths({2024, 3, 15}, -3), (CalendarDate{2023, 12, 15}));
    EXPECT_EQ(DaysInMonth(2100, 2), 28);
    EXPECT_EQ(DaysInMonth(2000, 2), 29);
}

}  // namespace
