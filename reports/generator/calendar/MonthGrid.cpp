/*
 * Draws one month as a 7-by-6 grid and maps between days and cells. SizeCells fixes the cell and
 * widget size, and SetSelectedDate chooses the month shown and repaints. DayAt and CellOf both
 * count cells from the weekday of the month's first day. The free functions step dates through
 * serial numbers.
 */
#include "reports/generator/calendar/MonthGrid.h"

#include "platform/Clock.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {

const QColor kBlue(0, 0, 255);

}  // namespace

int DaysInMonth(int year, int month) {
    // This takes the day before the next month's first: for February 2024, the serial of 1 March
    // minus one is day 29.
    return CalendarDate::FromSerial(DateSerial(year, month + 1, 1).Serial() - 1).day;
}

CalendarDate AddMonths(const CalendarDate& date, int months) {
    const CalendarDate first = DateSerial(date.year, date.month + months, 1);
    // For 31 January 2023 plus one month, first is 1 February, and the day becomes min(31, 28) =
    // 28.
    return {first.year, first.month, std::min(date.day, DaysInMonth(first.year, first.month))};
}

CalendarDate AddDays(const CalendarDate& date, int days) {
    return CalendarDate::FromSerial(date.Serial() + days);
}

MonthGrid::MonthGrid(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setFocusPolicy(Qt::StrongFocus);
}

void MonthGrid::SizeCells(int minCellWidth, int minCellHeight) {
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    // The cells are measured in bold because today's number is drawn bold; "30" stands for a
    // two-digit day, plus 6 pixels of room.
    cellWidth_ = std::max(minCellWidth, metrics.horizontalAdvance("30") + 6);
    cellHeight_ = std::max(minCellHeight, metrics.height() + 1);
    // One pixel more than the cells, so the right and bottom outlines show.
    setFixedSize(cellWidth_ * 7 + 1, cellHeight_ * 6 + 1);
}

void MonthGrid::SetSelectedDate(const CalendarDate& date) {
    selected_ = date;
    update();
}

int MonthGrid::FirstWeekday() const {
    return CalendarDate{selected_.year, selected_.month, 1}.DayOfWeek();
}

int MonthGrid::DayAt(const QPoint& point) const {
    // Negative points are refused because integer division rounds toward zero and would place them
    // in row or column 0.
    if (point.x() < 0 || point.y() < 0) return 0;
    // With 19-by-13 cells and the first on a Wednesday (3), point (40, 15) is column 2, row 1: 2 +
    // 7 - 3 + 1 = day 7.
    const int day = point.x() / cellWidth_ + point.y() / cellHeight_ * 7 - FirstWeekday() + 1;
    return day >= 1 && day <= DaysInMonth(selected_.year, selected_.month) ? day : 0;
}

QRect MonthGrid::CellOf(int day) const {
    const int cell = FirstWeekday() + day - 1;
    return {cell % 7 * cellWidth_, cell / 7 * cellHeight_, cellWidth_, cellHeight_};
}

void MonthGrid::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const platform::LocalDateTime now = platform::clock().Now();
    const bool currentMonth = now.year == selected_.year && now.month == selected_.month;
    QFont normal = font();
    normal.setBold(false);
    QFont bold = normal;
    bold.setBold(true);
    const int days = DaysInMonth(selected_.year, selected_.month);
    for (int d = 1; d <= days; ++d) {
        const bool today = currentMonth && d == now.day;
        painter.setFont(today ? bold : normal);
        painter.setPen(today ? kBlue : QColor(Qt::black));
        painter.drawText(CellOf(d), Qt::AlignCenter, QString::number(d));
    }
    const QRect cell = CellOf(selected_.day);
    painter.setPen(kBlue);
    const QPoint bottomLeft(cell.left(), cell.top() + cellHeight_);
    const QPoint topLeft(cell.left(), cell.top());
    const QPoint topRight(cell.left() + cellWidth_, cell.top());
    const QPoint bottomRight(cell.left() + cellWidth_, cell.top() + cellHeight_);
    painter.drawLine(bottomLeft, topLeft);
    painter.drawLine(topLeft, topRight);
    painter.drawLine(topRight, bottomRight);
    painter.drawLine(bottomRight, bottomLeft);
}
