/*
 * Prints one listing row: the call-log line is cut into DetailCells and each cell is written at
 * its DetailColumns position, with Number, Time, Minutes and Ring right-aligned to theirs. Print
 * returns the row's seconds so the caller can sum them for Totals.
 */
#include "reports/generator/detail/DetailRow.h"

#include "reports/generator/detail/DetailCells.h"
#include "reports/generator/run/PageHeadings.h"
#include "reports/printengine/SubLib.h"
#include "reports/printengine/TavelPrinter.h"

namespace DetailRow {

namespace {

// Indexes into DetailColumns. EndTime keeps a numbering in which entry 5 belongs to no cell, so
// Call is entry 6.
enum Column { Line, Name, Number, Date, Time, EndTime, Call, Minutes, Ans, Ring, DTMF };

}  // namespace

std::int32_t Print(ReportContext& report, std::string_view line) {
    TavelPrinter& po = *report.PO;
    const PageHeadings headings(report);
    const auto& at = report.state.DetailColumns;
    const DetailCells cells = DetailCells::Cut(line, report.state.ShowDTMF);
    const auto& c = cells.text;
    po.TextOut(at[Line], c[DetailCells::Line]);
    po.TextOut(at[Name], c[DetailCells::Name]);
    po.TextOut(headings.RightAlignX(at[Number], c[DetailCells::Number]), c[DetailCells::Number]);
    po.TextOut(at[Date], c[DetailCells::Date]);
    po.TextOut(headings.RightAlignX(at[Time], c[DetailCells::Time]), c[DetailCells::Time]);
    po.TextOut(at[Call], c[DetailCells::Call]);
    po.TextOut(headings.RightAlignX(at[Minutes], c[DetailCells::Minutes]), c[DetailCells::Minutes]);
    po.TextOut(at[Ans], c[DetailCells::Ans]);
    po.TextOut(headings.RightAlignX(at[Ring], c[DetailCells::Ring]), c[DetailCells::Ring]);
    po.TextOut(at[DTMF], c[DetailCells::DTMF]);
    po.NewLine();
    // The caller adds these seconds up and passes the sum to Totals.
    return SubLib::DurationToSeconds(c[DetailCells::Minutes]);
}

void Totals(ReportContext& report, std::int64_t calls, std::int64_t seconds) {
    TavelPrinter& po = *report.PO;
    PageHeadings headings(report);
    const auto& at = report.state.DetailColumns;
    po.NewLine();
    po.NewLine();
    headings.SetHeadingFont();
    // The heads right-align to the same Time and Minutes columns as the figures printed under
    // them.
    po.TextOut(headings.RightAlignX(at[Time], "Total Calls"), "Total Calls");
    po.TextOut(headings.RightAlignX(at[Minutes], "Duration"), "Duration");
    headings.SetBodyFont();
    po.NewLine();
    const std::string count = std::to_string(calls);
    const std::string duration = SubLib::SecondsToHMS(seconds);
    po.TextOut(headings.RightAlignX(at[Time], count), count);
    po.TextOut(headings.RightAlignX(at[Minutes], duration), duration);
}

}  // namespace DetailRow
