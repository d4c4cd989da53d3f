/*
 * Holds the caller list as a Qt table model. Each row's cells are packed in one run of characters
 * taken from a block store, with cumulative end offsets per column. Adding, changing and removing
 * rows keeps the optional per-column width counts current. Changed and removed rows also add their
 * length to letGo_; once that passes 1 MiB and half the store, the live rows are copied into a
 * fresh store. A per-line list of open rows, at most kOpenRowsPerLine long, is shifted as rows are
 * removed. NoteCallerRow can append each row, tab-separated, to a file named by an environment
 * variable.
 */
#include "monitor/mainwindow/CallerListModel.h"

#include "platform/AnsiText.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace mainwindow {

namespace {

struct ColumnHead {
    const char* text;
    Qt::Alignment alignment;
};

// One entry per column in Column order; Heading and Alignment fall back to "" and AlignLeft
// outside that range.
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
    // Ring and every out-of-range column share this branch, so Cell always returns some cell.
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
    // The file is opened and closed for each row, so a watcher sees each line as soon as it is
    // written; if the open fails, the row is skipped.
    if (std::FILE* out = std::fopen(path, "ab")) {
        std::fputs((line + "\n").c_str(), out);
        std::fclose(out);
    }
}

int CallerListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Count(); }
int CallerListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant CallerListModel::CellData(const std::string& text, int column, int role) {
    if (role == Qt::DisplayRole) return platform::FromAnsi(text);
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Alignment(column) | Qt::AlignVCenter);
    return {};
}

QVariant CallerListModel::data(const QModelIndex& index, int role) const {
    // Only display and alignment are answered, and an index past the last row gives nothing.
    if (!index.isValid() || index.row() >= Count()) return {};
    if (role != Qt::DisplayRole && role != Qt::TextAlignmentRole) return {};
    return CellData(StoredCell(Held(index.row()), index.column()), index.column(), role);
}

char* CallerListModel::TextStore::Take(std::size_t length) {
    // Blocks big enough that a million rows take a few hundred; a text of
    // more than a sixty-fourth of one gets its own.
    constexpr std::size_t kBlock = 256 * 1024;
    if (length == 0) return nullptr;
    held_ += length;
    // kBlock / 64 is 4096 bytes: a 5000-byte row gets its own block, while 100-byte rows share
    // one; a length of 0 takes and counts nothing.
    if (length > kBlock / 64) return blocks_.emplace_back(std::make_unique_for_overwrite<char[]>(length)).get();
    // When the current block's rest is too short, a new block starts and that rest stays unused;
    // held_ counts only what was taken.
    if (length > left_) {
        free_ = blocks_.emplace_back(std::make_unique_for_overwrite<char[]>(kBlock)).get();
        left_ = kBlock;
    }
    char* taken = free_;
    free_ += length;
    left_ -= length;
    return taken;
}

CallerListModel::StoredRow CallerListModel::Stored(const CallerRow& row) {
    StoredRow stored;
    std::size_t length = 0;
    for (int column = 0; column < ColumnCount; ++column) {
        length += Cell(row, column).size();
        // Ends are cumulative: cells "1", "Bob", "555" give ends 1, 4, 7, and CellText reads
        // column c from ends[c-1] to ends[c].
        stored.ends[static_cast<std::size_t>(column)] = static_cast<std::uint32_t>(length);
    }
    // All cells go into one allocation; a row whose cells are all empty takes nothing and keeps a
    // null cells.
    char* cells = texts_.Take(length);
    stored.cells = cells;
    for (int column = 0; column < ColumnCount; ++column) {
        const std::string& cell = Cell(row, column);
        cells = std::copy(cell.begin(), cell.end(), cells);
    }
    return stored;
}

void CallerListModel::LetGo(const StoredRow& row) {
    letGo_ += row.Length();
    // Example: 1.5 MiB let go with 2 MiB held compacts, since 3 MiB is at least 2; with 4 MiB held
    // it waits, and under 1 MiB it never compacts.
    if (letGo_ < 1024 * 1024 || 2 * letGo_ < texts_.Held()) return;
    TextStore kept;
    for (StoredRow& held : rows_) {
        char* cells = kept.Take(held.Length());
        // Empty rows skip the copy, because Take(0) returns null.
        if (held.Length() != 0) std::copy_n(held.cells, held.Length(), cells);
        held.cells = cells;
    }
    // The old blocks are freed only here, after every row points into kept.
    texts_ = std::move(kept);
    letGo_ = 0;
}

std::string_view CallerListModel::CellText(const StoredRow& row, int column) {
    if (column < 0 || column >= ColumnCount) return {};
    const std::size_t end = row.ends[static_cast<std::size_t>(column)];
    const std::size_t begin = column == 0 ? 0 : row.ends[static_cast<std::size_t>(column - 1)];
    // Out-of-range columns give an empty view.
    return std::string_view(row.cells + begin, end - begin);
}

CallerRow CallerListModel::Row(int row) const {
    const StoredRow& held = Held(row);
    return {StoredCell(held, Line),     StoredCell(held, Name), StoredCell(held, Number),
            StoredCell(held, DateTime), StoredCell(held, Type), StoredCell(held, Duration),
            StoredCell(held, Answered), StoredCell(held, Ring)};
}

QVariant CallerListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return {};
    if (role == Qt::DisplayRole) return platform::FromAnsi(Heading(section));
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Alignment(section) | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags CallerListModel::flags(const QModelIndex& index) const {
    return QAbstractTableModel::flags(index) | (index.isValid() ? Qt::ItemIsDragEnabled : Qt::NoItemFlags);
}

void CallerListModel::Counted(const StoredRow& row, bool add) {
    for (int column = 0; column < ColumnCount; ++column) {
        TextWidthCounts* counts = widths_[static_cast<std::size_t>(column)].get();
        // A column has counts only after CountWidths has named it.
        if (!counts) continue;
        if (add) counts->Add(CellText(row, column));
        else counts->Remove(CellText(row, column));
    }
}

int CallerListModel::AddRow(const CallerRow& row) {
    beginInsertRows({}, Count(), Count());
    rows_.push_back(Stored(row));
    Counted(rows_.back(), true);
    endInsertRows();
    return Count() - 1;
}

int CallerListModel::AppendRows(std::vector<CallerRow> rows) {
    const int first = Count();
    if (rows.empty()) return first;
    beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
    // The room is reserved once, so the stored rows move at most once while the batch is added.
    rows_.reserve(rows_.size() + rows.size());
    // The history's rows are only read: writing to a million of them, to
    // let each go early, costs more than they weigh.
    for (const CallerRow& row : rows) {
        rows_.push_back(Stored(row));
        Counted(rows_.back(), true);
    }
    endInsertRows();
    return first;
}

void CallerListModel::SetRow(int row, const CallerRow& value) {
    if (row < 0 || row >= Count()) return;
    StoredRow& held = rows_[static_cast<std::size_t>(row)];
    Counted(held, false);
    // The old row is copied because LetGo needs its length; its text stays in the store until a
    // compaction.
    const StoredRow old = held;
    held = Stored(value);
    // LetGo may move every row into a new store, so held is replaced before it runs and counted
    // only afterwards, from its new place.
    LetGo(old);
    Counted(held, true);
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

void CallerListModel::RemoveRow(int row) {
    if (row < 0 || row >= Count()) return;
    beginRemoveRows({}, row, row);
    // The row is copied because erase would destroy it before LetGo reads its length.
    const StoredRow removed = rows_[static_cast<std::size_t>(row)];
    Counted(removed, false);
    rows_.erase(rows_.begin() + row);
    LetGo(removed);
    for (auto& [line, open] : openRows_) {
        // Example: a line with open rows 3, 5 and 7 loses row 5, and the list becomes 3 and 6.
        std::erase(open, row);
        for (int& later : open)
            if (later > row) --later;
    }
    endRemoveRows();
}

void CallerListModel::Clear() {
    beginResetModel();
    // Assigning a fresh object, rather than calling clear, also gives back the vector's capacity.
    rows_ = {};  // a long list gone gives its room back
    texts_ = {};
    letGo_ = 0;
    openRows_.clear();
    for (auto& counts : widths_)
        if (counts) counts->Clear();
    endResetModel();
}

int CallerListModel::AddOpenRow(const CallerRow& row) {
    const int added = AddRow(row);
    std::vector<int>& open = openRows_[row.line];
    open.push_back(added);
    // Past kOpenRowsPerLine, the oldest open row of the line is forgotten.
    if (open.size() > kOpenRowsPerLine) open.erase(open.begin());
    return added;
}

std::vector<int> CallerListModel::OpenRows(const std::string& line) const {
    const auto at = openRows_.find(line);
    return at == openRows_.end() ? std::vector<int>{} : at->second;
}

void CallerListModel::CloseRow(int row) {
    if (row < 0 || row >= Count()) return;
    // The line is looked up by the row's Line text, so only that line's list changes.
    const auto at = openRows_.find(StoredCell(Held(row), Line));
    if (at != openRows_.end()) std::erase(at->second, row);
}

void CallerListModel::CountWidths(std::vector<int> columns) {
    // All counts are dropped first, so any column not listed ends up uncounted.
    for (auto& counts : widths_) counts.reset();
    for (int column : columns) {
        if (column < 0 || column >= ColumnCount) continue;
        auto& counts = widths_[static_cast<std::size_t>(column)];
        // Dates, times and durations count by digit pattern; the rows give
        // every text again should the font draw digits apart.
        const auto everyText = [this, column](const std::function<void(std::string_view)>& add) {
            for (const StoredRow& row : rows_) add(CellText(row, column));
        };
        counts = std::make_unique<TextWidthCounts>(everyText);
        // The counts are filled once now from every row's text; later row changes reach them
        // through Counted.
        everyText([&counts](std::string_view text) { counts->Add(text); });
    }
}

int CallerListModel::WidestText(int column, const TextWidthCounts::Measure& measure) {
    // -1 means the column is not being counted.
    if (column < 0 || column >= ColumnCount || !widths_[static_cast<std::size_t>(column)]) return -1;
    return widths_[static_cast<std::size_t>(column)]->Widest(measure);
}

void CallerListModel::ForgetWidths() {
    // Only the counted columns are told to forget.
    for (auto& counts : widths_)
        if (counts) counts->Forget();
}

}  // namespace mainwindow
