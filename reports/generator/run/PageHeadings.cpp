/*
 * Draws the top of each report page and provides layout helpers shared by the reports. The engine
 * calls PO_OnNewPage for each new page. It draws two rules at the current Y, moves Y to 1.4 inches
 * and writes the column heads of the current tab, leaving the body font set where heads were
 * written. Fonts are set on the chart canvas and the engine together, so widths measured on the
 * canvas match the printed text.
 */
#include "reports/generator/run/PageHeadings.h"

#include "reports/generator/options/OptionsPanel.h"
#include "reports/generator/statistics/SummaryText.h"
#include "reports/printengine/TavelPrinter.h"

namespace {

// The indexes into state.DetailColumns, from Line = 0 to DTMF = 10.
enum Column { Line, Name, Number, Date, Time, EndTime, Call, Minutes, Ans, Ring, DTMF };

// TextWidth is divided by 1440 to give inches, the engine's scale.
constexpr double kTwipsPerInch = 1440;

}  // namespace

void PageHeadings::SetFont(const FontSpec& font) {
    // Setting both keeps RightAlignX's measurement in step with the printed font.
    report_.Options.picGraph.SetFont(font);
    report_.PO->SetFont(font.name, static_cast<std::int16_t>(font.size), font.Attributes());
}

void PageHeadings::SetHeadingFont() { SetFont({"Arial", 9, true}); }

void PageHeadings::SetBodyFont() { SetFont({"Times New Roman", 9}); }

double PageHeadings::RightAlignX(double x, const std::string& text) const {
    // A text 720 twips wide, aligned at x = 3.0, starts at 2.5 inches.
    return x - report_.Options.picGraph.TextWidth(text) / kTwipsPerInch;
}

// 35 gives 40 and 50 gives 50. Above 50 it is the next hundred strictly above: 51 gives 100, 250
// gives 300 and 300 gives 400.
std::int32_t PageHeadings::ChartMax(std::int32_t largest) {
    if (largest <= 10) return 10;
    if (largest <= 20) return 20;
    if (largest <= 40) return 40;
    if (largest <= 50) return 50;
    return (largest / 100 + 1) * 100;
}

// Hour 14 takes the 13–22 branch and gives "2:00 - 3:00 PM".
std::string PageHeadings::HourLabel(std::int16_t hour) {
    if (hour == 0) return "12:00 - 1:00 AM";
    if (hour == 11) return "11:00 - 12:00 AM";
    if (hour == 23) return "11:00 - 12:00 PM";
    if (hour >= 1 && hour <= 10)
        return std::to_string(hour) + ":00 - " + std::to_string(hour + 1) + ":00 AM";
    if (hour == 12) return "12:00 - 1:00 PM";
    if (hour >= 13 && hour <= 22)
        return std::to_string(hour - 12) + ":00 - " + std::to_string(hour - 11) + ":00 PM";
    return "";
}

// Number, Time, Minutes and Ring end at their column positions; the other heads start there. DTMF
// appears only when ShowDTMF is set.
void PageHeadings::DetailHeads(TavelPrinter& po) {
    const auto& at = report_.state.DetailColumns;
    po.TextOut(at[Line], "Line");
    po.TextOut(at[Name], "Name");
    po.TextOut(RightAlignX(at[Number], "Number"), "Number");
    po.TextOut(at[Date], "Date");
    po.TextOut(RightAlignX(at[Time], "Time"), "Time");
    po.TextOut(at[Call], "Call");
    po.TextOut(RightAlignX(at[Minutes], "Minutes"), "Minutes");
    po.TextOut(at[Ans], "Ans");
    po.TextOut(RightAlignX(at[Ring], "Ring"), "Ring");
    if (report_.state.ShowDTMF) po.TextOut(at[DTMF], "DTMF");
}

void PageHeadings::PO_OnNewPage(std::int16_t) {
    TavelPrinter& po = *report_.PO;
    const ReportState& state = report_.state;
    const auto& at = state.DetailColumns;
    const int chart = OptionsPanel::Value(report_.Options.chkChart);
    SetHeadingFont();
    // The rules run from 0 to 9 inches, 0.03 and 0.05 inch below the Y the engine left.
    const double y = po.Y;
    po.LineOut(0, y + 0.03, 9, y + 0.03);
    po.LineOut(0, y + 0.05, 9, y + 0.05);
    // Set to 1.4 wherever the engine's own headings ended.
    po.Y = 1.4;
    // Switches to the body font and adds a small gap and a line, so the first row falls below the
    // heads.
    const auto bodyAfterHeads = [&] {
        SetBodyFont();
        po.Y += 0.03;
        po.NewLine();
    };
    switch (state.CurrentTab) {
        case 2:
            // The first page gets no day heads. On later pages, day d's name ends at 2.0 + 0.7·d
            // inches: 2.7 for day 1, 6.9 for day 7.
            if (po.Page <= 1) return;
            SetHeadingFont();
            po.TextOut(-1, "Day of the Week Summary");
            po.NewLine();
            SetBodyFont();
            for (int day = 1; day <= 7; ++day) {
                const std::string name = SummaryText::WeekdayName(day, false);
                po.TextOut(RightAlignX(2.0 + 0.7 * day, name), name);
            }
            po.Y += 0.03;
            po.NewLine();
            return;
        case 3:
            // Only the detailed busy report has column heads.
            if (state.BusyReportKind != "Detailed") return;
            SetHeadingFont();
            po.TextOut(at[Date], "Date");
            po.TextOut(RightAlignX(at[Time], "Start Time"), "Start Time");
            po.TextOut(RightAlignX(at[EndTime], "End Time"), "End Time");
            po.TextOut(RightAlignX(at[Minutes], "Duration"), "Duration");
            po.TextOut(RightAlignX(at[Line], "Lines"), "Lines");
            bodyAfterHeads();
            return;
        case 4:
        case 5:
        case 6:
        case 7:
        case 8:
            SetHeadingFont();
            // Tab 7 with its box checked prints the condensed report, with four heads of its own.
            if (state.CurrentTab == 7 && chart == 1) {
                po.TextOut(at[Name], "Name");
                po.TextOut(RightAlignX(at[Number], "Number"), "Number");
                po.TextOut(at[Call], "Calls");
                po.TextOut(RightAlignX(at[Minutes], "Duration"), "Duration");
            } else {
                DetailHeads(po);
            }
            bodyAfterHeads();
            return;
        // Tab 1 and any other number: three blank lines when the chart is off, and the heading
        // font is left set.
        default:
            if (chart == 0)
                for (int i = 0; i < 3; ++i) po.NewLine();
            SetHeadingFont();
            return;
    }
}
