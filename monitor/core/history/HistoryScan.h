#pragma once
// The calls of the last days, read from the end of the call log for the
// caller list. A log may hold years of calls and sit in a shared folder on
// another PC: only its tail is read, whatever its length.
#include "common/ParseDateMDY.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace history {

// One caller-list row, the columns as the log holds them.
struct HistoryRow {
    std::string line, name, number, dateTime, type, duration, answered, ring;
};

// A row as the scan meets it: the texts point into the scan's own buffers
// and last until the next row.
struct HistoryRowView {
    std::string_view line, name, number, dateTime, type, duration, answered, ring;
};

// Copies a view's texts into a row of eight texts of the same names (the
// history's own, the caller list's).
template <typename Row>
void AssignRow(Row& row, const HistoryRowView& v) {
    row.line = v.line;
    row.name = v.name;
    row.number = v.number;
    row.dateTime = v.dateTime;
    row.type = v.type;
    row.duration = v.duration;
    row.answered = v.answered;
    row.ring = v.ring;
}

// Takes the rows of a scan as they come, without a copy of its own.
class HistorySink {
public:
    virtual ~HistorySink() = default;
    // Before the first row: the bytes from the period's first line to the
    // log's end, for a reader that makes room for the rows at once.
    virtual void Period(std::int64_t bytes) { (void)bytes; }
    virtual void Row(const HistoryRowView& row) = 0;
};

enum class HistoryStatus {
    Missing,   // no call log at the path
    TooShort,  // 49 bytes or fewer: no call in it
    Read,
};

struct HistoryScan {
    HistoryStatus status = HistoryStatus::Missing;
    std::vector<HistoryRow> rows;
};

// The rows from the first line dated on or after firstDay to the end of
// the log; every line after that first one is taken, dated or not (a line
// edited by hand may be older). Outgoing calls only with showAllCalls.
// A log whose last line has no line end gets one (CR LF), so the next call
// appended starts a line of its own.
//
// The log is read from its end, as far back as lines of the period come:
// past the first older line the reader looks on for as many lines as
// kLookBehind before it settles on the earliest line of the period it met.
HistoryScan ScanHistory(const std::string& path, const CalendarDate& firstDay, bool showAllCalls);
// The same rows given to sink one by one, not gathered.
HistoryStatus ScanHistory(const std::string& path, const CalendarDate& firstDay, bool showAllCalls,
                          HistorySink& sink);

inline constexpr int kLookBehind = 4096;

}  // namespace history
