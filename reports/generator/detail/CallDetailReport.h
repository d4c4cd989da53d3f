#pragma once
// The four call detail reports: every call of the period, the abandoned
// calls, the calls of a caller by name and the calls of one or more
// numbers. One printed row per call-log line that passes, then the totals;
// the document is ended and previewed.
#include "reports/generator/run/ReportContext.h"
#include "reports/generator/detail/DetailFilter.h"

class CallDetailReport {
public:
    explicit CallDetailReport(ReportContext& report) : report_(report) {}

    void Print_Detail(DetailKind kind);

private:
    void TakeOptions(DetailKind kind);
    void SetColumns();
    void Row(std::string_view line);
    void Footer(DetailKind kind, std::int64_t inScope);

    ReportContext& report_;
    AbandonedTests abandoned_;
    std::int64_t listed_ = 0;
    std::int64_t totalSeconds_ = 0;
};
