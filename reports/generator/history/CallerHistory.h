#pragma once
// The caller-history mode: started with one phone number or several joined
// by ";", the report program prints the By Tel Number report of those
// numbers over the whole log, from its first day to today, shows its
// preview and closes when the preview is closed.
#include "reports/generator/options/OptionsPanel.h"
#include "reports/generator/report/ReportWindowParts.h"
#include "reports/generator/run/ReportRun.h"

#include <cstdint>
#include <string>

namespace CallerHistory {

// Runs the history of the numbers on the window's By Tel Number tab and
// unloads the window. Abort in its error box leaves the window open
// without a report. Always 0.
std::int16_t GetHistory(const ReportWindowParts& window, OptionsPanel& options, ReportRun& run,
                        const std::string& numbers);

}  // namespace CallerHistory
