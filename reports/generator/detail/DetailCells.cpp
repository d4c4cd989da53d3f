/*
 * Cuts one call-log line into the texts of the detail report's columns, taken from fixed places.
 * The Time cell is rewritten as 12-hour text when CallTimeOfDay can read it, and is left as it was
 * otherwise.
 */
#include "reports/generator/detail/DetailCells.h"

#include "reports/generator/walker/LogColumns.h"

#include <cctype>
#include <optional>

using LogColumns::Mid;
using LogColumns::Trim;

namespace {

// Digits from `at`; nothing when there is none.
std::optional<int> Digits(std::string_view text, std::size_t& at, std::size_t most) {
    // At most `most` digits are read, and `at` is moved past them so the caller continues from
    // there.
    int value = 0;
    std::size_t n = 0;
    while (at < text.size() && n < most && std::isdigit(static_cast<unsigned char>(text[at]))) {
        value = value * 10 + (text[at++] - '0');
        ++n;
    }
    if (n == 0) return std::nullopt;
    return value;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

std::optional<TimeOfDay> CallTimeOfDay(std::string_view time) {
    const std::string_view t = Trim(time);
    std::size_t at = 0;
    const std::optional<int> hour = Digits(t, at, 2);
    // The hour has one or two digits and must be followed by a colon.
    if (!hour || at >= t.size() || t[at] != ':') return std::nullopt;
    ++at;
    const std::size_t minuteStart = at;
    const std::optional<int> minute = Digits(t, at, 2);
    // The minute must be exactly two digits from 00 to 59.
    if (!minute || at - minuteStart != 2 || *minute > 59) return std::nullopt;
    std::string_view rest = Trim(t.substr(at));
    int hour24 = *hour;
    // Without a suffix the time is a 24-hour clock, so "24:00" is refused.
    if (rest.empty()) {
        if (hour24 > 23) return std::nullopt;
    } else {
        const bool am = EqualsNoCase(rest, "am") || EqualsNoCase(rest, "a");
        const bool pm = EqualsNoCase(rest, "pm") || EqualsNoCase(rest, "p");
        // With a suffix the hour is at most 12, and 12 counts as 0 before PM adds 12: "7:05 pm" is
        // 19:05, "12:30a" is 0:30 and "12:00 PM" is 12:00.
        if ((!am && !pm) || hour24 > 12) return std::nullopt;
        if (hour24 == 12) hour24 = 0;
        if (pm) hour24 += 12;
    }
    return TimeOfDay{hour24, *minute};
}

std::string TimeCellText(std::string_view time) {
    const std::optional<TimeOfDay> t = CallTimeOfDay(time);
    // A time that cannot be read is shown exactly as logged, untrimmed.
    if (!t) return std::string(time);
    // Hour 0 shows as 12, so 0:30 becomes "12:30AM" and 19:05 becomes "7:05PM".
    const int hour12 = t->hour % 12 == 0 ? 12 : t->hour % 12;
    std::string text = std::to_string(hour12) + ":";
    if (t->minute < 10) text += "0";
    return text + std::to_string(t->minute) + (t->hour < 12 ? "AM" : "PM");
}

DetailCells DetailCells::Cut(std::string_view line, bool showDTMF) {
    DetailCells cells;
    auto& c = cells.text;
    c[Line] = Trim(Mid(line, 80, 3));
    c[Name] = Trim(Mid(line, 39, 40));
    c[Number] = Trim(Mid(line, 20, 18));
    // The date is taken as it stands, without trimming.
    c[Date] = Mid(line, 1, 10);
    c[Time] = TimeCellText(Mid(line, 12, 7));
    c[Call] = Trim(Mid(line, 84, 3));
    c[Minutes] = Trim(Mid(line, 88, 7));
    c[Ans] = Trim(Mid(line, 96, 3));
    c[Ring] = Trim(Mid(line, 100, 3));
    // DTMF is the rest of the line past place 104, and only when it is shown and the line is
    // longer than 103 characters.
    if (showDTMF && line.size() > 103) c[DTMF] = Trim(Mid(line, 104));
    return cells;
}
