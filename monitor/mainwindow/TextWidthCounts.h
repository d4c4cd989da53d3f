#pragma once
// The widest text of one list column, kept as rows come and go: each
// distinct text is measured once and counted by its rows, so the column's
// width is known without measuring every row again.
//
// A column of dates, times and durations holds nearly as many distinct
// texts as rows, but few digit patterns. Text is drawn glyph by glyph,
// each glyph moved by its neighbour (kerning); digits the font draws alike
// (the same advance, the same kerning with every digit and with the
// pattern's other characters) can stand for each other without changing a
// text's width. Such texts are counted as one pattern, with the stand-in
// digit in each place ("12/16   09:41pm" as "10/10   00:00pm" when only
// "1" kerns apart), and the pattern is measured once. What the font draws
// alike is found with the measure itself; where that does not hold, the
// counts go back to one entry per text, taken again from the column's rows.
#include <array>
#include <bitset>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace mainwindow {

class TextWidthCounts {
public:
    using Measure = std::function<int(const std::string& text)>;
    // Gives every text the column's rows hold to add, once a row.
    using Texts = std::function<void(const std::function<void(std::string_view)>& add)>;

    // Counts every text by itself.
    TextWidthCounts() = default;
    // Counts texts by digit pattern while the measure allows; everyText
    // gives the rows' texts when the counts must be made again.
    explicit TextWidthCounts(Texts everyText);

    void Add(std::string_view text);
    void Remove(std::string_view text);
    void Clear();
    // The texts look different now (font, style): each is measured again
    // at the next Widest.
    void Forget();
    // The width of the widest text held, measuring the texts not measured
    // yet with measure; -1 when no row holds a text.
    int Widest(const Measure& measure);
    // Distinct entries held (what one Forget costs to measure again).
    std::size_t DistinctTexts() const { return texts_.size(); }
    // Whether texts are counted by digit pattern now.
    bool ByPattern() const { return byPattern_; }

private:
    struct Entry {
        int rows = 0;
        int width = -1;      // not measured yet
        std::string sample;  // by pattern: a text of the rows, measured for the pattern
    };
    // Heterogeneous lookup: a row's cell is looked up without a copy.
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    using TextTable = std::unordered_map<std::string, Entry, Hash, std::equal_to<>>;

    // What a text is counted by: itself, or its pattern.
    std::string_view Key(std::string_view text);
    void CountWidth(int width, int rows);
    void DropMeasured();
    // The width of the texts of an entry; -1 when the font tells them apart.
    int EntryWidth(const std::string& key, const Entry& entry, const Measure& measure);
    // Learns which digits the measure draws alike; false when that changed
    // the patterns.
    bool SettleStandIns(const Measure& measure);
    // Whether the non-digit c kerns alike with every digit of a stand-in
    // on that side of it.
    bool BesideDigitsAlike(char c, bool digitAfter, const Measure& measure);
    // The entries made again from the rows' texts.
    void Recount();

    Texts everyText_;
    bool byPattern_ = false;
    std::array<char, 10> standIn_{'0', '0', '0', '0', '0', '0', '0', '0', '0', '0'};
    bool standInsSettled_ = false;  // for the look measured now
    std::bitset<512> besideChecked_, besideAlike_;  // by character and side
    TextTable texts_;
    std::map<int, int> rowsByWidth_;  // measured width -> rows holding it
    std::vector<std::string> unmeasured_;
    std::string key_;  // the last key made, kept to save an allocation a row
    // Neighbouring rows mostly share a key ("In", one pattern of times):
    // the entry of the last key added is found without hashing.
    std::string lastKey_;
    Entry* last_ = nullptr;
};

}  // namespace mainwindow
