#pragma once
// The widest text of one list column, kept as rows come and go: each
// distinct text is measured once and counted by its rows, so the column's
// width is known without measuring every row again.
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace mainwindow {

class TextWidthCounts {
public:
    using Measure = std::function<int(const std::string& text)>;

    void Add(const std::string& text);
    void Remove(const std::string& text);
    void Clear();
    // The texts look different now (font, style): each is measured again
    // at the next Widest.
    void Forget();
    // The width of the widest text held, measuring the texts not measured
    // yet with measure; -1 when no row holds a text.
    int Widest(const Measure& measure);
    // Distinct texts held (what one Forget costs to measure again).
    std::size_t DistinctTexts() const { return texts_.size(); }

private:
    struct Entry {
        int rows = 0;
        int width = -1;  // not measured yet
    };
    void CountWidth(int width, int rows);
    void DropMeasured();

    std::unordered_map<std::string, Entry> texts_;
    std::map<int, int> rowsByWidth_;  // measured width -> rows holding it
    std::vector<std::string> unmeasured_;
};

}  // namespace mainwindow
