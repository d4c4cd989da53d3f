/*
 * Parses reported call times into a 24-hour hour and minute, and formats call dates and times
 * through the common library's date and time texts. CallStartDate uses both to put a call that ran
 * past midnight on yesterday's date.
 */
#include "monitor/core/calls/CallTimeText.h"

#include "common/DateTimeText.h"
#include "common/ParseDateMDY.h"

#include <cctype>

namespace calls {
namespace {

// Reads one or two digits at pos; -1 when there is none.
int Digits(const std::string& text, std::size_t& pos) {
    // Starting at -1 keeps "no digit read" apart from a read 0. At most two digits are taken, so
    // "123:00" fails the colon check that follows.
    int value = -1;
    for (int n = 0; n < 2 && pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])); ++n, ++pos)
        value = (value < 0 ? 0 : value * 10) + (text[pos] - '0');
    return value;
}

}  // namespace

std::optional<ClockTime> ParseCallTime(const std::string& text) {
    std::string t;
    // Blanks are removed and letters lowered first, so "9:05 AM" becomes "9:05am" and the suffix
    // is compared only against lower-case words.
    for (char c : text)
        if (c != ' ') t += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::size_t pos = 0;
    int hour = Digits(t, pos);
    if (hour < 0 || pos >= t.size() || t[pos] != ':') return std::nullopt;
    ++pos;
    const int minute = Digits(t, pos);
    if (minute < 0 || minute > 59) return std::nullopt;
    if (pos < t.size() && t[pos] == ':') {  // seconds are allowed and dropped
        ++pos;
        if (Digits(t, pos) < 0) return std::nullopt;
    }
    const std::string suffix = t.substr(pos);
    if (suffix == "am" || suffix == "pm" || suffix == "a" || suffix == "p") {
        if (hour < 1 || hour > 12) return std::nullopt;
        // Twelve-hour to 24-hour: 12am gives 0, 12pm gives 12, and 9pm gives 9 + 12 = 21.
        hour %= 12;
        if (suffix[0] == 'p') hour += 12;
    } else if (!suffix.empty() || hour > 23) {
        return std::nullopt;
    }
    return ClockTime{hour, minute};
}

std::string FormatCallDate(const platform::LocalDateTime& t) { return LIB::CallDateText(t); }

std::string FormatCallTime(const platform::LocalDateTime& t) { return LIB::CallTimeText(t); }

std::string CallStartDate(const platform::LocalDateTime& now, const std::string& callTime) {
    constexpr int kHalfADay = 12 * 60;
    const auto started = ParseCallTime(callTime);
    // Example: call time 11:50pm is 1430 minutes and now 00:10 is 10 minutes. The difference of
    // 1420 exceeds 720, so yesterday's date is used.
    if (!started || started->hour * 60 + started->minute - (now.hour * 60 + now.minute) <= kHalfADay)
        return FormatCallDate(now);
    const CalendarDate yesterday = DateSerial(now.year, now.month, now.day - 1);
    platform::LocalDateTime day = now;
    day.year = yesterday.year;
    day.month = yesterday.month;
    day.day = yesterday.day;
    return FormatCallDate(day);
}

}  // namespace calls
