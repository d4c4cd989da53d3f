// The caller list as the user sees it stays what it was: the column
// widths are those a full measure of every row gives, the pixels and the
// keys are those of the list view the window had before, and a row added
// at the end, drawn without drawing the whole list again, leaves on screen
// exactly what a fresh drawing shows.
#include "tests/monitor/mainwindow/CallerListFixture.h"

#include "monitor/mainwindow/CallerListView.h"
#include "monitor/mainwindow/ViewLayout.h"
#include "platform/AnsiText.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPointer>
#include <QScrollBar>
#include <QStatusBar>
#include <QScreen>
#include <QSortFilterProxyModel>
#include <QTest>
#include <QTreeView>

#include <memory>
#include <string>
#include <vector>

namespace mainwindow {
namespace {

// What the columns must be: every row measured by the old list, which
// measures all rows when told to, and the same layout rules.
std::vector<int> FullMeasureWidths(fMain& w, QTreeView& old, int model) {
    old.header()->setResizeContentsPrecision(-1);
    ColumnWidths fitted{};
    for (int c : kContentSizedColumns) {
        int fits = 0;
        if (!w.Controls().ListView1->isColumnHidden(c)) {
            old.resizeColumnToContents(c);
            fits = old.columnWidth(c);
        }
        const int head = old.header()->fontMetrics().horizontalAdvance(
                             platform::FromAnsi(CallerListModel::Heading(c))) + 16;
        fitted[static_cast<std::size_t>(c)] = ToTwips(std::max(fits, head));
    }
    const ColumnWidths twips = CallerListColumns(ToTwips(w.Controls().ListView1->viewport()->width()), fitted, model);
    std::vector<int> pixels;
    for (int width : twips) pixels.push_back(ToPixels(width));
    return pixels;
}

std::vector<int> Widths(fMain& w) {
    std::vector<int> widths;
    for (int c = 0; c < CallerListModel::ColumnCount; ++c)
        widths.push_back(w.Controls().ListView1->isColumnHidden(c) ? 0 : w.Controls().ListView1->columnWidth(c));
    return widths;
}

TEST_F(CallerListViewTest, ColumnWidthsAreThoseOfAFullMeasureAsRowsComeAndGo) {
    for (const char* model : {"4", "5"}) {
        SCOPED_TRACE(model);
        fMain& w = LoadList(model);
        QTreeView& old = OldList(w);
        // More rows than the old list measured by itself, the widest ones
        // far from the rows in view.
        std::vector<CallerRow> history;
        for (int i = 0; i < 1500; ++i) history.push_back(Call(i));
        history[3].line = "96";
        history[5].duration = "12:34:56";
        history[7].dateTime = "12/28   12:58pm";
        w.Controls().Calls->AppendRows(history);
        for (int i = 1500; i < 1510; ++i) w.Controls().Calls->AddOpenRow(Call(i));
        const auto check = [&](const char* step) {
            w.ColumnResize();
            EXPECT_EQ(Widths(w), FullMeasureWidths(w, old, std::stoi(model))) << step;
        };
        check("appended");
        // A call ends with a long duration; the widest rows go.
        CallerRow done = w.Controls().Calls->Row(1505);
        done.duration = "99:59:59";
        w.Controls().Calls->SetRow(1505, done);
        check("completed");
        w.Controls().Calls->RemoveRow(1505);
        w.Controls().Calls->RemoveRow(7);
        w.Controls().Calls->RemoveRow(5);
        w.Controls().Calls->RemoveRow(3);
        check("removed");
        // The grid lines give the cells borders: every width is measured again.
        w.MenuItem("&Grid Lines")->trigger();
        old.setStyleSheet("QTreeView::item { border-bottom: 1px solid #d0d0d0; border-right: 1px solid #d0d0d0; }");
        check("grid lines");
        w.Controls().Calls->Clear();
        check("cleared");
        window_.reset();
    }
}

TEST_F(CallerListViewTest, DrawnAndMovedThroughAsTheOldListWas) {
    struct Case { const char* model; bool grid; };
    for (const Case& c : {Case{"4", false}, Case{"5", false}, Case{"4", true}}) {
        SCOPED_TRACE(std::string(c.model) + (c.grid ? " grid" : ""));
        fMain& w = LoadList(c.model, c.grid);
        for (int i = 0; i < 60; ++i) w.Controls().Calls->AddRow(Call(i));
        w.AdjustForScrollBars();
        w.ColumnResize();
        QTreeView& old = OldList(w);
        // Where the window's list is after a new call: at its end.
        old.scrollToBottom();
        ExpectSamePicture(w, "scrolled-to-the-end");
        if (c.grid) {
            // The old list drew the chosen row's texts white on white with
            // grid lines; the rows around it are as they were.
            window_.reset();
            continue;
        }
        GoTo(w, *w.Controls().ListView1, 59);
        GoTo(w, old, 59);
        ExpectSamePicture(w, "newest-chosen");
        for (Qt::Key key : {Qt::Key_Up, Qt::Key_PageUp, Qt::Key_PageUp, Qt::Key_Home, Qt::Key_PageDown, Qt::Key_Down,
                            Qt::Key_End, Qt::Key_Right, Qt::Key_Left}) {
            QTest::keyClick(w.Controls().ListView1, key);
            QTest::keyClick(&old, key);
            EXPECT_EQ(w.Controls().ListView1->currentIndex().row(), old.currentIndex().row()) << key;
            ExpectSamePicture(w, "key-" + std::to_string(key));
        }
        emit w.Controls().ListView1->header()->sectionClicked(CallerListModel::Name);
        emit w.Controls().ListView1->header()->sectionClicked(CallerListModel::Name);
        ExpectSamePicture(w, "sorted-by-name-descending");
        window_.reset();
    }
}


TEST_F(CallerListViewTest, RowsAddedAtTheEndLeaveOnScreenWhatAFreshDrawingShows) { ExpectScreenAsFreshlyDrawn(); }

// Counts the events of one type a widget gets.
class EventCount final : public QObject {
public:
    EventCount(QWidget* widget, QEvent::Type type) : type_(type) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == type_) ++count;
        return false;
    }

private:
    QEvent::Type type_;
};

TEST_F(CallerListViewTest, ANewCallDrawsOnlyWhatItChanges) {
    fMain& w = LoadList();
    std::vector<CallerRow> history;
    for (int i = 0; i < 5000; ++i) history.push_back(Call(i));
    w.FillCallerList(std::move(history));
    QApplication::processEvents();
    EventCount rows(w.Controls().ListView1->viewport(), QEvent::Paint);
    EventCount heads(w.Controls().ListView1->header()->viewport(), QEvent::Paint);
    EventCount bar(w.Controls().ListView1->verticalScrollBar(), QEvent::Paint);
    EventCount statusLayout(w.statusBar(), QEvent::LayoutRequest);
    for (int i = 0; i < 5; ++i) {
        const int row = w.Controls().Calls->AddOpenRow(Call(5000 + i));
        GoTo(w, *w.Controls().ListView1, row);
        w.SetPanelText(2 + i % 2, i % 2 ? "Ring" : "In Use");
        QApplication::processEvents();
    }
    EXPECT_GT(rows.count, 0);
    // The heads show nothing of the row chosen.
    EXPECT_EQ(heads.count, 0);
    // At 5,000 rows the slider stays where it was drawn.
    EXPECT_EQ(bar.count, 0);
    // A line's panel changes its text, never its size.
    EXPECT_EQ(statusLayout.count, 0);
    EXPECT_EQ(w.PanelText(3), "Ring");
    // Once the slider moves, the bar is drawn again.
    w.Controls().ListView1->scrollToTop();
    QApplication::processEvents();
    EXPECT_GT(bar.count, 0);
}

// A list filling up moves and shortens the slider at every call, and the
// bar draws only where it was and is; once the calls are drawn, nothing
// is drawn again until something changes.
TEST_F(CallerListViewTest, AListAtRestDrawsNothing) {
    fMain& w = LoadList();
    for (int i = 0; i < 60; ++i) {
        GoTo(w, *w.Controls().ListView1, w.Controls().Calls->AddOpenRow(Call(i)));
        QApplication::processEvents();
    }
    QApplication::processEvents();
    EventCount bar(w.Controls().ListView1->verticalScrollBar(), QEvent::Paint);
    EventCount rows(w.Controls().ListView1->viewport(), QEvent::Paint);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_EQ(bar.count, 0);
    EXPECT_EQ(rows.count, 0);
}

}  // namespace
}  // namespace mainwindow
