#pragma once
// "DAILY CALL ANALYSIS REPORT": the calls of the period counted by day of
// the week and direction, and by hour of the day and day of the week, in
// two tables, with a bar chart of the calls per hour when "Include Graph"
// is ticked.
#include "reports/generator/run/ReportContext.h"

#include <cstdint>
#include <string>
#include <string_view>

class DailySummaryReport {
public:
    explicit DailySummaryReport(ReportContext& report) : report_(report) {}

    // Walks the call log, counts every taken line, prints the report.
    void Process_DailySummary();
    // Counts one call: its date "mm/dd/yyyy", time "Hh:Nnam/pm" and
    // direction. A direction other than "In" or "Out" counts in its day's
    // total only.
    void Build_CallMatrix(const std::string& date, const std::string& time, const std::string& direction);
    void Print_DailySummary();

private:
    void DayOfWeekTable();

    ReportContext& report_;
    // Hundreds of calls share a date: its day is found once.
    std::string lastDate_;
    int lastDay_ = 0;
};
