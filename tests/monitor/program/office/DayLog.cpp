/*
 * Stamps each event with the time since the log's clock started and the local wall time, and joins
 * the stamped lines into one text, each ended by a newline.
 */
#include "tests/monitor/program/office/DayLog.h"

#include <QDateTime>

#include <cstdio>
#include <ctime>

namespace officeday {

long long WallMs() { return QDateTime::currentMSecsSinceEpoch(); }

void DayLog::Add(const std::string& text) {
    const long long ms = clock_.elapsed();
    // The local clock too: where midnight and the minutes fall.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char head[48];
    // Elapsed milliseconds split into seconds and thousandths: 12345 ms prints as "  12.345".
    std::snprintf(head, sizeof head, "%4lld.%03lld %02d:%02d:%02d  ", ms / 1000, ms % 1000, local.tm_hour, local.tm_min,
                  local.tm_sec);
    lines_.push_back(head + text);
}

std::string DayLog::Text() const {
    std::string text;
    for (const std::string& line : lines_) text += line + "\n";
    return text;
}

}  // namespace officeday
