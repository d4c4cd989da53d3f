#pragma once
// The calendar's month grid: seven columns, Sunday first, six rows. Day d
// of a month whose first day falls on weekday w (Sunday 0) sits in cell
// w + d - 1. Today's number is bold and blue while its month is shown; the
// selected day carries a blue outline.
#include "common/ParseDateMDY.h"

#include <QWidget>

class MonthGrid : public QWidget {
    Q_OBJECT
public:
    explicit MonthGrid(QWidget* parent = nullptr);

    // The grid's cells fit the font's numbers, and are never smaller than
    // the given cell size (pixels).
    void SizeCells(int minCellWidth, int minCellHeight);
    int cellWidth() const { return cellWidth_; }
    int cellHeight() const { return cellHeight_; }

    void SetSelectedDate(const CalendarDate& date);
    const CalendarDate& selectedDate() const { return selected_; }

    // The day of the shown month under a point of the grid, or 0 when the
    // point lies in a cell before day 1 or after the last day.
    int DayAt(const QPoint& point) const;
    // The cell of a day of the shown month.
    QRect CellOf(int day) const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    int FirstWeekday() const;

    CalendarDate selected_;
    int cellWidth_ = 19;
    int cellHeight_ = 13;
};

// Calendar arithmetic the calendar moves by.
int DaysInMonth(int year, int month);
// A month later or earlier; the day is kept, or the month's last day when
// the month is shorter (31 January + 1 month is the last of February).
CalendarDate AddMonths(const CalendarDate& date, int months);
CalendarDate AddDays(const CalendarDate& date, int days);
