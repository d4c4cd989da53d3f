#pragma once
// The caller list in a loaded main window beside the list view the window
// had before, and a check that what the screen shows after rows are added
// is what a fresh drawing of the list shows.
#include "tests/monitor/mainwindow/MainWindowFixture.h"
#include "tests/support/Waiting.h"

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

inline const char* const kNames[] = {"Petra Lindqvo", "Unknown Name", "Wolfgang Amadeus Mozart-Habsburg Lothr",
                                     "Bo", "Outgoing Call", "Åsa Öberg"};

// Varied calls: one- and two-digit lines, durations up to hours, empty
// cells, both directions.
inline CallerRow Call(int i) {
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
inline QImage OnScreen(QWidget* widget) {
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
        old_ = new QTreeView(w.Controls().ListView1->parentWidget());
        QTreeView& old = *old_;
        old.setModel(w.Controls().SortedCalls);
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
        if (w.Controls().ListView1->property("gridLines").toBool())
            old.setStyleSheet("QTreeView::item { border-bottom: 1px solid #d0d0d0; border-right: 1px solid #d0d0d0; }");
        old.setGeometry(w.Controls().ListView1->geometry());
        old.show();
        Match(w);
        return old;
    }
    // The old list takes the new one's columns, sort arrow and current row.
    void Match(fMain& w) {
        QHeaderView* now = w.Controls().ListView1->header();
        for (int c = 0; c < CallerListModel::ColumnCount; ++c) {
            old_->setColumnHidden(c, w.Controls().ListView1->isColumnHidden(c));
            old_->setColumnWidth(c, w.Controls().ListView1->columnWidth(c));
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
        const QImage now = Drawn(w.Controls().ListView1, old_.data());
        const QImage before = Drawn(old_.data(), w.Controls().ListView1);
        EXPECT_TRUE(now == before) << state;
        if (now != before) {
            now.save(QString::fromStdString(state) + "-now.png");
            before.save(QString::fromStdString(state) + "-before.png");
        }
    }
    // Both views show the row (source row) and have it current, as a new call does.
    void GoTo(fMain& w, QAbstractItemView& view, int row) {
        const QModelIndex index = w.Controls().SortedCalls->mapFromSource(w.Controls().Calls->index(row, 0));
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
            // looks different, and is drawn in the next; on X the server
            // shows the drawing when it has taken it, in its own time. What
            // a row left behind wrongly stays, so the wait ends without it.
            QApplication::processEvents();
            QApplication::processEvents();
            const auto freshlyDrawn = [&] {
                return OnScreen(w.Controls().ListView1) == w.Controls().ListView1->grab().toImage().convertToFormat(QImage::Format_RGB32);
            };
            EXPECT_TRUE(qvtest::WaitFor(freshlyDrawn, 5000)) << step;
        };
        // Few rows: each new one lands in view.
        for (int i = 0; i < 3; ++i) w.Controls().Calls->AddRow(Call(i));
        expectFresh("first rows");
        int next = 3;
        const auto newCall = [&] {
            const int row = w.Controls().Calls->AddOpenRow(Call(next++));
            GoTo(w, *w.Controls().ListView1, row);
        };
        newCall();
        expectFresh("a call in view");
        // The list fills, scrolls to each new call, and goes on past the end.
        for (int i = 0; i < 60; ++i) newCall();
        expectFresh("calls past the end");
        newCall();
        expectFresh("one more");
        // Scrolled back to the top, new calls at the end change only the bar.
        w.Controls().ListView1->scrollToTop();
        QApplication::processEvents();
        for (int i = 0; i < 3; ++i) w.Controls().Calls->AddRow(Call(next++));
        expectFresh("calls below the view");
        // Sorted, a call lands among the others.
        emit w.Controls().ListView1->header()->sectionClicked(CallerListModel::Name);
        QApplication::processEvents();
        newCall();
        expectFresh("a call in sorted order");
        // Many rows in one step, as the history reload brings them.
        std::vector<CallerRow> history;
        for (int i = 0; i < 500; ++i) history.push_back(Call(next++));
        emit w.Controls().ListView1->header()->sectionClicked(CallerListModel::DateTime);
        w.Controls().Calls->AppendRows(std::move(history));
        w.AdjustForScrollBars();
        expectFresh("history appended");
        w.ListDelete();
        expectFresh("a row deleted");
    }
    QPointer<QTreeView> old_;
};

}  // namespace mainwindow
