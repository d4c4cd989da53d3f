/*
 * Counts the call log's taken lines into the shared day-of-week and hour tables, then prints both
 * with an optional chart. Process_DailySummary sizes CallMatrix, clears HourMatrix and opens the
 * log under one trap. It walks the lines the period and call type let through and hands each
 * line's date, time and direction to Build_CallMatrix. It closes the log before Print_DailySummary
 * lays out the two tables, the chart, the end of the document and the preview. Last, it releases
 * CallMatrix and clears HourMatrix.
 */
#include "reports/generator/statistics/DailySummaryReport.h"

#include "reports/generator/chart/ChartFile.h"
#include "reports/generator/chart/ReportChart.h"
#include "reports/generator/options/OptionsPanel.h"
#include "reports/generator/report/ReportErrorBoxes.h"
#include "reports/generator/run/PageHeadings.h"
#include "reports/generator/statistics/HourTable.h"
#include "reports/generator/statistics/SummaryText.h"
#include "reports/generator/walker/LogColumns.h"
#include "reports/generator/walker/LogWalker.h"
#include "reports/generator/walker/PeriodRule.h"
#include "reports/generator/walker/TakenLines.h"
#include "reports/printengine/ErrorTrap.h"
#include "reports/printengine/TavelPrinter.h"

#include <memory>

namespace {

constexpr double kLabelX = 2.0;
constexpr double kInboundX = 3.125;
constexpr double kOutboundX = 4.375;
constexpr double kTotalX = 5.5;

bool ChartTicked(ReportContext& report) { return OptionsPanel::Value(report.Options.chkChart) != 0; }

}  // namespace

void DailySummaryReport::Process_DailySummary() {
    CountTables& tables = report_.Tables;
    std::unique_ptr<LogFileReader> log;
    ErrorTrap trap([](const RuntimeError& error, int step) {
        return ReportErrorBoxes::ShortBox(error, "Process_DailySummary", step, "\r\n\r\n");
    });
    // CallMatrix columns: 1 inbound, 2 outbound, 3 every call.
    const bool ready = trap.Run({
        [&] { tables.CallMatrix = CountTable(1, 7, 3); },
        [&] { tables.HourMatrix.Clear(); },
        [&] { log = std::make_unique<LogFileReader>(report_.state.CallLogPath); },
    });
    // log stays null if the open step did not run, so both conditions are checked.
    if (!ready || !log) {
        RestoreNormalPointer();
        return;
    }
    PeriodRule period(report_.FromDate, report_.ToDate);
    const bool walked = TakenLines::Walk(
        *log, period, report_.state.CallType,
        [&](std::string_view line) {
            using LogColumns::Mid;
            using LogColumns::Trim;
            // Fixed columns of the log line give the date, time and direction, each trimmed.
            Build_CallMatrix(std::string(Trim(Mid(line, 1, 10))), std::string(Trim(Mid(line, 12, 7))),
                             std::string(Trim(Mid(line, 84, 3))));
        },
        [](const RuntimeError& error, std::string_view line) {
            return ReportErrorBoxes::ShortBox(error, "Process_DailySummary", 3,
                                              "\r\n\r\n" + ReportErrorBoxes::Quoted(line));
        });
    // The log is closed before printing, and also after an aborted walk.
    log.reset();
    if (!walked) {
        RestoreNormalPointer();
        return;
    }
    Print_DailySummary();
    // The tables are emptied only after a report that printed; the abort paths above return first.
    tables.CallMatrix.Release();
    tables.HourMatrix.Clear();
}

void DailySummaryReport::Build_CallMatrix(const std::string& date, const std::string& time,
                                          const std::string& direction) {
    CountTables& t = report_.Tables;
    int day = 0;
    int hour = 0;
    ErrorTrap trap([&](const RuntimeError& error, int step) {
        return ReportErrorBoxes::ShortBox(error, "Build_CallMatrix", step,
                                          "\r\nProcessing: " + date + " " + time + " " + direction);
    });
    const int code = direction == "In" ? 1 : direction == "Out" ? 2 : 0;
    trap.Run({
        [&] {
            // lastDay_ is zeroed before the lookup, so a failing DayOfWeek leaves no day from the
            // previous date behind. lastDate_ is set only after the lookup succeeds, so the next
            // line with that date tries again.
            if (date != lastDate_) {
                lastDay_ = 0;
                lastDay_ = SummaryText::DayOfWeek(date);
                lastDate_ = date;
            }
            day = lastDay_;
        },
        [&] { t.CallMatrix.at(day, 3) += 1; },
        [&] {
            // Example: an "Out" call adds 1 to (day, 2) and (day, 3) of CallMatrix and to (hour,
            // day) and (hour, 8) of HourMatrix. Any other direction adds only to (day, 3) and
            // never reads its time.
            if (code == 0) return;
            hour = SummaryText::HourOfDay(time);
            t.CallMatrix.at(day, code) += 1;
            t.HourMatrix.at(hour, day) += 1;
            t.HourMatrix.at(hour, 8) += 1;
        },
    });
}

void DailySummaryReport::DayOfWeekTable() {
    TavelPrinter& po = *report_.PO;
    PageHeadings h(report_);
    const CountTable& calls = report_.Tables.CallMatrix;
    const auto right = [&](double x, const std::string& text) { po.TextOut(h.RightAlignX(x, text), text); };
    // sums[1..3] follow the three columns; sums[0] stays unused.
    std::int64_t sums[4] = {};
    for (int day = 1; day <= 7; ++day)
        for (int column = 1; column <= 3; ++column) sums[column] += calls.at(day, column);

    po.TextOut(-1, "Day Of Week Summary");
    po.Y += 0.03;
    h.SetHeadingFont();
    po.NewLine();
    right(kInboundX, "Inbound");
    right(kOutboundX, "Outbound");
    right(kTotalX, "Total");
    po.Y += 0.03;
    h.SetBodyFont();
    for (int day = 1; day <= 7; ++day) {
        po.NewLine();
        right(kLabelX, SummaryText::WeekdayName(day, true));
        right(kInboundX, SummaryText::Count(calls.at(day, 1)));
        right(kOutboundX, SummaryText::Count(calls.at(day, 2)));
        right(kTotalX, SummaryText::Count(calls.at(day, 3)));
    }
    po.NewLine();
    h.SetHeadingFont();
    right(kLabelX, "Totals");
    right(kInboundX, SummaryText::Count(sums[1]));
    right(kOutboundX, SummaryText::Count(sums[2]));
    right(kTotalX, SummaryText::Count(sums[3]));
}

void DailySummaryReport::Print_DailySummary() {
    TavelPrinter& po = *report_.PO;
    const bool chart = ChartTicked(report_);
    const CountTable& hours = report_.Tables.HourMatrix;
    std::int64_t largest = 0;
    std::string chartFile;
    ErrorTrap trap([](const RuntimeError& error, int step) {
        return ReportErrorBoxes::ShortBox(error, "Print_DailySummary", step);
    });
    const bool done = trap.Run({
        [&] { DayOfWeekTable(); },
        [&] {
            // Three blank lines come before the hour table when the chart follows, six without it.
            for (int i = 0; i < (chart ? 3 : 6); ++i) po.NewLine();
        },
        [&] { largest = HourTable::Print(report_, hours, "Time Of Day Summary", false); },
        [&] {
            if (chart)
                chartFile = ReportChart::Place(report_, SummaryText::HourChartLabels(), HourTable::AllDays(hours),
                                               largest, 1.25, true);
        },
        [&] { po.EndDoc(); },
        [&] { po.PreviewReport(); },
        [&] { po.DestroyReport(); },
    });
    if (!done) RestoreNormalPointer();
    // The chart file is deleted whether or not every step finished.
    ChartFile::Delete(chartFile);
}
