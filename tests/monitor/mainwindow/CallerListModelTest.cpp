// The caller list's rows as the model keeps them: the widest text of a
// column kept as rows come and go, the open rows of each line that a call's
// end finds again, and many rows added in one step.
#include "monitor/mainwindow/CallerListModel.h"
#include "monitor/mainwindow/TextWidthCounts.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <random>
#include <string>
#include <vector>

namespace mainwindow {
namespace {

// Widths that are not monotone in the length, so a longer text is not
// always the wider one.
int FakeWidth(const std::string& text) {
    int width = 0;
    for (char c : text) width += c == 'W' ? 9 : c == 'i' ? 2 : 5;
    return width;
}

// A row with the text comes, or one holding it goes.
void AddOrRemove(TextWidthCounts& counts, std::multiset<std::string>& held, const std::string& text, bool remove) {
    if (remove) {
        counts.Remove(text);
        held.erase(held.find(text));
    } else {
        counts.Add(text);
        held.insert(text);
    }
}

TEST(TextWidthCounts, TheWidestTextFollowsEveryAddAndRemove) {
    TextWidthCounts counts;
    std::multiset<std::string> held;
    std::map<std::string, int> measured, appeared;
    const TextWidthCounts::Measure measure = [&](const std::string& text) {
        ++measured[text];
        return FakeWidth(text);
    };
    const std::vector<std::string> texts{"", "i", "ii", "W", "WW", "iiiiii", "12/15   09:12am", "Wi", "iW", "1:02:03"};
    std::mt19937 random(7);
    for (int step = 0; step < 4000; ++step) {
        const std::string& text = texts[random() % texts.size()];
        const bool removing = random() % 3 == 0 && held.count(text);
        if (!removing && !held.count(text)) ++appeared[text];
        AddOrRemove(counts, held, text, removing);
        if (step % 7 != 0) continue;  // asked now and then, as the layout asks
        int widest = -1;
        for (const std::string& h : held) widest = std::max(widest, FakeWidth(h));
        ASSERT_EQ(counts.Widest(measure), widest) << "step " << step;
    }
    // A text is measured once while rows hold it, not at every question.
    for (const auto& [text, times] : measured) EXPECT_LE(times, appeared[text]) << text;
}

TEST(TextWidthCounts, ForgetMeasuresEveryTextAgainAndRemovingTheWidestNarrows) {
    TextWidthCounts counts;
    for (const char* text : {"In", "Out", "In", "WWW"}) counts.Add(text);
    int calls = 0;
    EXPECT_EQ(counts.Widest([&](const std::string& t) { return ++calls, FakeWidth(t); }), 27);
    EXPECT_EQ(calls, 3);
    counts.Remove("WWW");
    EXPECT_EQ(counts.Widest(FakeWidth), 15);
    // A new font: every text held gets its new width.
    counts.Forget();
    EXPECT_EQ(counts.Widest([](const std::string& t) { return 2 * FakeWidth(t); }), 30);
    counts.Remove("Out");
    counts.Remove("In");
    EXPECT_EQ(counts.Widest(FakeWidth), 20);
    counts.Remove("In");
    EXPECT_EQ(counts.Widest(FakeWidth), -1);
    EXPECT_EQ(counts.DistinctTexts(), 0u);
}

TEST(TextWidthCounts, TextsThatCameAndWentUnmeasuredAreNotKept) {
    // The list in the background for days: rows come and go, nobody asks.
    TextWidthCounts counts;
    for (int i = 0; i < 100000; ++i) {
        const std::string text = std::to_string(i);
        counts.Add(text);
        counts.Remove(text);
    }
    counts.Add("kept");
    int calls = 0;
    EXPECT_EQ(counts.Widest([&](const std::string& t) { return ++calls, FakeWidth(t); }), 20);
    EXPECT_EQ(calls, 1);
}

// A font as the list's draws one: each glyph's advance plus the kerning of
// each pair of neighbours. kerned lists the pairs drawn narrower.
TextWidthCounts::Measure KerningMeasure(std::map<char, int> advances, std::map<std::string, int> kerned, int& calls) {
    return [advances, kerned, &calls](const std::string& text) {
        ++calls;
        int width = 4;  // the cell's margins
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto advance = advances.find(text[i]);
            width += advance == advances.end() ? 6 : advance->second;
            if (i + 1 < text.size()) {
                const auto pair = kerned.find(text.substr(i, 2));
                if (pair != kerned.end()) width -= pair->second;
            }
        }
        return width;
    };
}

// Dates and durations as a long list holds them: nearly every text distinct.
std::string DateText(std::mt19937& random) {
    char text[32];
    std::snprintf(text, sizeof text, "%02u/%02u   %u:%02u%s", static_cast<unsigned>(random() % 12 + 1),
                  static_cast<unsigned>(random() % 28 + 1), static_cast<unsigned>(random() % 12 + 1),
                  static_cast<unsigned>(random() % 60), random() % 2 ? "am" : "pm");
    return text;
}

// Texts counted by digit pattern give the widths a measure of every text
// gives, as rows come and go, for fonts whose digits are all alike, whose
// "1" kerns apart (as Liberation Sans draws "11"), whose digits differ in
// width, and one that kerns a digit with a non-digit (counted by text).
TEST(TextWidthCounts, CountedByDigitPatternTheWidestIsThatOfEveryText) {
    struct Font {
        const char* name;
        std::map<char, int> advances;
        std::map<std::string, int> kerned;
        bool byPattern;
    };
    const std::vector<Font> fonts{
        {"tabular", {}, {}, true},
        {"kerned 11", {}, {{"11", 1}}, true},
        {"proportional", {{'1', 3}, {'7', 5}}, {{"17", 1}}, true},
        {"slash kerns 7", {}, {{"/7", 2}, {"7/", 1}}, false},
    };
    for (const Font& font : fonts) {
        SCOPED_TRACE(font.name);
        std::multiset<std::string> held;
        TextWidthCounts counts([&held](const std::function<void(std::string_view)>& add) {
            for (const std::string& text : held) add(text);
        });
        int calls = 0;
        const TextWidthCounts::Measure measure = KerningMeasure(font.advances, font.kerned, calls);
        std::mt19937 random(11);
        std::vector<std::string> texts;
        for (int i = 0; i < 3000; ++i) texts.push_back(DateText(random));
        texts.push_back("11/11   11:11am");
        texts.push_back("07/17   7:07pm");
        for (int step = 0; step < 20000; ++step) {
            const std::string& text = texts[random() % texts.size()];
            AddOrRemove(counts, held, text, random() % 3 == 0 && held.count(text));
            if (step % 997 != 0) continue;
            int widest = -1, ignored = 0;
            const TextWidthCounts::Measure full = KerningMeasure(font.advances, font.kerned, ignored);
            for (const std::string& h : held) widest = std::max(widest, full(h));
            ASSERT_EQ(counts.Widest(measure), widest) << "step " << step;
        }
        EXPECT_EQ(counts.ByPattern(), font.byPattern);
        if (font.byPattern) {
            // A few hundred patterns, not thousands of texts.
            EXPECT_LT(counts.DistinctTexts(), texts.size() / 4);
            EXPECT_LT(calls, 2000);
        }
        // A new look is learnt again.
        counts.Forget();
        int ignored = 0;
        const TextWidthCounts::Measure wider = KerningMeasure({{'0', 9}}, {}, ignored);
        int widest = -1;
        for (const std::string& h : held) widest = std::max(widest, wider(h));
        EXPECT_EQ(counts.Widest(wider), widest);
    }
}

CallerRow Row(const std::string& line, const std::string& number, const std::string& time = "03/14   10:32pm") {
    return {line, "Petra Lindqvo", number, time, "In", " ", "", ""};
}

TEST(CallerListModel, OpenRowsOfALineFollowDeletesAndClears) {
    CallerListModel model;
    model.AddRow(Row("1", "(555) 000-0000"));
    const int a = model.AddOpenRow(Row("2", "(555) 111-1111"));
    const int b = model.AddOpenRow(Row("3", "(555) 222-2222"));
    const int c = model.AddOpenRow(Row("2", "(555) 333-3333"));
    EXPECT_EQ(model.OpenRows("2"), (std::vector<int>{a, c}));
    EXPECT_EQ(model.OpenRows("3"), (std::vector<int>{b}));
    EXPECT_TRUE(model.OpenRows("4").empty());

    // Rows deleted above an open row move it up; a deleted open row is gone.
    model.RemoveRow(0);
    EXPECT_EQ(model.OpenRows("2"), (std::vector<int>{a - 1, c - 1}));
    EXPECT_EQ(model.Row(model.OpenRows("2")[1]).number, "(555) 333-3333");
    model.RemoveRow(b - 1);
    EXPECT_TRUE(model.OpenRows("3").empty());
    EXPECT_EQ(model.OpenRows("2"), (std::vector<int>{a - 1, c - 2}));

    model.CloseRow(a - 1);
    EXPECT_EQ(model.OpenRows("2"), (std::vector<int>{c - 2}));
    model.Clear();
    EXPECT_TRUE(model.OpenRows("2").empty());
}

TEST(CallerListModel, ALineWhoseCallsNeverEndKeepsOnlyItsNewestRowsOpen) {
    CallerListModel model;
    std::vector<int> rows;
    for (int i = 0; i < 10; ++i) rows.push_back(model.AddOpenRow(Row("5", "(555) 444-000" + std::to_string(i))));
    const std::vector<int> newest(rows.end() - CallerListModel::kOpenRowsPerLine, rows.end());
    EXPECT_EQ(model.OpenRows("5"), newest);
}

TEST(CallerListModel, ManyRowsAtTheEndInOneStep) {
    CallerListModel model;
    model.CountWidths({CallerListModel::Line, CallerListModel::Type});
    model.AddOpenRow(Row("1", "(555) 000-0000"));
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    std::vector<CallerRow> rows;
    for (int i = 0; i < 1000; ++i) rows.push_back({std::to_string(i % 96 + 1), "Name", "(555) 123-4567",
                                                   "03/14   10:32pm", i % 2 ? "In" : "Out", "00:10", "Yes", "  1"});
    EXPECT_EQ(model.AppendRows(std::move(rows)), 1);
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted[0][1].toInt(), 1);
    EXPECT_EQ(inserted[0][2].toInt(), 1000);
    EXPECT_EQ(model.Count(), 1001);
    EXPECT_EQ(model.Row(1000).line, std::to_string(999 % 96 + 1));
    // History rows are finished calls; the open one stays open.
    EXPECT_EQ(model.OpenRows("1"), (std::vector<int>{0}));
    const auto length = [](const std::string& t) { return static_cast<int>(t.size()); };
    EXPECT_EQ(model.WidestText(CallerListModel::Line, length), 2);
    EXPECT_EQ(model.WidestText(CallerListModel::Type, length), 3);
    EXPECT_EQ(model.WidestText(CallerListModel::Name, length), -1);  // not counted
    EXPECT_EQ(model.AppendRows({}), 1001);
    EXPECT_EQ(inserted.count(), 1);
}

TEST(CallerListModel, CountedWidthsFollowChangedAndRemovedRows) {
    CallerListModel model;
    model.CountWidths({CallerListModel::Duration});
    const auto length = [](const std::string& t) { return static_cast<int>(t.size()); };
    EXPECT_EQ(model.WidestText(CallerListModel::Duration, length), -1);
    const int row = model.AddOpenRow(Row("1", "(555) 000-0000"));
    EXPECT_EQ(model.WidestText(CallerListModel::Duration, length), 1);
    CallerRow done = model.Row(row);
    done.duration = "1:02:03";
    model.SetRow(row, done);
    model.AddRow(Row("2", "(555) 000-0001"));
    EXPECT_EQ(model.WidestText(CallerListModel::Duration, length), 7);
    model.RemoveRow(row);
    EXPECT_EQ(model.WidestText(CallerListModel::Duration, length), 1);
    model.Clear();
    EXPECT_EQ(model.WidestText(CallerListModel::Duration, length), -1);
}

// Rows changed and removed again and again leave their old texts behind;
// the list makes its text store again and every row reads as it was set.
TEST(CallerListModel, RowsReadAsSetAfterManyChangesAndRemovals) {
    CallerListModel model;
    model.CountWidths({CallerListModel::Line, CallerListModel::DateTime});
    std::vector<CallerRow> expected;
    for (int i = 0; i < 300; ++i) {
        expected.push_back(Row(std::to_string(i % 8 + 1), "(555) 000-" + std::to_string(1000 + i)));
        model.AddRow(expected.back());
    }
    std::mt19937 random(3);
    for (int step = 0; step < 40000; ++step) {
        const int row = static_cast<int>(random() % expected.size());
        if (step % 50 == 0) {
            model.RemoveRow(row);
            expected.erase(expected.begin() + row);
            expected.push_back(Row("2", "(555) 999-" + std::to_string(step)));
            model.AddRow(expected.back());
            continue;
        }
        CallerRow changed = expected[static_cast<std::size_t>(row)];
        changed.name = std::string(random() % 60, 'N') + std::to_string(step);
        changed.duration = std::to_string(step % 100) + ":00";
        model.SetRow(row, changed);
        expected[static_cast<std::size_t>(row)] = changed;
    }
    ASSERT_EQ(model.Count(), static_cast<int>(expected.size()));
    for (int row = 0; row < model.Count(); ++row) {
        const CallerRow got = model.Row(row);
        for (int column = 0; column < CallerListModel::ColumnCount; ++column)
            ASSERT_EQ(CallerListModel::Cell(got, column), CallerListModel::Cell(expected[static_cast<std::size_t>(row)], column))
                << "row " << row << " column " << column;
    }
    const auto length = [](const std::string& t) { return static_cast<int>(t.size()); };
    EXPECT_EQ(model.WidestText(CallerListModel::Line, length), 1);
}

}  // namespace
}  // namespace mainwindow
