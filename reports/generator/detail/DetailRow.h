#pragma once
// The row and the totals every call listing prints: the ten cells of a
// call-log line at the window's column positions, and "Total Calls" with
// "Duration" under the Time and Minutes columns.
#include "reports/generator/run/ReportContext.h"

#include <cstdint>
#include <string_view>

namespace DetailRow {

// Prints the row of one call-log line and moves to the next line; returns
// the call's seconds (its Minutes cell).
std::int32_t Print(ReportContext& report, std::string_view line);
// Two blank lines, the heads in the heading font, then the count and the
// total time ("hh:mm:ss") in the body font.
void Totals(ReportContext& report, std::int64_t calls, std::int64_t seconds);

}  // namespace DetailRow
