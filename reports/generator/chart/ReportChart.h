#pragma once
// The bar chart a summary report places under its tables: one red bar per
// value over a value axis up to the report's chart maximum, drawn into the
// report window's picture box, saved as the chart file and placed in the
// document at x and the current line, 5.5 in wide and 2.1 in high.
#include "reports/generator/run/ReportContext.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ReportChart {

// clearFirst empties the picture box before the chart is drawn and after
// it has been saved. Returns the chart file, to be deleted once the preview
// has closed. Without a data folder there is nowhere to keep the picture:
// RuntimeError 76.
std::string Place(ReportContext& report, const std::vector<std::string>& labels,
                  const std::vector<std::int64_t>& values, std::int64_t largest, double x,
                  bool clearFirst);

}  // namespace ReportChart
