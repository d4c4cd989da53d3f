/*
 * Builds the "Reporting Period" group box and fills its From and To labels, either from a calendar
 * pick or from one of four shortcut buttons. Three shortcuts derive both dates from the local
 * clock alone. "All Log Entries" reads the first line of the call log named by the shared
 * ReportState, so that state must outlive the frame. Choosing a shortcut greys both labels, and a
 * calendar pick ungreys them and clears the three clock-based shortcuts.
 */
#include "reports/generator/options/PeriodFrame.h"

#include "common/RuntimeError.h"
#include "platform/AnsiText.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "platform/RegularFile.h"
#include "reports/generator/report/ReportErrorBoxes.h"
#include "reports/generator/ReportState.h"
#include "reports/generator/calendar/fCalendar.h"
#include "reports/generator/options/DesignLayout.h"
#include "reports/printengine/SubLib.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace {

QLabel* DateLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setAutoFillBackground(true);
    label->setBackgroundRole(QPalette::Base);
    label->setForegroundRole(QPalette::Text);
    return label;
}

}  // namespace

// Reads in 512-byte chunks and appends each chunk up to the first CR or LF, so a first line longer
// than one chunk still comes back whole. An interrupted read is retried, and any other read
// failure ends the loop like end of file. A file whose first byte is a line break gives an empty
// string, not nullopt.
std::optional<std::string> FirstLine(const std::string& path) {
    const int fd = platform::OpenRegularFile(path);
    if (fd < 0) throw RuntimeError(75, "fReport", "Path/File access error: " + path);
    std::string line;
    char buffer[512];
    bool any = false;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        any = true;
        const std::string_view piece(buffer, static_cast<std::size_t>(n));
        const std::size_t end = piece.find_first_of("\r\n");
        line += piece.substr(0, end);
        if (end != std::string_view::npos) break;
    }
    ::close(fd);
    if (!any) return std::nullopt;
    return line;
}

// The result is the line's first 10 characters, or the whole line if it is shorter; an empty or
// undated line gives the fallback.
std::string FirstLogDate(const std::optional<std::string>& first, const std::string& fallback) {
    if (first && ((first->size() >= 3 && (*first)[2] == '/') || (first->size() >= 6 && (*first)[5] == '/')))
        return first->substr(0, 10);
    return fallback;
}

CalendarDate TodaysDate() {
    const platform::LocalDateTime now = platform::clock().Now();
    return {now.year, now.month, now.day};
}

PeriodFrame::PeriodFrame(const ReportState& state, DesignLayout& layout, QWidget* parent)
    : QGroupBox("Reporting Period", parent), state_(state) {
    cmdFrom = new QPushButton("&From", this);
    cmdTo = new QPushButton("&To", this);
    lFromDate = DateLabel(this);
    lToDate = DateLabel(this);
    layout.Place(cmdFrom, 345, 495, 555, 300);
    layout.Place(cmdTo, 345, 915, 555, 300);
    layout.Place(lFromDate, 1005, 495, 1500, 285);
    layout.Place(lToDate, 1005, 915, 1500, 285);
    const char* captions[] = {"Today", "Current Week", "Current Month", "All Log Entries"};
    const int lefts[] = {510, 510, 510, 495};
    const int tops[] = {1515, 1800, 2130, 2415};
    for (int i = 0; i < 4; ++i) {
        oTimePeriod[i] = new QRadioButton(captions[i], this);
        layout.Place(oTimePeriod[i], lefts[i], tops[i]);
        // i is captured by value, so each button reports its own index.
        connect(oTimePeriod[i], &QRadioButton::clicked, this, [this, i] { oTimePeriod_Click(i); });
    }
    connect(cmdFrom, &QPushButton::clicked, this, &PeriodFrame::cmdFrom_Click);
    connect(cmdTo, &QPushButton::clicked, this, &PeriodFrame::cmdTo_Click);
}

void PeriodFrame::oTimePeriod_Click(int index) {
    lToDate->setEnabled(false);
    lFromDate->setEnabled(false);
    const CalendarDate today = TodaysDate();
    const std::string todayText = today.ToMDY();
    const auto set = [&](const std::string& from) {
        lFromDate->setText(platform::FromAnsi(from));
        lToDate->setText(platform::FromAnsi(todayText));
    };
    switch (index) {
        case 0: set(todayText); break;
        // Steps back DayOfWeek days from today's serial; on the day the week starts, From equals
        // today.
        case 1: set(CalendarDate::FromSerial(today.Serial() - today.DayOfWeek()).ToMDY()); break;
        case 2: set(CalendarDate{today.year, today.month, 1}.ToMDY()); break;
        // Unlike the other cases this may leave both labels untouched, when there is no log or it
        // cannot be read, though they are greyed already.
        case 3: AllLogEntries(todayText); break;
        default: break;
    }
}

void PeriodFrame::AllLogEntries(const std::string& today) {
    if (state_.CallLogPath.empty() || !SubLib::FileExists(state_.CallLogPath)) return;
    std::optional<std::string> first;
    try {
        first = FirstLine(state_.CallLogPath);
    } catch (const RuntimeError& error) {
        // The box's answer is ignored; either button leaves the labels as they were.
        platform::ShowBox(ReportErrorBoxes::LongText(error, "oTimePeriod_Click", 1, false),
                          platform::Buttons::OKCancel, platform::Icon::Critical, "Error");
        return;
    }
    // An empty log: the period is today.
    const std::string from = FirstLogDate(first, today);
    lFromDate->setText(platform::FromAnsi(from));
    lToDate->setText(platform::FromAnsi(today));
}

void PeriodFrame::TakeCalendarDate(QLabel* label) {
    CalendarDate date = TodaysDate();
    // A cancelled calendar changes nothing, not even the shortcut marks.
    if (!fCalendar::GetDate(date, window())) return;
    // The date no longer follows the shortcut; "All Log Entries" stays
    // marked as it was.
    for (int i = 0; i < 3; ++i) {
        // Exclusivity is switched off around setChecked(false) because Qt will not uncheck an
        // auto-exclusive radio button on its own.
        oTimePeriod[i]->setAutoExclusive(false);
        oTimePeriod[i]->setChecked(false);
        oTimePeriod[i]->setAutoExclusive(true);
    }
    lFromDate->setEnabled(true);
    lToDate->setEnabled(true);
    label->setText(QString::fromStdString(date.ToMDY()));
}

void PeriodFrame::cmdFrom_Click() { TakeCalendarDate(lFromDate); }

void PeriodFrame::cmdTo_Click() { TakeCalendarDate(lToDate); }
