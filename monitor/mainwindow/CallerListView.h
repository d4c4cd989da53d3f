#pragma once
// The caller list's view: a table of uniform rows that looks and answers
// the keys as a flat list of calls does. A row added at the end costs the
// same at any list length: the view takes the new length and draws the new
// row where it lands, without laying out or redrawing the rows it has.
#include <QTableView>

#include <string>

class QHeaderView;

namespace mainwindow {

class CallerListView final : public QTableView {
    Q_OBJECT
public:
    explicit CallerListView(QWidget* parent = nullptr);
    ~CallerListView() override;

    // The column heads.
    QHeaderView* header() const;
    void setModel(QAbstractItemModel* model) override;
    void setSelectionModel(QItemSelectionModel* selection) override;

    // The width a cell of the column needs for text, measured as the view
    // measures a column to fit its contents.
    int CellWidth(int column, const std::string& text) const;
    // The height every row takes.
    int RowHeight() const;

signals:
    // The font or the style changed: cells measured before need measuring again.
    void CellLookChanged();

protected:
    bool event(QEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;
    void verticalScrollbarValueChanged(int value) override;

private:
    void RowsAboutToBeInserted(const QModelIndex& parent, int first, int last);
    void RowsCounted(int oldCount, int newCount);
    void FitRowHeight();
    // The top row's offset for the scroll bar's value; the shift it made.
    int AlignTopRow();

    class Probe;
    class Heads;
    Probe* probe_;
    QMetaObject::Connection aboutToInsert_;
    bool appending_ = false;
};

}  // namespace mainwindow
