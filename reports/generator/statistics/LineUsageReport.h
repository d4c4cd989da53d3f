#pragma once
// "LINE USAGE SUMMARY REPORT": the calls of the period per telephone line,
// inbound, outbound and all with their talk time, and per line and day of
// the week, with a bar chart of the calls per line when "Include Graph" is
// ticked.
#include "reports/generator/run/ReportContext.h"

#include <cstdint>
#include <string>

class LineUsageReport {
public:
    explicit LineUsageReport(ReportContext& report) : report_(report) {}

    void Process_LineUsage();
    // Counts one call of a line; a direction other than "In" or "Out"
    // counts nowhere.
    void Build_LineMatrix(std::int16_t line, const std::string& direction, const std::string& date,
                          const std::string& duration);
    void Print_LineUsage();

private:
    void TotalsTable(std::int64_t& largest);
    void WeekdayTable();
    std::string Chart(std::int64_t largest);

    ReportContext& report_;
    int lines_ = 0;
};
