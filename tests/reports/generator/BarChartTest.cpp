// The bar chart in the report window's picture box: the picture's size,
// the bars' pixels (colour, height against the value axis, one bar a
// column), the chart file written by rename without following a link, and
// the chart placed in a report and drawn on its preview page.
#include "common/RuntimeError.h"
#include "platform/testing/FakePrinters.h"
#include "reports/generator/chart/BarChart.h"
#include "reports/generator/chart/ChartFile.h"
#include "reports/generator/chart/PictureBox.h"
#include "reports/printengine/TavelPrinter.h"
#include "reports/printengine/preview/PreviewForm.h"
#include "tests/support/TestEnv.h"

#include <QCoreApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace {

bool IsRed(QRgb p) { return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60; }

// The red bars of an image: for each run of red columns, its left edge and
// the height of its red part.
std::vector<std::pair<int, int>> RedBars(const QImage& image) {
    std::vector<std::pair<int, int>> bars;
    bool inBar = false;
    for (int x = 0; x < image.width(); ++x) {
        int red = 0;
        for (int y = 0; y < image.height(); ++y) red += IsRed(image.pixel(x, y));
        if (red > 0 && !inBar) bars.push_back({x, red});
        if (red > 0) bars.back().second = std::max(bars.back().second, red);
        inBar = red > 0;
    }
    return bars;
}

// The chart of the hours of a day, as the daily report draws it.
void DrawHours(PictureBox& box, const std::vector<std::int32_t>& counts, std::int32_t maxY) {
    box.SetFont({"Arial", 8});
    BarChart chart;
    chart.Picture = &box;
    chart.BackgroundColor = 0xFFFFFF;
    chart.Margin = 150;
    chart.xTitle = "";
    chart.SetMaxY(maxY);
    chart.Ticks = chart.MaxY() / 4;
    for (int hour = 0; hour < 24; ++hour)
        chart.ColLabels.push_back(hour % 2 == 0 ? " " : std::to_string(hour % 12 == 0 ? 12 : hour % 12) + (hour < 12 ? "AM" : "PM"));
    chart.Lines().Add("", "Bar", 255, 210, counts);
    chart.DrawChart();
}

TEST(BarChart, ThePictureIsTheBoxsSize) {
    PictureBox box;
    EXPECT_EQ(box.image().width(), 528);   // 7920 twips
    EXPECT_EQ(box.image().height(), 202);  // 3030 twips
    EXPECT_EQ(QColor(box.image().pixel(5, 5)), QColor(0xE0, 0xE0, 0xE0));
}

TEST(BarChart, BarsStandInTheirColumnsAtTheirValuesHeight) {
    PictureBox box;
    std::vector<std::int32_t> counts(24, 0);
    counts[1] = 40;   // the axis top
    counts[9] = 20;   // half
    counts[17] = 10;  // a quarter
    DrawHours(box, counts, 40);
    EXPECT_EQ(QColor(box.image().pixel(2, 2)), QColor(Qt::white));  // the chart's background
    const auto bars = RedBars(box.image());
    ASSERT_EQ(bars.size(), 3u);  // an empty column draws nothing
    EXPECT_NEAR(bars[1].second * 2.0, bars[0].second, 2);
    EXPECT_NEAR(bars[2].second * 4.0, bars[0].second, 4);
    // Equal columns: bar 9 stands eight columns right of bar 1, bar 17
    // sixteen.
    const double column = (bars[1].first - bars[0].first) / 8.0;
    EXPECT_NEAR(bars[2].first - bars[0].first, 16 * column, 2);
    EXPECT_LE(bars[0].second, 202 - 2 * 10);  // within the margins
    // Bars are at most 210 twips wide.
    int width = 0;
    for (int x = bars[0].first; IsRed(box.image().pixel(x, 202 - 40)); ++x) ++width;
    EXPECT_GE(width, 12);
    EXPECT_LE(width, 15);
}

TEST(BarChart, ValuesAboveTheAxisStopAtItsTopAndAZeroTopFollowsTheData) {
    PictureBox high, automatic;
    DrawHours(high, std::vector<std::int32_t>(24, 500), 100);
    std::vector<std::int32_t> one(24, 0);
    one[0] = 7;
    DrawHours(automatic, one, 0);
    const auto clipped = RedBars(high.image());
    ASSERT_EQ(clipped.size(), 24u);
    const auto alone = RedBars(automatic.image());
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_EQ(alone[0].second, clipped[0].second);  // 7 of 7 is as high as the top
    BarChart chart;
    chart.Lines().Add("", "Bar", 255, 210, one);
    EXPECT_EQ(chart.MaxY(), 7);
    chart.SetMaxY(50);
    EXPECT_EQ(chart.MaxY(), 50);
}

class ChartFileTest : public ::testing::Test {
protected:
    qvtest::TempDir data;
    PictureBox box;
};

TEST_F(ChartFileTest, IsABitmapOfThePictureInTheDataFolder) {
    DrawHours(box, std::vector<std::int32_t>(24, 5), 10);
    box.MakePicture();
    const std::string path = ChartFile::Save(box, data.path());
    EXPECT_EQ(path, data / "Chart.bmp");
    QImage saved;
    ASSERT_TRUE(saved.load(QString::fromStdString(path), "BMP"));
    EXPECT_EQ(saved.size(), QSize(528, 202));
    EXPECT_EQ(RedBars(saved).size(), 24u);
    // The data folder's own spelling is kept.
    std::filesystem::rename(path, data / "chart.bmp");
    EXPECT_EQ(ChartFile::Save(box, data.path()), data / "chart.bmp");
    ChartFile::Delete(data / "chart.bmp");
    EXPECT_TRUE(std::filesystem::is_empty(data.path()));
}

TEST_F(ChartFileTest, ALinkNamedChartBmpIsReplacedNotFollowed) {
    qvtest::TempDir elsewhere;
    qvtest::WriteFile(elsewhere / "precious.txt", "do not overwrite");
    std::filesystem::create_symlink(elsewhere / "precious.txt", data / "Chart.bmp");
    ChartFile::Save(box, data.path());
    EXPECT_EQ(qvtest::ReadFile(elsewhere / "precious.txt"), "do not overwrite");
    EXPECT_FALSE(std::filesystem::is_symlink(data / "Chart.bmp"));
    EXPECT_TRUE(std::filesystem::is_regular_file(data / "Chart.bmp"));
}

TEST_F(ChartFileTest, AFolderThatCannotTakeItIsAnError) {
    try {
        ChartFile::Save(box, data / "missing");
        FAIL() << "saved";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.number(), 75);
    }
}

TEST_F(ChartFileTest, APlacedChartIsPartOfTheReportsPageAndItsPrint) {
    platform::testing::FakePrinters printers{{{"Office"}}};
    std::vector<std::int32_t> counts(24, 0);
    counts[12] = 20;
    DrawHours(box, counts, 20);
    TavelPrinter engine;
    engine.BeginDoc();
    engine.SetScaleMode(5);
    engine.ZoomPercent = 100;
    engine.Y = 5;
    const std::string path = ChartFile::Place(engine, box, data.path(), 1.25);
    EXPECT_FALSE(box.picture().has_value());
    engine.EndDoc();

    PreviewForm preview;
    ASSERT_TRUE(preview.Load());
    preview.show();
    QCoreApplication::processEvents();
    const QImage page = preview.PageImg->pixmap().toImage();
    const auto bars = RedBars(page);
    ASSERT_EQ(bars.size(), 1u);
    // 1.25 in from the left edge, within the chart's 5.5 in.
    EXPECT_GT(bars[0].first, 1.25 * 96);
    EXPECT_LT(bars[0].first, (1.25 + 5.5) * 96);
    preview.close();

    engine.ShowPrintDialog = false;
    engine.PrintFromPage = engine.PrintToPage = engine.PrintCopies = 1;
    engine.PrintReport();
    EXPECT_EQ(printers.Lines("Picture"), std::vector<std::string>{"Picture 1800 7200 7920 3024 " + path});
    ChartFile::Delete(path);
}

}  // namespace
