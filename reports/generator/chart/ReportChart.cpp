/*
 * Turns a summary report's values into one bar chart. Place refuses to run without a data folder,
 * sets the box's font, and clamps the values into bar range. It then draws them with a BarChart
 * whose top is the report's ChartMax and which has four tick steps. Last it hands the box to
 * ChartFile::Place, which saves and places the picture.
 */
#include "reports/generator/chart/ReportChart.h"

#include "common/RuntimeError.h"
#include "reports/generator/chart/BarChart.h"
#include "reports/generator/chart/ChartFile.h"
#include "reports/generator/options/OptionsPanel.h"
#include "reports/generator/run/PageHeadings.h"
#include "reports/printengine/TavelPrinter.h"

#include <algorithm>
#include <limits>

namespace ReportChart {

namespace {

// Values are clamped into 0..INT32_MAX, so a negative count becomes 0 and a huge one does not
// wrap.
std::int32_t ToBarValue(std::int64_t value) {
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(value, 0, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

std::string Place(ReportContext& report, const std::vector<std::string>& labels,
                  const std::vector<std::int64_t>& values, std::int64_t largest, double x,
                  bool clearFirst) {
    if (report.state.DataPath.empty()) throw RuntimeError(76, "fReport", "Path not found");
    PictureBox& box = report.Options.picGraph;
    if (clearFirst) {
        box.Cls();
        box.RemovePicture();
    }
    // The box keeps this font after the chart, for whatever measures text on it next.
    box.SetFont({"Arial", 8});
    std::vector<std::int32_t> bars(values.size());
    std::transform(values.begin(), values.end(), bars.begin(), ToBarValue);
    {
        BarChart chart;
        chart.Picture = &box;
        chart.BackgroundColor = 0xFFFFFF;
        chart.Margin = 150;
        chart.xTitle = "";
        chart.SetMaxY(PageHeadings::ChartMax(ToBarValue(largest)));
        // A quarter of the top gives marks at 0, 25, 50, 75 and 100 when the top is 100.
        chart.Ticks = chart.MaxY() / 4;
        chart.ColLabels = labels;
        // Colour 255 is red in &HBBGGRR, and 210 twips caps each bar at 14 px.
        chart.Lines().Add("", "Bar", 255, 210, bars);
        chart.DrawChart();
        chart.SetMaxY(0);
        chart.Ticks = 0;
    }
    const std::string path = ChartFile::Place(*report.PO, box, report.state.DataPath, x);
    // The picture is already on file, so the box can be emptied again.
    if (clearFirst) box.Cls();
    return path;
}

}  // namespace ReportChart
