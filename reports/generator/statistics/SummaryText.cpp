/*
 * Formats the pieces of text the statistics reports share: counts, durations, weekday names, the
 * weekday and hour of a logged call, and hour-chart labels. Each function stands alone, and the
 * day functions share the numbering from 1 for Sunday to 7 for Saturday, which WeekdayName maps
 * onto Qt's own numbering.
 */
#include "reports/generator/statistics/SummaryText.h"

#include "common/ParseDateMDY.h"
#include "common/RuntimeError.h"
#include "platform/AnsiText.h"
#include "reports/generator/detail/DetailCells.h"

#include <QLocale>

#include <cstdio>

namespace SummaryText {

// A negative count brings its own minus sign, so the blank is added only for zero and above: 42
// gives " 42" and -5 gives "-5".
std::string Count(std::int64_t value) { return (value < 0 ? "" : " ") + std::to_string(value); }

std::string Duration(std::int64_t seconds) {
    // A negative duration prints as 0:00.
    if (seconds < 0) seconds = 0;
    char text[48];
    // For example, 125 seconds gives "2:05", and 3725 seconds gives "1:02:05" (3725/3600 = 1,
    // 3725/60 % 60 = 2, 3725 % 60 = 5).
    if (seconds < 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(seconds / 60),
                      static_cast<long long>(seconds % 60));
    else
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                      static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return text;
}

// Sunday (1) becomes Qt's 7, and each other day moves down by one, so Monday (2) becomes 1.
std::string WeekdayName(int day, bool full) {
    // Qt counts Monday as 1 and Sunday as 7.
    return platform::ToAnsi(
        QLocale().dayName(day == 1 ? 7 : day - 1, full ? QLocale::LongFormat : QLocale::ShortFormat));
}

// One is added to the parsed date's DayOfWeek to give the numbering from 1 to 7.
int DayOfWeek(const std::string& date) { return ParseDateMDY(date).DayOfWeek() + 1; }

int HourOfDay(std::string_view time) {
    const auto t = CallTimeOfDay(time);
    // CallTimeOfDay gives nothing for a text it cannot read, and that raises error 13 instead of
    // giving a zero hour.
    if (!t) throw RuntimeError(13, "fReport", "Type mismatch");
    return t->hour;
}

std::vector<std::string> HourChartLabels() {
    std::vector<std::string> labels;
    for (int hour = 0; hour < 24; ++hour) {
        if (hour % 2 == 0) {
            labels.emplace_back(" ");
            continue;
        }
        // Only odd hours reach this line: 11 gives "11AM" and 13 gives "1PM".
        const int h12 = hour % 12 == 0 ? 12 : hour % 12;
        labels.push_back(std::to_string(h12) + (hour < 12 ? "AM" : "PM"));
    }
    return labels;
}

}  // namespace SummaryText
