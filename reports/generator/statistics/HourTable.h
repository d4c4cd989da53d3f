#pragma once
// The time-of-day table of the daily and the busy-lines summaries: a
// centred title, the short day names and "Total" over their columns, then
// one row per hour of the day with its label, the counts of the seven days
// and of all days, and (for the busy periods) the time they lasted.
#include "reports/generator/run/ReportContext.h"

#include <cstdint>
#include <string>
#include <vector>

namespace HourTable {

// Prints the table of hours (columns 1-7 the days, 8 all days, 9 seconds
// when withTime); returns the largest count of columns 1 to 8.
std::int64_t Print(ReportContext& report, const CountTable& hours, const std::string& title, bool withTime);
// The all-days counts of the 24 hours, the bars of the hour chart.
std::vector<std::int64_t> AllDays(const CountTable& hours);

}  // namespace HourTable
