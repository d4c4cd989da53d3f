#include "monitor/mainwindow/CallerListView.h"

#include "monitor/mainwindow/CallerListModel.h"
#include "monitor/mainwindow/ListScrollBar.h"
#include "platform/SettledDrawing.h"

#include <QAbstractItemDelegate>
#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollBar>

#include <algorithm>
#include <map>
#include <utility>

namespace mainwindow {

// One row holding the text being measured, answering as a caller-list
// cell holding it would.
class CallerListView::Probe final : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 1; }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : CallerListModel::ColumnCount;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        return CallerListModel::CellData(text, index.column(), role);
    }
    std::string text;
};

// The column heads. A row added through the sorting proxy makes a header
// forget the room its heads need, and the view asks for that room at every
// row: each head's size is kept here until its text, font or style changes.
class CallerListView::Heads final : public QHeaderView {
public:
    explicit Heads(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

    void setModel(QAbstractItemModel* model) override {
        QObject::disconnect(headsChanged_);
        QHeaderView::setModel(model);
        sizes_.clear();
        if (model)
            headsChanged_ = connect(model, &QAbstractItemModel::headerDataChanged, this, [this](Qt::Orientation turn) {
                if (turn == Qt::Horizontal) sizes_.clear();
            });
    }

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override {
        // The sort arrow takes room in the head it marks.
        const bool marked = isSortIndicatorShown() && sortIndicatorSection() == logicalIndex;
        const auto key = std::make_pair(logicalIndex, marked);
        const auto known = sizes_.find(key);
        if (known != sizes_.end()) return known->second;
        return sizes_[key] = QHeaderView::sectionSizeFromContents(logicalIndex);
    }

    bool event(QEvent* event) override {
        const auto type = event->type();
        if (type == QEvent::FontChange || type == QEvent::StyleChange || type == QEvent::LayoutDirectionChange)
            sizes_.clear();
        return QHeaderView::event(event);
    }

private:
    mutable std::map<std::pair<int, bool>, QSize> sizes_;
    QMetaObject::Connection headsChanged_;
};

CallerListView::CallerListView(QWidget* parent) : QTableView(parent), probe_(new Probe(this)) {
    setHorizontalHeader(new Heads(this));
    // A flat list of calls: whole rows, one at a time, no grid of its own
    // (the grid lines are the items' borders), no row heads, Tab leaves.
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setShowGrid(false);
    setWordWrap(false);
    setTabKeyNavigation(false);
    setCornerButtonEnabled(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setVerticalScrollBar(new ListScrollBar(Qt::Vertical, this));
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    QHeaderView* heads = horizontalHeader();
    heads->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    heads->setHighlightSections(false);
    // The heads can be dragged into another order, all but the first.
    heads->setSectionsMovable(true);
    heads->setFirstSectionMovable(false);
    // A change of the row count is seen here first, so that rows added at
    // the end do not lay out and draw the whole list again.
    QObject::disconnect(verticalHeader(), &QHeaderView::sectionCountChanged, this, nullptr);
    connect(verticalHeader(), &QHeaderView::sectionCountChanged, this, &CallerListView::RowsCounted);
    // Each call scrolls the list by a row: its next drawing need not wait.
    platform::SettleDrawingOf(viewport());
    FitRowHeight();
}

CallerListView::~CallerListView() = default;

QHeaderView* CallerListView::header() const { return horizontalHeader(); }

void CallerListView::setModel(QAbstractItemModel* model) {
    QObject::disconnect(aboutToInsert_);
    QTableView::setModel(model);
    if (model)
        aboutToInsert_ = connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this,
                                 &CallerListView::RowsAboutToBeInserted);
}

void CallerListView::setSelectionModel(QItemSelectionModel* selection) {
    QTableView::setSelectionModel(selection);
    // The heads show nothing of the choice (no section is highlighted), yet
    // a whole row chosen would draw every head again at each call.
    if (selection) QObject::disconnect(selection, &QItemSelectionModel::selectionChanged, horizontalHeader(), nullptr);
}

void CallerListView::RowsAboutToBeInserted(const QModelIndex& parent, int first, int /*last*/) {
    appending_ = !parent.isValid() && first == model()->rowCount();
}

void CallerListView::RowsCounted(int oldCount, int newCount) {
    const bool appended = appending_ && newCount > oldCount;
    appending_ = false;
    if (!appended) {
        rowCountChanged(oldCount, newCount);
        return;
    }
    // The rows above stay where they are: only the scroll range and the
    // new rows, where they show, change.
    updateGeometries();
    const int top = std::max(0, rowViewportPosition(oldCount));
    if (top < viewport()->height()) viewport()->update(0, top, viewport()->width(), viewport()->height() - top);
}

int CallerListView::CellWidth(int column, const std::string& text) const {
    probe_->text = text;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QModelIndex index = probe_->index(0, column);
    QAbstractItemDelegate* delegate = itemDelegateForColumn(column);
    return (delegate ? delegate : itemDelegate())->sizeHint(option, index).width();
}

int CallerListView::RowHeight() const { return verticalHeader()->defaultSectionSize(); }

void CallerListView::FitRowHeight() {
    // Every row is as high as a row of one-line texts.
    probe_->text = "0";
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect.setWidth(-1);
    int height = 1;
    for (int column = 0; column < CallerListModel::ColumnCount; ++column) {
        QAbstractItemDelegate* delegate = itemDelegateForColumn(column);
        height = std::max(height, (delegate ? delegate : itemDelegate())->sizeHint(option, probe_->index(0, column)).height());
    }
    if (height != verticalHeader()->defaultSectionSize()) verticalHeader()->setDefaultSectionSize(height);
}

int CallerListView::AlignTopRow() {
    // As in a list, the top row is always whole: scrolled to the end, the
    // room left over stays below the last row.
    QHeaderView* rows = verticalHeader();
    if (verticalScrollMode() != ScrollPerItem || rows->count() == 0) return 0;
    const int top = rows->sectionPosition(rows->logicalIndex(std::min(verticalScrollBar()->value(), rows->count() - 1)));
    const int shift = rows->offset() - top;
    if (shift != 0) rows->setOffset(top);
    return shift;
}

void CallerListView::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    if (const int shift = AlignTopRow()) viewport()->scroll(0, shift);
}

void CallerListView::updateGeometries() {
    const int before = verticalHeader()->offset();
    QTableView::updateGeometries();
    AlignTopRow();
    if (verticalHeader()->offset() != before) viewport()->update();
}

void CallerListView::verticalScrollbarValueChanged(int value) {
    // The base asks the X server where the pointer is, a round trip at
    // every call scrolled into view, to see which row it hovers now; with
    // the pointer elsewhere no row is hovered.
    if (viewport()->underMouse()) QTableView::verticalScrollbarValueChanged(value);
}

bool CallerListView::event(QEvent* event) {
    const bool handled = QTableView::event(event);
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange) {
        FitRowHeight();
        emit CellLookChanged();
    }
    return handled;
}

QModelIndex CallerListView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const QModelIndex current = currentIndex();
    const int column = current.isValid() ? current.column() : 0;
    switch (action) {
    case MoveHome:
    case MoveEnd: {
        // Home and End go to the first and the last call.
        const int rows = model() ? model()->rowCount(rootIndex()) : 0;
        if (rows == 0) return current;
        return model()->index(action == MoveHome ? 0 : rows - 1, column, rootIndex());
    }
    case MovePageUp:
    case MovePageDown: {
        // A page is the view's height from the top of the current row.
        const int rows = model() ? model()->rowCount(rootIndex()) : 0;
        if (rows == 0 || !current.isValid()) return QTableView::moveCursor(action, modifiers);
        QHeaderView* heads = verticalHeader();
        const int from = rowViewportPosition(current.row());
        const int at = heads->visualIndexAt(action == MovePageUp ? from - viewport()->height()
                                                                 : from + viewport()->height());
        const int row = at >= 0 ? heads->logicalIndex(at) : action == MovePageUp ? 0 : rows - 1;
        return model()->index(row, column, rootIndex());
    }
    case MoveLeft:
    case MoveRight: {
        // Whole rows are chosen, so the arrows across move the view.
        QScrollBar* bar = horizontalScrollBar();
        bar->setValue(bar->value() + (action == MoveLeft ? -bar->singleStep() : bar->singleStep()));
        return current;
    }
    default:
        return QTableView::moveCursor(action, modifiers);
    }
}

}  // namespace mainwindow
