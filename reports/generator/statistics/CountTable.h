#pragma once
// A table of counts the statistics reports fill while they walk a log and
// print afterwards: rows from a first number (0 for the hours of the day,
// 1 for days and lines), columns from 1. Counts are 64-bit, so no office's
// log overflows a total. A place outside the table raises RuntimeError 9,
// as a subscript out of range does.
#include <cstdint>
#include <vector>

class CountTable {
public:
    CountTable() = default;
    CountTable(int firstRow, int rows, int columns);

    std::int64_t& at(int row, int column);
    std::int64_t at(int row, int column) const;
    int firstRow() const { return firstRow_; }
    int rows() const { return rows_; }
    int columns() const { return columns_; }
    // Every count back to 0; the size stays.
    void Clear();
    // No rows or columns left (a released table).
    void Release();

private:
    std::size_t Index(int row, int column) const;

    int firstRow_ = 0;
    int rows_ = 0;
    int columns_ = 0;
    std::vector<std::int64_t> counts_;
};

// The report run's count tables, shared by the statistics reports and
// emptied after every report run.
struct CountTables {
    CountTable CallMatrix;      // day of the week 1-7
    CountTable HourMatrix{0, 24, 9};  // hour of the day 0-23
    CountTable LineMatrix;      // line 1-N
    CountTable LineDayMatrix;   // line 1-N, N+1 the seconds per day

    void ClearAfterRun() {
        HourMatrix.Clear();
        CallMatrix.Release();
        LineMatrix.Release();
        LineDayMatrix.Release();
    }
};
