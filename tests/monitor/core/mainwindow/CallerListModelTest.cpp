// The caller list's rows as the model keeps them: the widest text of a
// column kept as rows come and go, the open rows of each line that a call's
// end finds again, and many rows added in one step.
#include "monitor/core/mainwindow/CallerListModel.h"
#include "monitor/core/mainwindow/TextWidthCounts.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <algorithm>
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
        if (random() % 3 == 0 && held.count(text)) {
            counts.Remove(text);
            held.erase(held.find(text));
        } else {
            if (!held.count(text)) ++appeared[text];
            counts.Add(text);
            held.insert(text);
        }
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

}  // namespace
}  // namespace mainwindow
