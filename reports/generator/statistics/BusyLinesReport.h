#pragma once
// "ALL LINES BUSY REPORT" from "BusyLines.log": the listing of every period
// in which all lines were busy at once, with their number and total time,
// or the summary of those periods by day of the week and hour of the day
// with a bar chart of the periods per hour.
#include "reports/generator/run/ReportContext.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class BusyLinesReport {
public:
    explicit BusyLinesReport(ReportContext& report) : report_(report) {}

    // The listing ("Detailed").
    void Print_BusyReport();
    // The summary ("Summary"): counts the periods, then prints them.
    void Process_BusySummary();
    // Counts one period under the date it ended and the hour it began.
    void Build_BusyMatrix(const std::string& date, const std::string& startTime, std::int64_t seconds);
    void Print_BusySummary();

private:
    // Walks the busy log over the period, handing each record's fields on;
    // false when the user aborted.
    bool WalkRecords(const char* procedure,
                     const std::function<void(const std::vector<std::string>& fields)>& take);
    void ListingTotals(std::int64_t periods, std::int64_t seconds);
    void DayOfWeekTable();

    ReportContext& report_;
};

// The seconds of a busy period: the record's fourth field, 86400 added
// when it is negative (a period that ended after midnight). A field that is
// no number raises RuntimeError 13.
std::int64_t BusySeconds(const std::string& field);
