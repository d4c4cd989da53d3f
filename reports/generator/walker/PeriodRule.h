#pragma once
// The rules every reader of a log applies to each line, before looking at
// it: the report period, and for the call log the direction of the call.
//
// The logs are written in time order, so the first line dated after the
// period ends the walk, and once a line of the period has been met every
// later line is taken, whatever its date.
#include "common/ParseDateMDY.h"

#include <optional>
#include <string>
#include <string_view>

class PeriodRule {
public:
    enum class Verdict { Take, Skip, End };

    PeriodRule(const CalendarDate& from, const CalendarDate& to) : from_(from), to_(to) {}

    // The line's date is its characters 1-10, "mm/dd/yyyy"; a line whose
    // date does not convert raises the RuntimeError of ParseDateMDY, and so
    // does a line longer than any log line (kLongestLogLine), whatever its
    // date: each reader then does what it does with a line it cannot read.
    Verdict Check(std::string_view line);
    // True once a line of the period has been met.
    bool Taking() const { return taking_; }

private:
    CalendarDate from_;
    CalendarDate to_;
    bool taking_ = false;
    // Hundreds of calls a day share their date: the last one read is kept.
    std::string lastText_;
    std::optional<CalendarDate> lastDate_;
};

// True when the call-log line's direction (characters 84-86, trimmed)
// passes the choice: "InOut" and "" pass every line, "In" and "Out" only
// their own (exact comparison).
bool DirectionPasses(std::string_view line, const std::string& callType);
