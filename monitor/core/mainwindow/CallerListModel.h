#pragma once
// The caller list's rows: one per call, eight text columns as the call
// pipeline fills them. The list view shows it; sorting is the proxy's.
#include <QAbstractTableModel>

#include <array>
#include <string>
#include <vector>

namespace mainwindow {

// Windows-1252 texts, as the pipeline and the call log hold them.
struct CallerRow {
    std::string line, name, number, dateTime, type, duration, answered, ring;
};

class CallerListModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Line, Name, Number, DateTime, Type, Duration, Answered, Ring, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    // Heads and alignments of the eight columns, in column order.
    static const char* Heading(int column);
    static Qt::Alignment Alignment(int column);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // Rows can be dragged (onto the phonebook window's phone boxes).
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Row numbers are 0-based here; the window speaks 1-based rows.
    int AddRow(const CallerRow& row);
    const CallerRow& Row(int row) const { return rows_.at(static_cast<std::size_t>(row)); }
    void SetRow(int row, const CallerRow& value);
    void RemoveRow(int row);
    void Clear();
    int Count() const { return static_cast<int>(rows_.size()); }
    static const std::string& Cell(const CallerRow& row, int column);

private:
    std::vector<CallerRow> rows_;
};

// With $QUORVANE_CALLER_LIST_LOG set, each row added or completed is
// appended to that file: its eight cells joined by TAB, then LF.
void NoteCallerRow(const CallerRow& row);

}  // namespace mainwindow
