/*
 * Turns "mm/dd/yyyy" text into CalendarDate values and back, and converts dates to and from a day
 * serial counted from 12/30/1899. Every date goes through a day count from 1970-01-01
 * (DaysFromCivil and CivilFromDays are inverses over the proleptic Gregorian calendar), so serials
 * and month or day roll-over are integer arithmetic on that count. ParseDateMDY reads the three
 * parts with ToInteger16 and hands them to DateSerial, which maps two-digit years, rolls overflow
 * and rejects years outside 100 to 9999.
 */
#include "common/ParseDateMDY.h"

#include "common/RuntimeError.h"

#include <cstdio>

namespace {

const char* const kSource = "ParseDateMDY";

// Days from 1970-01-01 of a proleptic Gregorian date (month 1..12).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    // Counting the year from March puts the leap day at its end, so January and February belong to
    // the year before: 2000-02-29 is handled as month index 11 of 1999.
    y -= m <= 2;
    // For a negative year, subtracting 399 makes the division round down instead of toward zero.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

CalendarDate CivilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return CalendarDate{static_cast<int>(yoe + era * 400 + (m <= 2)), m, d};
}

const std::int64_t kSerialZero = DaysFromCivil(1899, 12, 30);

// A part of the date text as a 16-bit number: blanks around, an optional
// sign, then digits only.
int ToInteger16(const std::string& text) {
    std::size_t b = 0, e = text.size();
    while (b < e && text[b] == ' ') ++b;
    while (e > b && text[e - 1] == ' ') --e;
    bool negative = false;
    if (b < e && (text[b] == '-' || text[b] == '+')) negative = text[b++] == '-';
    if (b == e) throw RuntimeError::TypeMismatch(kSource);
    long value = 0;
    for (std::size_t i = b; i < e; ++i) {
        if (text[i] < '0' || text[i] > '9') throw RuntimeError::TypeMismatch(kSource);
        value = value * 10 + (text[i] - '0');
        // The check while reading keeps the value bounded and still lets "-32768" through; the
        // check after the sign then rejects "+32768".
        if (value > 32768) throw RuntimeError(6, kSource, "Overflow");
    }
    if (negative) value = -value;
    if (value > 32767) throw RuntimeError(6, kSource, "Overflow");
    return static_cast<int>(value);
}

}  // namespace

std::int32_t CalendarDate::Serial() const {
    return static_cast<std::int32_t>(DaysFromCivil(year, month, day) - kSerialZero);
}

CalendarDate CalendarDate::FromSerial(std::int32_t serial) { return CivilFromDays(serial + kSerialZero); }

int CalendarDate::DayOfWeek() const {
    // Serial 1 (12/31/1899) was a Sunday.
    const int r = (Serial() - 1) % 7;
    return r < 0 ? r + 7 : r;
}

std::string CalendarDate::ToMDY() const {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d", month, day, year);
    return buffer;
}

CalendarDate DateSerial(int year, int month, int day) {
    std::int64_t y = year;
    if (y >= 0 && y <= 29) y += 2000;
    else if (y >= 30 && y <= 99) y += 1900;
    // Months roll into years, then days roll from the first of the month.
    std::int64_t m0 = static_cast<std::int64_t>(month) - 1;
    // Month 13 gives m0 12, so one year is added and m0 becomes 0 (January); month 0 gives m0 -1,
    // so (11+1)/12 takes one year off and m0 becomes 11 (December).
    y += m0 >= 0 ? m0 / 12 : -((11 - m0) / 12);
    m0 = ((m0 % 12) + 12) % 12;
    // The day is added to the first of the month, so day 0 lands on the last day of the month
    // before and day 32 of January on February 1.
    const std::int64_t days = DaysFromCivil(y, static_cast<int>(m0 + 1), 1) + (day - 1);
    const CalendarDate result = CivilFromDays(days);
    // The range is checked after rolling, so DateSerial(9999, 12, 32) fails even though each part
    // is in range on its own.
    if (result.year < 100 || result.year > 9999) throw RuntimeError::InvalidArgument(kSource);
    return result;
}

CalendarDate ParseDateMDY(const std::string& text) {
    const auto part = [&](std::size_t from, std::size_t count) {
        // A part that starts past the end is "", which ToInteger16 rejects as a type mismatch: "1"
        // gives month 1, then fails on the day.
        return from < text.size() ? text.substr(from, count) : std::string();
    };
    const int month = ToInteger16(part(0, 2));
    const int day = ToInteger16(part(3, 2));
    // Text of four characters or fewer is read whole as the year. The separators at the third and
    // sixth characters are never checked.
    const int year = ToInteger16(text.size() > 4 ? text.substr(text.size() - 4) : text);
    return DateSerial(year, month, day);
}
