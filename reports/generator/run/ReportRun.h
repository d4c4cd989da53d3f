#pragma once
// One report run, from the press of "&Preview" until the report's preview
// has closed: the checks of the call log and the period, a fresh print
// engine set up for the report, the checks and saved choices of the tab,
// the title, and the report procedure of the tab. Also the window's answer
// to a printer error while a report prints.
#include "common/ParseDateMDY.h"
#include "reports/generator/report/ReportWindowParts.h"
#include "reports/generator/run/PageHeadings.h"
#include "reports/generator/run/ReportContext.h"
#include "reports/generator/walker/LogWalker.h"

#include <cstdint>
#include <functional>
#include <memory>

class ReportRun {
public:
    // A run of the window's reports from its options; each run's engine
    // goes into PO.
    ReportRun(const ReportWindowParts& window, OptionsPanel& options, std::unique_ptr<TavelPrinter>& PO);

    // The Preview button's click; the caller-history mode presses it too.
    void cmdPrintQuery_Click();
    // The engine's printer-error event: the user retries or cancels.
    void PO_OnPrinterError(bool& resumePrinting);

    // The report procedures of the tabs. Each records its pages on the
    // run's engine (Context.PO), ends the document and previews it.
    void Print_Detail(std::int16_t kind);
    // The other tabs' reports; tests may put others in their place to see
    // the dispatch.
    std::function<void()> Process_DailySummary;
    std::function<void()> Process_LineUsage;
    std::function<void()> Print_BusyReport;
    std::function<void()> Process_BusySummary;
    std::function<void()> Print_Detail_Condensed;
    std::function<void()> Print_Lines;
    // Empties the statistics reports' count tables after every report.
    std::function<void()> ClearCountTables;

    // What the reports of the run work with: the period, the engine, the
    // count tables.
    ReportContext Context;
    // The one log walker of the window; its place survives between reports.
    LogWalker Walker;
    PageHeadings Headings;

private:
    bool CheckCallLog();
    bool CheckStartDate();
    // The run's new engine begins its document and takes the run's settings.
    void SetUpEngine(const std::string& periodText);
    // The tab's checks, title and report; false when a check ended the run.
    bool Dispatch();
    bool CheckAbandonedFilters();
    bool CheckSearchText(const char* missing);

    // The window the run shows again once its report is done.
    QWidget& window_;
};

// "Jan 05, 2024": the abbreviated month name of the user's locale, the
// day in two digits and the year.
std::string PeriodDateText(const CalendarDate& date);
