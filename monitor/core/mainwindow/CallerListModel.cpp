/*
 * A flat Qt table model over a vector of CallerRow, with eight text columns whose heads and
 * alignments come from one static table in Column order. data() and headerData() turn the
 * Windows-1252 texts into QString through platform::FromAnsi, and they add vertical centring to
 * each column's alignment. AddRow, SetRow, RemoveRow and Clear wrap each change to the vector in
 * Qt's begin/end or dataChanged notifications, so attached views and proxies stay in step.
 * NoteCallerRow sits beside the model and writes rows to a file, which lets outside programs
 * follow the list.
 */
#include "monitor/core/mainwindow/CallerListModel.h"

#include "platform/AnsiText.h"

#include <cstdio>
#include <cstdlib>

namespace mainwindow {

namespace {

struct ColumnHead {
    const char* text;
    Qt::Alignment alignment;
};

// Indexed by the Column enum, so the order here must match the enum; ColumnCount sizes it.
const ColumnHead kHeads[CallerListModel::ColumnCount] = {
    {"Line", Qt::AlignLeft},
    {"Name", Qt::AlignLeft},
    {"Number", Qt::AlignRight},
    {" Date          Time ", Qt::AlignHCenter},
    {"Type", Qt::AlignLeft},
    {"Duration", Qt::AlignRight},
    {"Answered", Qt::AlignHCenter},
    {"Ring", Qt::AlignHCenter},
};

}  // namespace

const char* CallerListModel::Heading(int column) {
    // A section outside 0..7, such as 8, gets an empty head instead of an out-of-range read.
    return column >= 0 && column < ColumnCount ? kHeads[column].text : "";
}

Qt::Alignment CallerListModel::Alignment(int column) {
    return column >= 0 && column < ColumnCount ? kHeads[column].alignment : Qt::AlignLeft;
}

const std::string& CallerListModel::Cell(const CallerRow& row, int column) {
    switch (column) {
    case Line: return row.line;
    case Name: return row.name;
    case Number: return row.number;
    case DateTime: return row.dateTime;
    case Type: return row.type;
    case Duration: return row.duration;
    case Answered: return row.answered;
    // The default covers Ring and also any column out of range, so every column gets a reference
    // into the row, and that reference is valid only as long as the row lives.
    default: return row.ring;
    }
}

void NoteCallerRow(const CallerRow& row) {
    // Programs that watch the monitor from outside (the whole-program tests,
    // a kiosk display) name a file here; nothing is written otherwise.
    static const char* path = std::getenv("QUORVANE_CALLER_LIST_LOG");
    if (path == nullptr || *path == '\0') return;
    std::string line;
    for (int column = 0; column < CallerListModel::ColumnCount; ++column)
        line += (column ? "\t" : "") + CallerListModel::Cell(row, column);
    // Binary append keeps the "\n" from being translated. If the file cannot be opened, the row is
    // skipped silently.
    if (std::FILE* out = std::fopen(path, "ab")) {
        std::fputs((line + "\n").c_str(), out);
        std::fclose(out);
    }
}

// Only the invisible root has rows, which keeps the model a flat table with no children.
int CallerListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Count(); }
int CallerListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant CallerListModel::data(const QModelIndex& index, int role) const {
    // The column is not checked here; an out-of-range column falls through to Cell's default and
    // to Alignment's AlignLeft.
    if (!index.isValid() || index.row() >= Count()) return {};
    if (role == Qt::DisplayRole) return platform::FromAnsi(Cell(Row(index.row()), index.column()));
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Alignment(index.column()) | Qt::AlignVCenter);
    return {};
}

QVariant CallerListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return {};
    if (role == Qt::DisplayRole) return platform::FromAnsi(Heading(section));
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Alignment(section) | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags CallerListModel::flags(const QModelIndex& index) const {
    // Only real cells can be dragged, never the root index.
    return QAbstractTableModel::flags(index) | (index.isValid() ? Qt::ItemIsDragEnabled : Qt::NoItemFlags);
}

int CallerListModel::AddRow(const CallerRow& row) {
    // The new row goes at index Count(), and this is announced before the push so views see a
    // consistent count.
    beginInsertRows({}, Count(), Count());
    rows_.push_back(row);
    endInsertRows();
    // Gives the 0-based index of the appended row; for example, the first row added returns 0.
    return Count() - 1;
}

void CallerListModel::SetRow(int row, const CallerRow& value) {
    if (row < 0 || row >= Count()) return;
    rows_[static_cast<std::size_t>(row)] = value;
    // Repaints all eight columns of the row, from 0 to ColumnCount - 1.
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

void CallerListModel::RemoveRow(int row) {
    if (row < 0 || row >= Count()) return;
    // Must come before the erase, because Qt reads the row while it still exists.
    beginRemoveRows({}, row, row);
    rows_.erase(rows_.begin() + row);
    endRemoveRows();
}

void CallerListModel::Clear() {
    beginResetModel();
    rows_.clear();
    endResetModel();
}

}  // namespace mainwindow
