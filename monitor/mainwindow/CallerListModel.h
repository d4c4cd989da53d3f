#pragma once
// The caller list's rows: one per call, eight text columns as the call
// pipeline fills them. The list view shows it; sorting is the proxy's.
//
// Nothing a row change does grows with the list: a call's row is found
// again through the open rows of its line, and the columns that fit their
// contents know their widest text from counts kept as rows come and go.
#include "monitor/mainwindow/CallerListColumn.h"
#include "monitor/mainwindow/TextWidthCounts.h"

#include <QAbstractTableModel>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace mainwindow {

// Windows-1252 texts, as the pipeline and the call log hold them.
struct CallerRow {
    std::string line, name, number, dateTime, type, duration, answered, ring;
};

class CallerListModel final : public QAbstractTableModel, public CallerListColumn {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Heads and alignments of the eight columns, in column order.
    static const char* Heading(int column);
    static Qt::Alignment Alignment(int column);
    // What a cell holding text gives the view for a role.
    static QVariant CellData(const std::string& text, int column, int role);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // Rows can be dragged (onto the phonebook window's phone boxes).
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Row numbers are 0-based here; the window speaks 1-based rows.
    int AddRow(const CallerRow& row);
    // Many rows at the end in one step (one insertion for the view), as a
    // reload of the call history fills the list: the rows arrive in list
    // order, oldest first, and go when the step ends, their texts in the
    // list's store. Returns the row of the first one. Rows added so are
    // finished calls: none is open.
    int AppendRows(std::vector<CallerRow> rows);
    CallerRow Row(int row) const;
    void SetRow(int row, const CallerRow& value);
    void RemoveRow(int row);
    void Clear();
    int Count() const { return static_cast<int>(rows_.size()); }
    static const std::string& Cell(const CallerRow& row, int column);

    // The row of a call that has begun and not ended: added like AddRow and
    // kept among the open rows of its line until CloseRow. A line holds a
    // few at most; the oldest of a line whose calls never end (units that
    // report caller ID only) is dropped when another opens.
    static constexpr std::size_t kOpenRowsPerLine = 4;
    int AddOpenRow(const CallerRow& row);
    // The open rows of a line (its row's Line text), oldest first.
    std::vector<int> OpenRows(const std::string& line) const;
    void CloseRow(int row);

    // The columns whose widest text is counted (those sized to their
    // contents); set before rows are added.
    void CountWidths(std::vector<int> columns);
    // The width of the widest text in a counted column, measure giving a
    // text's width; -1 when the list is empty or the column is not counted.
    int WidestText(int column, const TextWidthCounts::Measure& measure);
    // The cells look different (font, style): measure every text again.
    void ForgetWidths();

private:
    // A row as the list holds it: the eight cells one after another in the
    // list's text store, each ending where ends says. A row takes no
    // allocation of its own; a long list takes about a third of the memory
    // of eight texts a row.
    struct StoredRow {
        const char* cells = nullptr;
        std::array<std::uint32_t, ColumnCount> ends{};
        std::size_t Length() const { return ends.back(); }
    };
    // The rows' texts, in blocks that never move, so a row added to a long
    // list copies nothing else.
    class TextStore {
    public:
        char* Take(std::size_t length);
        std::size_t Held() const { return held_; }

    private:
        std::vector<std::unique_ptr<char[]>> blocks_;
        char* free_ = nullptr;
        std::size_t left_ = 0;
        std::size_t held_ = 0;
    };
    StoredRow Stored(const CallerRow& row);
    // A row's texts are no longer used (changed or removed); the store is
    // made again once such texts outweigh the rows'.
    void LetGo(const StoredRow& row);
    static std::string_view CellText(const StoredRow& row, int column);
    static std::string StoredCell(const StoredRow& row, int column) { return std::string(CellText(row, column)); }
    const StoredRow& Held(int row) const { return rows_.at(static_cast<std::size_t>(row)); }
    void Counted(const StoredRow& row, bool add);

    std::vector<StoredRow> rows_;
    TextStore texts_;
    std::size_t letGo_ = 0;  // bytes of the store no row uses
    std::map<std::string, std::vector<int>> openRows_;  // by line
    std::array<std::unique_ptr<TextWidthCounts>, ColumnCount> widths_;
};

// With $QUORVANE_CALLER_LIST_LOG set, each row added or completed is
// appended to that file: its eight cells joined by TAB, then LF.
void NoteCallerRow(const CallerRow& row);

}  // namespace mainwindow
