#pragma once
// The calls of the last days, read from the end of the call log for the
// caller list. A log may hold years of calls and sit in a shared folder on
// another PC: only its tail is read, whatever its length.
#include "common/ParseDateMDY.h"

#include <string>
#include <vector>

namespace history {

// One caller-list row, the columns as the log holds them.
struct HistoryRow {
    std::string line, name, number, dateTime, type, duration, answered, ring;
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

inline constexpr int kLookBehind = 4096;

}  // namespace history
