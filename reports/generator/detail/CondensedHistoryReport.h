#pragma once
// "LOGGED CALLS SUMMARY REPORT": the calls of the period condensed to one
// row per phone number (the caller's name, the number, the number of calls
// and their total time), in the order of the number as logged.
#include "reports/generator/run/ReportContext.h"

#include <cstdint>
#include <string>

class CondensedHistoryReport {
public:
    explicit CondensedHistoryReport(ReportContext& report) : report_(report) {}

    void Print_Detail_Condensed();

private:
    struct Group {
        std::string number;
        std::string name;
        std::int64_t calls = 0;
        std::int64_t seconds = 0;
    };
    // Gathers the period's calls as sortable entries; false when the log
    // holds no line of the period.
    bool Gather(std::string& sorted);
    void Row(const Group& group);

    ReportContext& report_;
};

// The entry of one call-log line: the number field (19 places), the name
// field (40 places) and the duration field (8 places), each padded to its
// width and joined by ",", so the fields stand at fixed places whatever
// they hold and whole entries sort by number, then name.
std::string CondensedEntry(std::string_view line);
