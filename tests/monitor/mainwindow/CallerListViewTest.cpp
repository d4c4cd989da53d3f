// The caller list as the user sees it stays what it was: the column
// widths are those a full measure of every row gives, the pixels and the
// keys are those of the list view the window had before, and a row added
// at the end, drawn without drawing the whole list again, leaves on screen
// exactly what a fresh drawing shows.
#include "MainWindowFixture.h"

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

const char* const kNames[] = {"Petra Lindqvo", "Unknown Name", "Wolfgang Amadeus Mozart-Habsburg Lothr", "Bo",
                              "Outgoing Call", "Åsa Öberg"};

// Varied calls: one- and two-digit lines, durations up to hours, empty
// cells, both directions.
CallerRow Call(int i) {
    char time[32];
    std::snprintf(time, sizeof time, "%02d/%02d   %02d:%02d%s", i % 12 + 1, i % 28 + 1, i % 12 + 1, (i * 7) % 60,
                  i % 2 ? "am" : "pm");
    const std::string duration = i % 4 ? "0" + std::to_string(i % 10) + ":4" + std::to_string(i % 10)
                                       : (i % 8 ? "1:02:03" : " ");
    return {std::to_string(i % 12 + 1), platform::ToAnsi(QString::fromUtf8(kNames[i % 6])),
            "(555) 123-" + std::to_string(1000 + i * 37), time, i % 3 ? "In" : "Out", duration,
            i % 2 ? "Yes" : "", i % 3 ? "  " + std::to_string(i % 9) : ""};
}

// What the window last put on screen where the widget is.
QImage OnScreen(QWidget* widget) {
    QWidget* top = widget->window();
    const QPixmap all = top->screen()->grabWindow(top->winId());
    return all.copy(QRect(widget->mapTo(top, QPoint(0, 0)), widget->size())).toImage().convertToFormat(QImage::Format_RGB32);
}

class CallerListViewTest : public MainWindowFixture {
protected:
    fMain& LoadList(const std::string& model = "4", bool gridLines = false) {
        UseFixture("Quorvane-serial4.ini");
        Set("Options", "ScreenView", "1");
        Set("Ports", "DrolmHardware", model);
        platform::userstore::Write(DataFolders::kApplicationTitle, "Options", "GridLines", gridLines ? "1" : "0");
        fMain& w = Load();
        QApplication::setActiveWindow(&w);
        QApplication::processEvents();
        return w;
    }

    // The list view as the window built it before: a tree without roots,
    // on the same rows, laid over the list.
    QTreeView& OldList(fMain& w) {
        // The window owns it: it goes with the window.
        old_ = new QTreeView(w.ListView1->parentWidget());
        QTreeView& old = *old_;
        old.setModel(w.SortedCalls);
        old.setRootIsDecorated(false);
        old.setUniformRowHeights(true);
        old.setSelectionBehavior(QAbstractItemView::SelectRows);
        old.setEditTriggers(QAbstractItemView::NoEditTriggers);
        old.setFrameShape(QFrame::NoFrame);
        old.header()->setStretchLastSection(false);
        old.header()->setSectionsClickable(true);
        old.header()->setSortIndicatorShown(false);
        old.setDragEnabled(true);
        old.setDragDropMode(QAbstractItemView::DragOnly);
        if (w.ListView1->property("gridLines").toBool())
            old.setStyleSheet("QTreeView::item { border-bottom: 1px solid #d0d0d0; border-right: 1px solid #d0d0d0; }");
        old.setGeometry(w.ListView1->geometry());
        old.show();
        Match(w);
        return old;
    }
    // The old list takes the new one's columns, sort arrow and current row.
    void Match(fMain& w) {
        QHeaderView* now = w.ListView1->header();
        for (int c = 0; c < CallerListModel::ColumnCount; ++c) {
            old_->setColumnHidden(c, w.ListView1->isColumnHidden(c));
            old_->setColumnWidth(c, w.ListView1->columnWidth(c));
        }
        old_->header()->setSortIndicatorShown(now->isSortIndicatorShown());
        old_->header()->setSortIndicator(now->sortIndicatorSection(), now->sortIndicatorOrder());
    }
    // Each view drawn with the focus, as it is in front of the other.
    QImage Drawn(QWidget* view, QWidget* other) {
        other->hide();
        view->show();
        view->raise();
        view->setFocus();
        QApplication::processEvents();
        QImage picture = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
        other->show();
        return picture;
    }
    void ExpectSamePicture(fMain& w, const std::string& state) {
        Match(w);
        const QImage now = Drawn(w.ListView1, old_.data());
        const QImage before = Drawn(old_.data(), w.ListView1);
        EXPECT_TRUE(now == before) << state;
        if (now != before) {
            now.save(QString::fromStdString(state) + "-now.png");
            before.save(QString::fromStdString(state) + "-before.png");
        }
    }
    // Both views show the row (source row) and have it current, as a new call does.
    void GoTo(fMain& w, QAbstractItemView& view, int row) {
        const QModelIndex index = w.SortedCalls->mapFromSource(w.Calls->index(row, 0));
        view.setCurrentIndex(index);
        view.scrollTo(index);
    }

    // Rows added at the end, one at a time and in bulk, scrolled to, sorted
    // and deleted: after each step the screen shows what a fresh drawing of
    // the list shows.
    void ExpectScreenAsFreshlyDrawn() {
        fMain& w = LoadList();
        // A window manager maps the window in its own time.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        const auto expectFresh = [&](const std::string& step) {
            // The scroll bar sees in one pass of the event loop whether it
            // looks different, and is drawn in the next.
            QApplication::processEvents();
            QApplication::processEvents();
            const QImage shown = OnScreen(w.ListView1);
            const QImage fresh = w.ListView1->grab().toImage().convertToFormat(QImage::Format_RGB32);
            EXPECT_TRUE(shown == fresh) << step;
        };
        // Few rows: each new one lands in view.
        for (int i = 0; i < 3; ++i) w.Calls->AddRow(Call(i));
        expectFresh("first rows");
        int next = 3;
        const auto newCall = [&] {
            const int row = w.Calls->AddOpenRow(Call(next++));
            GoTo(w, *w.ListView1, row);
        };
        newCall();
        expectFresh("a call in view");
        // The list fills, scrolls to each new call, and goes on past the end.
        for (int i = 0; i < 60; ++i) newCall();
        expectFresh("calls past the end");
        newCall();
        expectFresh("one more");
        // Scrolled back to the top, new calls at the end change only the bar.
        w.ListView1->scrollToTop();
        QApplication::processEvents();
        for (int i = 0; i < 3; ++i) w.Calls->AddRow(Call(next++));
        expectFresh("calls below the view");
        // Sorted, a call lands among the others.
        emit w.ListView1->header()->sectionClicked(CallerListModel::Name);
        QApplication::processEvents();
        newCall();
        expectFresh("a call in sorted order");
        // Many rows in one step, as the history reload brings them.
        std::vector<CallerRow> history;
        for (int i = 0; i < 500; ++i) history.push_back(Call(next++));
        emit w.ListView1->header()->sectionClicked(CallerListModel::DateTime);
        w.Calls->AppendRows(std::move(history));
        w.AdjustForScrollBars();
        expectFresh("history appended");
        w.ListDelete();
        expectFresh("a row deleted");
    }
    QPointer<QTreeView> old_;
};

// What the columns must be: every row measured by the old list, which
// measures all rows when told to, and the same layout rules.
std::vector<int> FullMeasureWidths(fMain& w, QTreeView& old, int model) {
    old.header()->setResizeContentsPrecision(-1);
    ColumnWidths fitted{};
    for (int c : kContentSizedColumns) {
        int fits = 0;
        if (!w.ListView1->isColumnHidden(c)) {
            old.resizeColumnToContents(c);
            fits = old.columnWidth(c);
        }
        const int head = old.header()->fontMetrics().horizontalAdvance(
                             platform::FromAnsi(CallerListModel::Heading(c))) + 16;
        fitted[static_cast<std::size_t>(c)] = ToTwips(std::max(fits, head));
    }
    const ColumnWidths twips = CallerListColumns(ToTwips(w.ListView1->viewport()->width()), fitted, model);
    std::vector<int> pixels;
    for (int width : twips) pixels.push_back(ToPixels(width));
    return pixels;
}

std::vector<int> Widths(fMain& w) {
    std::vector<int> widths;
    for (int c = 0; c < CallerListModel::ColumnCount; ++c)
        widths.push_back(w.ListView1->isColumnHidden(c) ? 0 : w.ListView1->columnWidth(c));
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
        w.Calls->AppendRows(history);
        for (int i = 1500; i < 1510; ++i) w.Calls->AddOpenRow(Call(i));
        const auto check = [&](const char* step) {
            w.ColumnResize();
            EXPECT_EQ(Widths(w), FullMeasureWidths(w, old, std::stoi(model))) << step;
        };
        check("appended");
        // A call ends with a long duration; the widest rows go.
        CallerRow done = w.Calls->Row(1505);
        done.duration = "99:59:59";
        w.Calls->SetRow(1505, done);
        check("completed");
        w.Calls->RemoveRow(1505);
        w.Calls->RemoveRow(7);
        w.Calls->RemoveRow(5);
        w.Calls->RemoveRow(3);
        check("removed");
        // The grid lines give the cells borders: every width is measured again.
        w.Menu["&Grid Lines"]->trigger();
        old.setStyleSheet("QTreeView::item { border-bottom: 1px solid #d0d0d0; border-right: 1px solid #d0d0d0; }");
        check("grid lines");
        w.Calls->Clear();
        check("cleared");
        window_.reset();
    }
}

TEST_F(CallerListViewTest, DrawnAndMovedThroughAsTheOldListWas) {
    struct Case { const char* model; bool grid; };
    for (const Case& c : {Case{"4", false}, Case{"5", false}, Case{"4", true}}) {
        SCOPED_TRACE(std::string(c.model) + (c.grid ? " grid" : ""));
        fMain& w = LoadList(c.model, c.grid);
        for (int i = 0; i < 60; ++i) w.Calls->AddRow(Call(i));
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
        GoTo(w, *w.ListView1, 59);
        GoTo(w, old, 59);
        ExpectSamePicture(w, "newest-chosen");
        for (Qt::Key key : {Qt::Key_Up, Qt::Key_PageUp, Qt::Key_PageUp, Qt::Key_Home, Qt::Key_PageDown, Qt::Key_Down,
                            Qt::Key_End, Qt::Key_Right, Qt::Key_Left}) {
            QTest::keyClick(w.ListView1, key);
            QTest::keyClick(&old, key);
            EXPECT_EQ(w.ListView1->currentIndex().row(), old.currentIndex().row()) << key;
            ExpectSamePicture(w, "key-" + std::to_string(key));
        }
        emit w.ListView1->header()->sectionClicked(CallerListModel::Name);
        emit w.ListView1->header()->sectionClicked(CallerListModel::Name);
        ExpectSamePicture(w, "sorted-by-name-descending");
        window_.reset();
    }
}


TEST_F(CallerListViewTest, RowsAddedAtTheEndLeaveOnScreenWhatAFreshDrawingShows) { ExpectScreenAsFreshlyDrawn(); }

// The same on an X server, where the window's picture is also kept by the
// server and scrolled there.
class CallerListOnX : public CallerListViewTest {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X server: run under xvfb-run";
        CallerListViewTest::SetUp();
    }
};

TEST_F(CallerListOnX, RowsAddedAtTheEndLeaveOnTheServerWhatAFreshDrawingShows) { ExpectScreenAsFreshlyDrawn(); }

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
    EventCount rows(w.ListView1->viewport(), QEvent::Paint);
    EventCount heads(w.ListView1->header()->viewport(), QEvent::Paint);
    EventCount bar(w.ListView1->verticalScrollBar(), QEvent::Paint);
    EventCount statusLayout(w.statusBar(), QEvent::LayoutRequest);
    for (int i = 0; i < 5; ++i) {
        const int row = w.Calls->AddOpenRow(Call(5000 + i));
        GoTo(w, *w.ListView1, row);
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
    w.ListView1->scrollToTop();
    QApplication::processEvents();
    EXPECT_GT(bar.count, 0);
}

// A list filling up moves and shortens the slider at every call, and the
// bar draws only where it was and is; once the calls are drawn, nothing
// is drawn again until something changes.
TEST_F(CallerListViewTest, AListAtRestDrawsNothing) {
    fMain& w = LoadList();
    for (int i = 0; i < 60; ++i) {
        GoTo(w, *w.ListView1, w.Calls->AddOpenRow(Call(i)));
        QApplication::processEvents();
    }
    QApplication::processEvents();
    EventCount bar(w.ListView1->verticalScrollBar(), QEvent::Paint);
    EventCount rows(w.ListView1->viewport(), QEvent::Paint);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_EQ(bar.count, 0);
    EXPECT_EQ(rows.count, 0);
}

}  // namespace
}  // namespace mainwindow
