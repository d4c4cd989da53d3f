/*
 * Formats local dates and times into the fixed texts the programs write, and reads dates typed in
 * several common forms. ReadDateText tries four date patterns in turn, passes the numbers through
 * Valid, then reads an optional time from whatever follows the date. The twelve-hour texts share
 * Hour12, and ShortDateText writes a ReadDate back in the same short form as LongDateTimeText.
 */
#include "common/DateTimeText.h"

#include <cctype>
#include <cstdio>
#include <regex>
#include <string>

namespace LIB {
namespace {

// Maps 0 to 12, 12 to 12 and 13 to 1.
int Hour12(int hour24) { return hour24 % 12 == 0 ? 12 : hour24 % 12; }

}  // namespace

std::string CallDateText(const platform::LocalDateTime& t) {
    char text[16];
    // The modulo keeps each field within its width, so "mm/dd/yyyy" always fits the buffer.
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", t.month % 100, t.day % 100, t.year % 10000);
    return text;
}

std::string MonthDayYearText(const platform::LocalDateTime& t) {
    static const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char text[16];
    // (month + 11) % 12 turns months 1..12 into indexes 0..11: month 1 gives 0, "Jan"; month 12
    // gives 23 % 12 = 11, "Dec".
    std::snprintf(text, sizeof text, "%s %02d, %04d", kMonths[(t.month + 11) % 12], t.day % 100, t.year % 10000);
    return text;
}

std::string CallTimeText(int hour24, int minute) {
    char text[16];
    // Hour 13 and minute 5 give "01:05pm"; hour 0 gives "12:..am".
    std::snprintf(text, sizeof text, "%02d:%02d%s", Hour12(hour24) % 100, minute % 100,
                  hour24 < 12 ? "am" : "pm");
    return text;
}

std::string CallTimeText(const platform::LocalDateTime& t) { return CallTimeText(t.hour, t.minute); }

std::string LongDateTimeText(const platform::LocalDateTime& t) {
    char text[64];
    // Month, day and hour are unpadded here, unlike CallDateText: 3/14/2024 3:04:05 PM.
    std::snprintf(text, sizeof text, "%d/%d/%04d %d:%02d:%02d %s", t.month, t.day, t.year,
                  Hour12(t.hour), t.minute, t.second, t.hour < 12 ? "AM" : "PM");
    return text;
}

namespace {

// Lower-cases and drops one trailing dot, so "Sept." and "SEP" both give 9; an unknown name gives
// 0, which Valid rejects as a month.
int MonthOfName(std::string name) {
    static const char* kNames[] = {"jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};
    static const char* kFull[] = {"january", "february", "march", "april", "may", "june",
                                  "july", "august", "september", "october", "november", "december"};
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!name.empty() && name.back() == '.') name.pop_back();
    for (int m = 0; m < 12; ++m)
        if (name == kNames[m] || name == kFull[m] || (name == "sept" && m == 8)) return m + 1;
    return 0;
}

int DaysIn(int year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

std::optional<CalendarDate> Valid(int year, int month, int day, bool twoDigitYear) {
    // Two-digit years pivot at 30: 29 becomes 2029, 30 becomes 1930.
    if (twoDigitYear) year += year < 30 ? 2000 : 1900;
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysIn(year, month))
        return std::nullopt;
    return CalendarDate{year, month, day};
}

}  // namespace

std::optional<ReadDate> ReadDateText(std::string_view text) {
    static const std::regex kNumeric(R"(^\s*(\d{1,2})[/.-](\d{1,2})[/.-](\d{4}|\d{2})(.*)$)");
    static const std::regex kIso(R"(^\s*(\d{4})[/.-](\d{1,2})[/.-](\d{1,2})(.*)$)");
    static const std::regex kMonthFirst(R"(^\s*([A-Za-z]{3,9}\.?)\s+(\d{1,2}),?\s+(\d{4})(.*)$)");
    static const std::regex kDayFirst(R"(^\s*(\d{1,2})[\s-]+([A-Za-z]{3,9}\.?)[\s,-]+(\d{4})(.*)$)");
    // The time must follow the date after blanks or a "T", as in "2026-03-14T15:04".
    static const std::regex kTime(R"(^(?:\s+|T)(\d{1,2}):(\d{2})(?::(\d{2}))?\s*([AaPp][Mm]?)?\s*$)");
    const std::string s(text);
    std::smatch m;
    std::optional<CalendarDate> date;
    std::string rest;
    if (std::regex_match(s, m, kIso)) {
        date = Valid(std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), false);
    } else if (std::regex_match(s, m, kNumeric)) {
        // Numeric dates are month first: "03-14-26" gives month 3, day 14, year 26, which Valid
        // turns into 2026.
        date = Valid(std::stoi(m[3]), std::stoi(m[1]), std::stoi(m[2]), m[3].length() == 2);
    } else if (std::regex_match(s, m, kMonthFirst)) {
        date = Valid(std::stoi(m[3]), MonthOfName(m[1]), std::stoi(m[2]), false);
    } else if (std::regex_match(s, m, kDayFirst)) {
        // "14 March 2026" takes its day from the first group and its month from the name.
        date = Valid(std::stoi(m[3]), MonthOfName(m[2]), std::stoi(m[1]), false);
    } else {
        return std::nullopt;
    }
    if (!date) return std::nullopt;
    // Group 4 of whichever date pattern matched holds the text after the date.
    rest = m[4];
    ReadDate read{*date};
    // Blanks or tabs alone after the date give a date without a time.
    if (rest.find_first_not_of(" \t") == std::string::npos) return read;
    std::smatch t;
    if (!std::regex_match(rest, t, kTime)) return std::nullopt;
    int hour = std::stoi(t[1]);
    const int minute = std::stoi(t[2]);
    const int second = t[3].matched ? std::stoi(t[3]) : 0;
    if (t[4].matched) {
        const bool pm = std::tolower(static_cast<unsigned char>(t[4].str()[0])) == 'p';
        // With AM or PM the hour must be 1 to 12: "12:30 AM" gives 0, "3:04 PM" gives 15, "13:00
        // PM" is rejected.
        if (hour < 1 || hour > 12) return std::nullopt;
        hour = hour % 12 + (pm ? 12 : 0);
    }
    // Without a suffix the hour is read on the 24-hour clock, so "24:00" is rejected.
    if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
    read.hasTime = true;
    read.hour = hour;
    read.minute = minute;
    read.second = second;
    return read;
}

std::string ShortDateText(const ReadDate& date) {
    char text[64];
    std::snprintf(text, sizeof text, "%d/%d/%04d", date.date.month, date.date.day, date.date.year);
    std::string out = text;
    if (!date.hasTime) return out;
    // The time part is appended only when the date was read with a time.
    std::snprintf(text, sizeof text, " %d:%02d:%02d %s", Hour12(date.hour), date.minute, date.second,
                  date.hour < 12 ? "AM" : "PM");
    return out + text;
}

}  // namespace LIB
