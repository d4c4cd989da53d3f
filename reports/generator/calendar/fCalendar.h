#pragma once
// The small modal month calendar the report window's From and To buttons
// take a date from. Driven by mouse and keys: arrows move by a day or a
// week, Page Up/Down by a month, Enter or a double click on a day accepts,
// Esc cancels. Each use works on a fresh calendar.
#include "common/ParseDateMDY.h"

#include <QDialog>

class QLabel;
class MonthGrid;

class fCalendar : public QDialog {
    Q_OBJECT
public:
    explicit fCalendar(QWidget* owner = nullptr);

    // Shows a calendar modally on the date. True, with the chosen date in
    // date, when the user accepts; false, date unchanged, when not.
    static bool GetDate(CalendarDate& date, QWidget* owner = nullptr);

    // Shows and selects another date; a date the calendar cannot show
    // (before the year 100 or after 9999) changes nothing.
    void SetDate(const CalendarDate& date);
    const CalendarDate& SelectedDate() const;
    bool Accepted = false;

    QLabel* lblPrev = nullptr;
    QLabel* lblMonth = nullptr;
    QLabel* lblNext = nullptr;
    MonthGrid* picMonth = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void Form_Load();
    void LayOut();
    bool HandleKey(int key);
    void Move(CalendarDate (*step)(const CalendarDate&, int), int amount);
    void AcceptDate();
};
