/*
 * Builds the LCD's short "Mmm d   h:mm am" texts, either from the clock for the idle view or by
 * re-reading the caller list's date-and-time cell. That cell is parsed leniently, and only the
 * date is returned when the time part is missing or unreadable.
 */
#include "monitor/core/calls/LcdTexts.h"

#include <algorithm>
#include <cstdio>

namespace calls {

namespace {

const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string MonthName(int month) {
    return (month >= 1 && month <= 12) ? kMonths[month - 1] : "";
}

// "h:mm am" from a 24-hour clock.
std::string ClockText(int hour, int minute) {
    // Hours 0 and 12 both show as 12: hour 13 gives "1:.. pm" and hour 0 gives "12:.. am".
    const int h12 = hour % 12 == 0 ? 12 : hour % 12;
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d %s", h12, minute % 60, hour < 12 ? "am" : "pm");
    return text;
}

int ToInt(const std::string& digits) {
    int value = 0;
    bool any = false;
    for (char c : digits) {
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
        any = true;
        // Reading stops once the value passes 100000, so a long digit run cannot overflow the int.
        // Characters after the first non-digit are ignored, and a text that does not start with a
        // digit gives -1.
        if (value > 100000) break;
    }
    return any ? value : -1;
}

}  // namespace

std::string IdleLcdDate(const platform::LocalDateTime& now) {
    return MonthName(now.month) + " " + std::to_string(now.day);
}

std::string IdleLcdTime(const platform::LocalDateTime& now) {
    return IdleLcdDate(now) + "   " + ClockText(now.hour, now.minute);
}

std::string RowLcdTime(const std::string& cell) {
    // Only the first five characters, "mm/dd", hold the date; a cell with no slash in them is
    // returned unchanged.
    const std::string date = cell.substr(0, std::min<std::size_t>(5, cell.size()));
    const auto slash = date.find('/');
    if (slash == std::string::npos) return cell;
    const int month = ToInt(date.substr(0, slash));
    const int day = ToInt(date.substr(slash + 1));
    std::string result = MonthName(month) + " " + (day >= 0 ? std::to_string(day) : "");

    // The call time "Hh:Nnam" starts after the three blanks.
    std::string time = cell.size() > 6 ? cell.substr(6) : "";
    time.erase(0, time.find_first_not_of(' '));
    const auto colon = time.find(':');
    if (colon == std::string::npos) return result;
    int hour = ToInt(time.substr(0, colon));
    const int minute = ToInt(time.substr(colon + 1));
    if (hour < 0 || minute < 0) return result;
    const bool pm = time.find_first_of("pP", colon) != std::string::npos;
    // Example: "12:05am" becomes hour 0 and shows as "12:05 am", while "12:05pm" becomes 0 + 12 =
    // 12 and shows as "12:05 pm".
    if (hour == 12) hour = 0;
    if (pm) hour += 12;
    // The % 24 keeps an out-of-range hour, such as "13:00pm" giving 25, on the clock.
    return result + "   " + ClockText(hour % 24, minute);
}

}  // namespace calls
