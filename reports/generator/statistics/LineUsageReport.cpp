/*
 * Counts the call log's inbound and outbound calls per line, per weekday and in seconds. It then
 * prints a totals table, a weekday table and an optional chart of calls per line.
 * Process_LineUsage sizes LineMatrix to the active lines and LineDayMatrix to one row more, opens
 * the log, and passes each taken line's number, direction, date and duration to Build_LineMatrix.
 * Print_LineUsage then runs each table, the chart, EndDoc, the preview and DestroyReport as trap
 * steps, and Process_LineUsage releases the tables afterwards.
 */
#include "reports/generator/statistics/LineUsageReport.h"

#include "reports/generator/StartArgument.h"
#include "reports/generator/chart/ChartFile.h"
#include "reports/generator/chart/ReportChart.h"
#include "reports/generator/options/OptionsPanel.h"
#include "reports/generator/report/ReportErrorBoxes.h"
#include "reports/generator/run/PageHeadings.h"
#include "reports/generator/statistics/SummaryText.h"
#include "reports/generator/walker/LogColumns.h"
#include "reports/generator/walker/LogWalker.h"
#include "reports/generator/walker/PeriodRule.h"
#include "reports/generator/walker/TakenLines.h"
#include "reports/printengine/ErrorTrap.h"
#include "reports/printengine/SubLib.h"
#include "reports/printengine/TavelPrinter.h"

#include <functional>
#include <memory>
#include <optional>

namespace {

constexpr double kLineLabelX = 1.5;
constexpr double kInboundX = 3.125;
constexpr double kOutboundX = 4.375;
constexpr double kCallsX = 5.5;
constexpr double kTimeX = 6.5;

// Right edge of a weekday column: day 1 at 2.7, day 7 at 6.9.
double DayX(int day) { return 2.0 + 0.7 * day; }

}  // namespace

void LineUsageReport::Process_LineUsage() {
    CountTables& tables = report_.Tables;
    std::unique_ptr<LogFileReader> log;
    ErrorTrap trap([](const RuntimeError& error, int step) {
        return ReportErrorBoxes::ShortBox(error, "Process_LineUsage", step);
    });
    lines_ = report_.state.ActiveLines;
    const bool ready = trap.Run({
        [&] {
            // With no active lines, RuntimeError 9 is raised inside the trap, so the report ends
            // with its box before any table is made.
            if (lines_ < 1) throw RuntimeError(9, "fReport", "Subscript out of range");
            // LineMatrix columns: 1 inbound, 2 outbound, 3 all calls, 4 seconds. LineDayMatrix
            // rows 1..lines_ hold calls per weekday, with column 8 for all days; row lines_+1
            // holds each weekday's seconds.
            tables.LineMatrix = CountTable(1, lines_, 4);
            tables.LineDayMatrix = CountTable(1, lines_ + 1, 8);
        },
        [&] { log = std::make_unique<LogFileReader>(report_.state.CallLogPath); },
    });
    if (!ready || !log) {
        RestoreNormalPointer();
        return;
    }
    // Once a line has passed the direction choice, lines that cannot be
    // read are left out quietly.
    bool counting = false;
    PeriodRule period(report_.FromDate, report_.ToDate);
    const bool walked = TakenLines::Walk(
        *log, period, report_.state.CallType,
        [&](std::string_view line) {
            // Set before the line is parsed, so from the first taken line on every failure is
            // ignored.
            counting = true;
            const std::optional<int> number = LogColumns::LineNumber(line);
            // The tables only have rows up to lines_, so a line with no number or a higher one is
            // skipped.
            if (!number || *number > lines_) return;
            using LogColumns::Mid;
            using LogColumns::Trim;
            Build_LineMatrix(static_cast<std::int16_t>(*number), std::string(Trim(Mid(line, 84, 3))), std::string(Trim(Mid(line, 1, 10))),
                             std::string(Trim(Mid(line, 88, 7))));
        },
        [&](const RuntimeError& error, std::string_view) {
            // Before any line was taken, a failure gets a box as step 3.
            if (counting) return platform::Answer::Ignore;
            return ReportErrorBoxes::ShortBox(error, "Process_LineUsage", 3);
        });
    log.reset();
    if (!walked) {
        RestoreNormalPointer();
        return;
    }
    Print_LineUsage();
    // Releasing the tables and clearing HourMatrix happens only after a report that printed.
    tables.LineMatrix.Release();
    tables.LineDayMatrix.Release();
    tables.CallMatrix.Release();
    tables.HourMatrix.Clear();
}

void LineUsageReport::Build_LineMatrix(std::int16_t line, const std::string& direction,
                                       const std::string& date, const std::string& duration) {
    CountTables& t = report_.Tables;
    // The duration is converted before the trap, so a failing conversion throws out of this call
    // to the walk's handler instead of the trap's box.
    const std::int64_t seconds = SubLib::DurationToSeconds(duration);
    const int code = direction == "In" ? 1 : direction == "Out" ? 2 : 0;
    // Unlike the daily summary, a call whose direction is neither In nor Out is not counted at
    // all.
    if (code == 0) return;
    int day = 0;
    ErrorTrap trap([&](const RuntimeError& error, int step) {
        return ReportErrorBoxes::ShortBox(error, "Build_LineMatrix", step,
                                          "\r\nProcessing: " + date + " Line " + std::to_string(line) + "  " +
                                              direction);
    });
    trap.Run({
        [&] { day = SummaryText::DayOfWeek(date); },
        [&] { t.LineMatrix.at(line, code) += 1; },
        [&] { t.LineMatrix.at(line, 3) += 1; },
        [&] { t.LineMatrix.at(line, 4) += seconds; },
        [&] { t.LineDayMatrix.at(line, day) += 1; },
        [&] { t.LineDayMatrix.at(line, 8) += 1; },
        [&] { t.LineDayMatrix.at(lines_ + 1, day) += seconds; },
    });
}

void LineUsageReport::TotalsTable(std::int64_t& largest) {
    TavelPrinter& po = *report_.PO;
    PageHeadings h(report_);
    const CountTable& m = report_.Tables.LineMatrix;
    const auto right = [&](double x, const std::string& text) { po.TextOut(h.RightAlignX(x, text), text); };
    std::int64_t sums[5] = {};
    for (int line = 1; line <= lines_; ++line)
        for (int column = 1; column <= 4; ++column) sums[column] += m.at(line, column);
    const auto row = [&](const std::string& label, const std::int64_t* counts) {
        h.SetHeadingFont();
        po.TextOut(kLineLabelX, label);
        h.SetBodyFont();
        right(kInboundX, std::to_string(counts[0]));
        right(kOutboundX, std::to_string(counts[1]));
        right(kCallsX, std::to_string(counts[2]));
        right(kTimeX, SummaryText::Duration(counts[3]));
    };

    // With fewer than 16 lines, the table gets a blank line above and four below; larger tables
    // get three below.
    if (lines_ < 16) po.NewLine();
    h.SetHeadingFont();
    po.TextOut(-1, "Line Usage Totals");
    po.Y += 0.03;
    po.NewLine();
    right(kInboundX, "Inbound");
    right(kOutboundX, "Outbound");
    right(kCallsX, "Total Calls");
    right(kTimeX, "Total Time");
    h.SetBodyFont();
    po.Y += 0.03;
    for (int line = 1; line <= lines_; ++line) {
        po.NewLine();
        const std::int64_t counts[4] = {m.at(line, 1), m.at(line, 2), m.at(line, 3), m.at(line, 4)};
        // largest tracks the most calls on any one line. Each counted call adds 1 to both
        // LineMatrix (line, 3) and LineDayMatrix (line, 8), so largest matches the tallest bar of
        // the line chart.
        if (counts[2] > largest) largest = counts[2];
        row("Line " + std::to_string(line), counts);
    }
    // Spacing 1.4 opens a wider gap above the Total Calls row. sums + 1 hands the row sums[1..4]
    // in the order it prints them.
    po.SetSpacing(1.4);
    po.NewLine();
    row("Total Calls", sums + 1);
    po.SetSpacing(1);
    for (int i = 0; i < (lines_ < 16 ? 4 : 3); ++i) po.NewLine();
}

void LineUsageReport::WeekdayTable() {
    TavelPrinter& po = *report_.PO;
    PageHeadings h(report_);
    const CountTable& d = report_.Tables.LineDayMatrix;
    const auto right = [&](double x, const std::string& text) { po.TextOut(h.RightAlignX(x, text), text); };
    const auto row = [&](const std::string& label, const std::function<std::string(int day)>& cell) {
        h.SetHeadingFont();
        po.TextOut(kLineLabelX, label);
        h.SetBodyFont();
        for (int day = 1; day <= 7; ++day) right(DayX(day), cell(day));
    };
    h.SetHeadingFont();
    po.TextOut(-1, "Day of the Week Line Usage Summary");
    po.Y += 0.03;
    po.NewLine();
    for (int day = 1; day <= 7; ++day) right(DayX(day), SummaryText::WeekdayName(day, false));
    po.Y += 0.03;
    for (int line = 1; line <= lines_; ++line) {
        po.NewLine();
        row("Line " + std::to_string(line), [&](int day) { return std::to_string(d.at(line, day)); });
    }
    po.SetSpacing(1.4);
    po.NewLine();
    row("Total Calls", [&](int day) {
        std::int64_t sum = 0;
        for (int line = 1; line <= lines_; ++line) sum += d.at(line, day);
        return std::to_string(sum);
    });
    // Row lines_+1 holds seconds, so this row prints each weekday's total time.
    po.SetSpacing(1.2);
    po.NewLine();
    row("Total Time", [&](int day) { return SummaryText::Duration(d.at(lines_ + 1, day)); });
    po.SetSpacing(1);
}

std::string LineUsageReport::Chart(std::int64_t largest) {
    TavelPrinter& po = *report_.PO;
    // With fewer than 17 lines, the chart follows three blank lines; otherwise it starts a new
    // page only when Y is past 8.5.
    if (lines_ < 17) {
        for (int i = 0; i < 3; ++i) po.NewLine();
    } else if (po.Y > 8.5) {
        po.NewPage();
    }
    std::vector<std::string> labels;
    std::vector<std::int64_t> values;
    for (int line = 1; line <= lines_; ++line) {
        labels.push_back("L" + std::to_string(line));
        // Each bar is the line's all-days count from column 8.
        values.push_back(report_.Tables.LineDayMatrix.at(line, 8));
    }
    return ReportChart::Place(report_, labels, values, largest, 1.5, true);
}

void LineUsageReport::Print_LineUsage() {
    TavelPrinter& po = *report_.PO;
    const bool chart = OptionsPanel::Value(report_.Options.chkChart) != 0;
    std::int64_t largest = 0;
    std::string chartFile;
    ErrorTrap trap([](const RuntimeError& error, int step) {
        return ReportErrorBoxes::ShortBox(error, "Print_LineUsage", step);
    });
    const bool done = trap.Run({
        [&] { TotalsTable(largest); },
        [&] { WeekdayTable(); },
        [&] {
            // largest comes from TotalsTable even when no chart is drawn.
            if (chart) chartFile = Chart(largest);
        },
        [&] { po.EndDoc(); },
        [&] { po.PreviewReport(); },
        [&] { po.DestroyReport(); },
    });
    if (!done) RestoreNormalPointer();
    ChartFile::Delete(chartFile);
}
