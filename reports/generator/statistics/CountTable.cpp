/*
 * Keeps the counts in one row-major vector. Index subtracts firstRow from the row and 1 from the
 * column, so in the 24x9 hour table starting at row 0, at(3, 8) is slot 3*9+7 = 34.
 */
#include "reports/generator/statistics/CountTable.h"

#include "common/RuntimeError.h"

#include <algorithm>

CountTable::CountTable(int firstRow, int rows, int columns)
    : firstRow_(firstRow), rows_(rows), columns_(columns) {
    if (rows < 0 || columns < 0) throw RuntimeError(9, "fReport", "Subscript out of range");
    counts_.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns), 0);
}

std::size_t CountTable::Index(int row, int column) const {
    if (row < firstRow_ || row >= firstRow_ + rows_ || column < 1 || column > columns_)
        throw RuntimeError(9, "fReport", "Subscript out of range");
    return static_cast<std::size_t>(row - firstRow_) * static_cast<std::size_t>(columns_) +
           static_cast<std::size_t>(column - 1);
}

std::int64_t& CountTable::at(int row, int column) { return counts_[Index(row, column)]; }

std::int64_t CountTable::at(int row, int column) const { return counts_[Index(row, column)]; }

void CountTable::Clear() { std::fill(counts_.begin(), counts_.end(), 0); }

// After Release, every at() raises RuntimeError 9 until a new table is assigned.
void CountTable::Release() {
    rows_ = columns_ = 0;
    counts_.clear();
}
