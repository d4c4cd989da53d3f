// A report to look at, print and save, for trying the preview by hand: a
// three-page call listing with automatic headings and a page with the calls
// per hour as a bar chart, set up as the report program sets up its runs.
// Usage: PrintDemo [data folder for the chart picture]
#include "platform/InterfaceFont.h"
#include "platform/MessageBoxes.h"
#include "reports/generator/chart/BarChart.h"
#include "reports/generator/chart/ChartFile.h"
#include "reports/generator/chart/PictureBox.h"
#include "reports/printengine/TavelPrinter.h"
#include "reports/printengine/TempPrintFiles.h"

#include <QApplication>
#include <QDir>
#include <QScreen>

#include <string>
#include <vector>

namespace {

// Names are picked by row in the listing. The row loop indexes this array modulo 8, so it must
// keep at least eight entries.
const char* const kNames[] = {"SMITH JOHN", "O'NEIL MARY", "Unknown Name", "ACME PLUMBING SUPPLY",
                              "CITY OF SPRINGFIELD", "DR. ALVAREZ", "WIRELESS CALLER", "BAKER & SONS"};

// The x positions of these headings match the x positions where the row loop writes its columns,
// so changing one means changing the other.
void ColumnHeads(TavelPrinter& engine) {
    // Two rules 0.03 apart form a double line above the headings.
    engine.LineOut(0.5, 1.05, 8, 1.05);
    engine.LineOut(0.5, 1.08, 8, 1.08);
    engine.Y = 1.15;
    engine.SetFont("Arial", 9, 1);
    const std::pair<double, const char*> heads[] = {{0.5, "Line"}, {1.0, "Name"}, {3.6, "Number"},
                                                    {5.0, "Date"}, {6.0, "Time"}, {7.0, "Minutes"}};
    for (const auto& [x, head] : heads) engine.TextOut(x, head);
    // The body font is set again with Y at 1.4, which is also where the first page's rows begin.
    engine.SetFont("Times New Roman", 9, 0);
    engine.Y = 1.4;
}

// Draws 24 bars of fixed hourly counts into a picture, writes a heading and places the picture.
// What ChartFile::Place returns goes into charts, so main can delete it afterwards.
void CallsPerHourChart(TavelPrinter& engine, const std::string& dataFolder, std::vector<std::string>& charts) {
    PictureBox picGraph;
    picGraph.SetFont({"Arial", 8});
    std::vector<std::int32_t> counts(24, 0);
    const int busy[] = {0, 0, 0, 0, 0, 0, 1, 3, 9, 17, 22, 19, 12, 15, 21, 18, 14, 8, 4, 2, 1, 0, 0, 0};
    std::int32_t largest = 0;
    for (int h = 0; h < 24; ++h) largest = std::max(largest, counts[h] = busy[h]);
    BarChart chart;
    chart.Picture = &picGraph;
    chart.BackgroundColor = 0xFFFFFF;
    chart.Margin = 150;
    // The top of the scale is the first of 10, 20, 40 or 50 at or above the largest count, and
    // otherwise the next hundred above it. Here the counts peak at 22, so MaxY is 40 and Ticks is
    // 10.
    chart.SetMaxY(largest <= 10 ? 10 : largest <= 20 ? 20 : largest <= 40 ? 40 : largest <= 50 ? 50 : (largest / 100 + 1) * 100);
    chart.Ticks = chart.MaxY() / 4;
    for (int h = 0; h < 24; ++h)
        chart.ColLabels.push_back(h % 2 == 0 ? " " : std::to_string(h % 12 == 0 ? 12 : h % 12) + (h < 12 ? "AM" : "PM"));
    chart.Lines().Add("", "Bar", 255, 210, counts);
    chart.DrawChart();
    engine.SetFont("Arial", 9, 1);
    engine.TextOut(1.25, "Calls by Time of Day");
    engine.NewLine();
    charts.push_back(ChartFile::Place(engine, picGraph, dataFolder, 1.25));
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::UseInterfaceFont();
    const std::string dataFolder = argc > 1 ? argv[1] : QDir::tempPath().toStdString();
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();

    TavelPrinter engine;
    // resume is true only when Retry is chosen, and that tells the engine to try the printer
    // again.
    engine.OnPrinterError = [](bool& resume) {
        resume = platform::ShowBox("THE PRINTER IS NOT READY OR NO PRINTER IS INSTALLED.", platform::Buttons::RetryCancel,
                                   platform::Icon::Critical, "Printer Error") == platform::Answer::Retry;
    };
    engine.BeginDoc();
    engine.SetScaleMode(5);
    engine.SetOrientation(1);
    engine.PreviewSizable = true;
    // The preview takes 96% of the primary screen's height and 72% of its width.
    engine.SetPreviewWindowHeight(static_cast<std::int32_t>(screen.height() * 15 * 0.96));
    engine.SetPreviewWindowWidth(static_cast<std::int32_t>(screen.width() * 15 * 0.72));
    engine.SetSpacing(1.0);
    engine.BottomMargin = 0.5;
    engine.SetAutoHeadings(true);
    engine.ShowPrintDialog = true;
    engine.ShowProgress = true;
    engine.SetAutoNewPage(true);
    engine.SetAutoHeadingsFontName("Arial");
    engine.SetAutoHeadingsFontSize(10);
    engine.SetAutoHeadingsFontAttr(1);
    engine.SetSubTitle("Report Period: Jan 05, 2024 to Feb 01, 2024");
    engine.CloseButtonCaption = "Close";
    engine.ZoomPercent = 100;
    engine.SetTitle("LINE DETAILS REPORT");
    // Each new page redraws the column headings. The lambda holds engine by reference, which stays
    // valid because engine lives until main returns.
    engine.OnNewPage = [&engine](std::int16_t) { ColumnHeads(engine); };
    engine.SetFont("Arial", 9, 0);
    engine.Y = 1.4;
    for (int row = 0; row < 120; ++row) {
        // The row number times a fixed odd constant, with unsigned wraparound, gives each row a
        // different mix. Shifting and reducing it by different amounts fills each column, and the
        // listing comes out the same on every run.
        const auto mixed = static_cast<unsigned>(row) * 2654435761u;
        engine.TextOut(0.5, std::to_string(1 + row % 4));
        engine.TextOut(1.0, kNames[mixed % 8]);
        engine.TextOut(3.6, "(" + std::to_string(200 + mixed % 800) + ") 555-" + std::to_string(1000 + (mixed >> 8) % 9000));
        // The day is 10 + row / 8, so it runs from 10 to 24 over the 120 rows, eight rows per day.
        engine.TextOut(5.0, "01/" + std::to_string(10 + row / 8) + "/2024");
        // Adding 10 to a value below 50 keeps the minutes in 10-59, always two digits without zero
        // padding.
        engine.TextOut(6.0, std::to_string(1 + (mixed >> 4) % 12) + ":" + std::to_string(10 + row % 50) + (row % 3 ? "am" : "pm"));
        engine.TextOut(7.0, std::to_string((mixed >> 6) % 20) + ":" + std::to_string(10 + (mixed >> 3) % 50));
        engine.NewLine();
    }
    // The chart gets a page of its own. Y is set after NewPage so the chart heading starts at 1.6.
    engine.NewPage();
    std::vector<std::string> charts;
    engine.Y = 1.6;
    CallsPerHourChart(engine, dataFolder, charts);
    engine.EndDoc();
    engine.PreviewReport();
    engine.DestroyReport();
    // The chart pictures and temporary print files are removed only after the preview has been
    // shown and the report destroyed.
    for (const auto& chart : charts) ChartFile::Delete(chart);
    TempPrintFiles::DeleteAll();
    return 0;
}
