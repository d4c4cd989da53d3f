#pragma once
// The bar chart the summary reports draw into the report window's picture
// box: bars of one or more series over a value axis from 0 to MaxY with
// scale marks every Ticks, a label under each column. Set everything, then
// DrawChart; the drawing stays in the box's image.
//
//     BarChart chart;
//     chart.Picture = &picGraph;
//     chart.BackgroundColor = 0xFFFFFF;
//     chart.Margin = 150;
//     chart.SetMaxY(ChartMax(largest));
//     chart.Ticks = chart.MaxY() / 4;
//     chart.ColLabels = labels;
//     chart.Lines().Add("", "Bar", 255, 210, counts);
//     chart.DrawChart();
#include <cstdint>
#include <string>
#include <vector>

class PictureBox;

class BarChart {
public:
    struct Series {
        std::string caption;
        std::string kind;       // "Bar"
        std::int32_t color = 0;  // &HBBGGRR
        std::int32_t barWidth = 0;  // the widest a bar is drawn, in twips
        std::vector<std::int32_t> values;  // one per column, first first
    };
    class SeriesList {
    public:
        void Add(const std::string& caption, const std::string& kind, std::int32_t color,
                 std::int32_t barWidth, const std::vector<std::int32_t>& values);
        std::size_t Count() const { return series_.size(); }
        const Series& operator[](std::size_t i) const { return series_[i]; }

    private:
        std::vector<Series> series_;
    };

    PictureBox* Picture = nullptr;
    std::int32_t BackgroundColor = 0xFFFFFF;
    // Scale marks every Ticks from 0 (none between 0 and MaxY when 0).
    std::int32_t Ticks = 0;
    // Room around the chart, in twips.
    std::int32_t Margin = 0;
    std::string xTitle;
    std::vector<std::string> ColLabels;

    // The top of the value axis. Set to 0 or less, the chart takes the
    // largest value of its series (at least 1).
    void SetMaxY(std::int32_t value) { maxY_ = value; }
    std::int32_t MaxY() const;

    SeriesList& Lines() { return lines_; }

    // Draws into Picture's image; does nothing without a picture.
    void DrawChart();

private:
    std::int32_t maxY_ = 0;
    SeriesList lines_;
};
