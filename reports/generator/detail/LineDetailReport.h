#pragma once
// "LINE DETAILS REPORT": the calls of one telephone line, or of every line
// in turn, each line a section of its own pages with its totals, in the
// rows of the call listings.
#include "reports/generator/run/ReportContext.h"

#include <cstdint>
#include <string>
#include <vector>

class LineDetailReport {
public:
    explicit LineDetailReport(ReportContext& report) : report_(report) {}

    void Print_Lines();

private:
    // The lines to report, or false (with the warning shown) when none is
    // chosen.
    bool LineRange(std::int16_t& first, std::int16_t& last);
    // One walk over the log: the period's calls of each line of the range,
    // in log order. False when the log could not be read.
    bool Gather(std::int16_t first, std::int16_t last, std::vector<std::vector<std::string>>& calls);
    // One line's calls and their totals, under the title set for the line.
    void Section(const std::vector<std::string>& calls);

    ReportContext& report_;
};
