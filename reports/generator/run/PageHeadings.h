#pragma once
// The top of every report page, after the engine's own headings (date,
// title, page number, subtitle): two rules, the body starting at 1.4
// inches, and the column heads of the report being printed. Also the small
// layout helpers every report shares: its two fonts, right-alignment, the
// top of a chart's value axis and the labels of the hours of the day.
#include "reports/generator/run/ReportContext.h"
#include "reports/printengine/FontSpec.h"

#include <cstdint>
#include <string>

class PageHeadings {
public:
    explicit PageHeadings(ReportContext& report) : report_(report) {}

    // The handler of the engine's OnNewPage; the page number is asked of
    // the engine where it matters.
    void PO_OnNewPage(std::int16_t page);

    // Arial 9 bold, and Times New Roman 9, on the chart canvas picGraph
    // (where texts are measured) and the engine alike.
    void SetHeadingFont();
    void SetBodyFont();
    // Where a text starts so that its right edge stands at x (inches), in
    // the font last set.
    double RightAlignX(double x, const std::string& text) const;

    // The top of a value axis for the chart's largest value: 10, 20, 40 or
    // 50, then the next hundred above.
    static std::int32_t ChartMax(std::int32_t largest);
    // "12:00 - 1:00 AM" for hour 0 ... "11:00 - 12:00 PM" for 23; "" for
    // any other number.
    static std::string HourLabel(std::int16_t hour);

private:
    void SetFont(const FontSpec& font);
    void DetailHeads(TavelPrinter& po);

    ReportContext& report_;
};
