/*
 * Derives the short texts a call shows and sends: times taken from the unit's report or the clock,
 * aligned date stamps, and a normalised name or number.
 */
#include "monitor/core/calls/CallTexts.h"

#include "common/DateTimeText.h"
#include "common/LIB.h"

#include <cctype>
#include <cstdio>

namespace calls {
namespace {

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

std::string CallTimeText(const std::string& reported, const platform::LocalDateTime& now) {
    // A reported time that does not parse falls back to the current hour and minute.
    const ClockTime t = ParseCallTime(reported).value_or(ClockTime{now.hour, now.minute});
    return LIB::CallTimeText(t.hour, t.minute);
}

std::string RowTimeText(const platform::LocalDateTime& today, const std::string& callTime) {
    char date[8];
    // Taking each value modulo 100 keeps it to two digits, so "mm/dd" and its terminator fit the
    // eight-byte buffer.
    std::snprintf(date, sizeof date, "%02d/%02d", today.month % 100, today.day % 100);
    return std::string(date) + "   " + callTime;
}

std::string AlertStamp(const platform::LocalDateTime& today, const std::string& callTime) {
    // The time is right-aligned in nine places and the date padded to twelve, so the stamps line
    // up in columns.
    std::string time = callTime.size() < 9 ? std::string(9 - callTime.size(), ' ') + callTime : callTime;
    std::string stamp = LIB::MonthDayYearText(today);
    stamp.resize(12, ' ');
    return stamp + time;
}

bool IsAbandonedOutDial(const std::string& number, int abandonedOutDial) {
    // Only the settings 7 and 10 mark a dial as abandoned. For example, with 7, "55512" (five
    // characters) counts as abandoned.
    return (abandonedOutDial == 7 && number.size() < 7) || (abandonedOutDial == 10 && number.size() < 10);
}

std::string OutgoingCallName(const std::string& name) {
    const std::string lower = Lower(name);
    if (lower == "outbound" || lower == "outgoing" || lower == "outgoing call") return "Outgoing Call";
    return name;
}

std::string LookupNumber(const std::string& number) {
    // A "011" prefix is dropped only when it stands at the very start of the number.
    return number.rfind("011", 0) == 0 ? number.substr(3) : number;
}

std::string TimeMattersMessage(std::string digits, const std::string& name, int countryCode) {
    if (!LIB::IsAllDigits(digits)) return "";
    digits = LIB::DigitsOnly(digits);
    // With country code 1, "15551234567" loses its leading 1 and gives "CALLERID=555-123-4567,"
    // followed by the name.
    if (countryCode == 1 && digits.size() == 11 && digits[0] == '1') digits = digits.substr(1);
    if (digits.size() != 10) return "";
    return "CALLERID=" + digits.substr(0, 3) + "-" + digits.substr(3, 3) + "-" + digits.substr(6) + "," + name;
}

}  // namespace calls
