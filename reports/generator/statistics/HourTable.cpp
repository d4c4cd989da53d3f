/*
 * Prints the 24-row hour table of a CountTable whose rows are hours 0-23, and lists its all-days
 * column for the hour chart. ColumnX(c) is 2.0 + 0.6c, so day 1's right edge is at 2.6, the
 * all-days Total at 6.8 and the busy Time column at 7.4, all to the right of the hour labels at
 * 2.0.
 */
#include "reports/generator/statistics/HourTable.h"

#include "reports/generator/run/PageHeadings.h"
#include "reports/generator/statistics/CountTable.h"
#include "reports/generator/statistics/SummaryText.h"
#include "reports/printengine/TavelPrinter.h"

namespace HourTable {

namespace {

constexpr double kLabelX = 2.0;
constexpr double kColumnStep = 0.6;

double ColumnX(int column) { return kLabelX + kColumnStep * column; }

}  // namespace

std::int64_t Print(ReportContext& report, const CountTable& hours, const std::string& title, bool withTime) {
    TavelPrinter& po = *report.PO;
    PageHeadings h(report);
    const auto right = [&](double x, const std::string& text) { po.TextOut(h.RightAlignX(x, text), text); };
    h.SetHeadingFont();
    po.TextOut(-1, title);
    po.Y += 0.03;
    po.NewLine();
    for (int day = 1; day <= 7; ++day) right(ColumnX(day), SummaryText::WeekdayName(day, false));
    right(ColumnX(8), "Total");
    if (withTime) right(ColumnX(9), "Time");
    h.SetBodyFont();
    // The busy table starts straight under its heads.
    if (!withTime) po.Y += 0.03;
    po.NewLine();
    std::int64_t largest = 0;
    for (int hour = 0; hour < 24; ++hour) {
        right(kLabelX, PageHeadings::HourLabel(static_cast<std::int16_t>(hour)));
        for (int column = 1; column <= 8; ++column) {
            const std::int64_t count = hours.at(hour, column);
            // Only columns 1-8 feed the largest count; the seconds in column 9 do not.
            if (count > largest) largest = count;
            right(ColumnX(column), SummaryText::Count(count));
        }
        if (withTime) right(ColumnX(9), SummaryText::Duration(hours.at(hour, 9)));
        po.NewLine();
    }
    po.NewLine();
    return largest;
}

std::vector<std::int64_t> AllDays(const CountTable& hours) {
    std::vector<std::int64_t> values;
    for (int hour = 0; hour < 24; ++hour) values.push_back(hours.at(hour, 8));
    return values;
}

}  // namespace HourTable
