#pragma once
// Calendar dates as the call log and the reports use them: "mm/dd/yyyy"
// taken apart by position, and date arithmetic that rolls a month or day
// beyond its range over into the next (month 13 is January of the next
// year, day 0 the last day of the month before).
#include "common/RuntimeError.h"

#include <compare>
#include <cstdint>
#include <string>

struct CalendarDate {
    int year = 1899;
    int month = 12;  // 1..12
    int day = 30;    // 1..31

    // Days since 12/30/1899 (the system's date serial; 1/1/1900 is 2).
    std::int32_t Serial() const;
    static CalendarDate FromSerial(std::int32_t serial);
    // 0 = Sunday .. 6 = Saturday.
    int DayOfWeek() const;
    // "mm/dd/yyyy".
    std::string ToMDY() const;

    auto operator<=>(const CalendarDate&) const = default;
};

// The date of year, month and day, rolling over as date arithmetic does;
// years 0-29 mean 2000-2029 and 30-99 mean 1930-1999. A result outside the
// years 100 to 9999 raises RuntimeError 5.
CalendarDate DateSerial(int year, int month, int day);

// Month = characters 1-2, day = characters 4-5, year = the last four
// characters, each read as a 16-bit number and joined by DateSerial. A part
// that is not a number raises RuntimeError 13 (type mismatch).
CalendarDate ParseDateMDY(const std::string& text);
