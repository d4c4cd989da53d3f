#pragma once
// The "Reporting Period" frame of the report window: the From and To dates
// (each from the calendar), and four shortcuts that fill both.
#include "common/ParseDateMDY.h"

#include <QGroupBox>

#include <array>
#include <optional>
#include <string>

class DesignLayout;
class QLabel;
class QPushButton;
class QRadioButton;
struct ReportState;

class PeriodFrame : public QGroupBox {
    Q_OBJECT
public:
    PeriodFrame(const ReportState& state, DesignLayout& layout, QWidget* parent);

    // The shortcuts: 0 "Today", 1 "Current Week" (from the latest Sunday),
    // 2 "Current Month", 3 "All Log Entries" (from the call log's first
    // date). The date labels are greyed until a date is picked again.
    void oTimePeriod_Click(int index);
    // Pick a date from the calendar, opened on today's date.
    void cmdFrom_Click();
    void cmdTo_Click();

    QPushButton* cmdFrom = nullptr;
    QPushButton* cmdTo = nullptr;
    QLabel* lFromDate = nullptr;
    QLabel* lToDate = nullptr;
    std::array<QRadioButton*, 4> oTimePeriod{};

private:
    void TakeCalendarDate(QLabel* label);
    void AllLogEntries(const std::string& today);

    const ReportState& state_;
};

// The call log's first line, up to its line break; nothing for an empty
// file. Read-only: the log is never created or changed here. A log that
// cannot be read raises RuntimeError 75.
std::optional<std::string> FirstLine(const std::string& path);
// The date a log's first line begins with, when the line is dated (its
// third or sixth character is "/"); else the fallback.
std::string FirstLogDate(const std::optional<std::string>& first, const std::string& fallback);

// Today, as a calendar date.
CalendarDate TodaysDate();
