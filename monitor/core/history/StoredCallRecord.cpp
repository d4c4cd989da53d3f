/*
 * Reads one download record into a StoredCall. ParseStoredCall chooses the reader by the model's
 * record family: CommaRecord takes the last six comma fields, WhozzRecord takes blank-separated
 * fields by position. Both set the date and time through SetMoment, which gets the year from
 * StoredCallYear and rejects a day the calendar lacks, so any failed check yields nullopt and the
 * record is no call.
 */
#include "monitor/core/history/StoredCallRecord.h"

#include "common/HardwareModel.h"
#include "common/LIB.h"
#include "monitor/core/calls/CallTimeText.h"
#include "monitor/core/calls/TextFit.h"

#include <algorithm>
#include <vector>

namespace history {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The number a text starts with, as the units' fields are read: blanks,
// an optional sign, the digits up to the first other character; the sign
// is dropped. 0 when there is none.
std::int32_t LeadingNumber(const std::string& text) {
    // The value is capped at 1 << 30 so a long run of digits cannot overflow the int32 result; "
    // -42s" gives 42.
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    std::int64_t value = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) value = std::min<std::int64_t>(value * 10 + (text[i] - '0'), 1 << 30);
    return static_cast<std::int32_t>(value);
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> fields;
    // Neighbouring separators give empty fields, so "a,,b" gives three fields and the Whozz
    // positions count every single blank.
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + 1)
        fields.push_back(text.substr(start, at - start));
    fields.push_back(text.substr(start));
    return fields;
}

std::string Without(std::string text, const std::string& characters) {
    std::erase_if(text, [&](char c) { return characters.find(c) != std::string::npos; });
    return text;
}

// Two digits at pos; -1 when they are not digits.
int TwoDigits(const std::string& text, std::size_t pos) {
    // The length test comes first so a short text is never indexed past its end.
    if (pos + 2 > text.size() || !IsDigit(text[pos]) || !IsDigit(text[pos + 1])) return -1;
    return (text[pos] - '0') * 10 + (text[pos + 1] - '0');
}

// The date and time of a record, checked against the calendar: a day the
// calendar does not have is no call's date.
bool SetMoment(StoredCall& call, int month, int day, int hour, int minute, const platform::LocalDateTime& today) {
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return false;
    // A date is kept only if DateSerial gives back the month and day it was asked for; the range
    // test above bounds the day to 31 only.
    const int year = StoredCallYear(month, today);
    const CalendarDate date = DateSerial(year, month, day);
    if (date.month != month || date.day != day) return false;
    const platform::LocalDateTime at{.year = year, .month = month, .day = day, .hour = hour, .minute = minute};
    call.date = calls::FormatCallDate(at);
    call.time = calls::FormatCallTime(at);
    // The minute of the day: 13:05 gives 13 * 60 + 5 = 785.
    call.moment = {date, hour * 60 + minute};
    return true;
}

std::optional<StoredCall> CommaRecord(int model, const std::string& record, const platform::LocalDateTime& today,
                                      int localeCountry) {
    const std::vector<std::string> f = Split(record, ',');
    if (f.size() < 6) return std::nullopt;
    // Fields are counted from the end, so whatever comes before the last six is ignored; eight
    // fields give k = 2.
    const std::size_t k = f.size() - 6;
    const std::string stamp = calls::TrimBlanks(f[k]);
    StoredCall call;
    // The stamp must be exactly mmddhhnn; a non-digit pair gives -1, which SetMoment's range test
    // turns away.
    if (stamp.size() != 8 ||
        !SetMoment(call, TwoDigits(stamp, 0), TwoDigits(stamp, 2), TwoDigits(stamp, 4), TwoDigits(stamp, 6), today))
        return std::nullopt;
    std::string number = Without(calls::TrimBlanks(f[k + 1]), "- ");
    // A North-American number keeps its ten digits; an international one
    // ("011" and the country) is whole or it is nobody's.
    if ((localeCountry == 1 || localeCountry == 2) && number.size() > 10 && number.rfind("011", 0) != 0)
        number = number[0] == '1' ? number.substr(1, 10) : number.substr(0, 10);
    call.number = number;
    call.name = calls::TrimBlanks(f[k + 2]);
    if (call.name.empty()) call.name = "Unknown Name";
    const std::string direction = calls::TrimBlanks(f[k + 3]);
    call.seconds = LeadingNumber(f[k + 4]);
    call.line = LeadingNumber(f[k + 5]);
    // A Rochelle unit marks outgoing with "1" and keeps no rings; a YES unit marks it with "O",
    // and any other text is an incoming call's rings.
    if (hardware::AbilitiesOf(model).family == hardware::RecordFamily::Rochelle) {
        call.outgoing = direction == "1";
    } else {
        call.outgoing = direction == "O";
        if (!call.outgoing) call.rings = direction;
    }
    return call;
}

std::optional<StoredCall> WhozzRecord(const std::string& record, const platform::LocalDateTime& today) {
    const std::vector<std::string> f = Split(record, ' ');
    // Ten fields at least, so f[9] exists.
    if (f.size() < 10) return std::nullopt;
    StoredCall call;
    call.line = LeadingNumber(f[1]);
    const std::string& date = f[2];
    const auto time = calls::ParseCallTime(f[3]);
    // The date must be five characters with a slash at index 2, "mm/dd".
    if (date.size() != 5 || date[2] != '/' || !time ||
        !SetMoment(call, TwoDigits(date, 0), TwoDigits(date, 3), time->hour, time->minute, today))
        return std::nullopt;
    // Any text other than "I" counts as outgoing.
    call.outgoing = f[4] != "I";
    call.seconds = LeadingNumber(f[6]);
    call.rings = Without(f[8], "AB");
    call.number = Without(f[9], "?");
    call.name = record.size() > 49 ? calls::TrimBlanks(record.substr(49)) : "";
    if (call.name.empty()) call.name = "Unknown Name";
    return call;
}

}  // namespace

int StoredCallYear(int recordMonth, const platform::LocalDateTime& today) {
    // With today in January, a December record gets today.year - 1; every other pairing gets
    // today.year.
    return today.month == 1 && recordMonth == 12 ? today.year - 1 : today.year;
}

std::optional<StoredCall> ParseStoredCall(int model, const std::string& record, const platform::LocalDateTime& today,
                                          int localeCountry) {
    const hardware::ModelAbilities& can = hardware::AbilitiesOf(model);
    // A model without stored calls gives nullopt before its family is looked at.
    if (!can.storedCalls) return std::nullopt;
    switch (can.family) {
    case hardware::RecordFamily::Rochelle:
    case hardware::RecordFamily::Yes:
        return CommaRecord(model, record, today, localeCountry);
    case hardware::RecordFamily::Whozz:
        return WhozzRecord(record, today);
    default:
        return std::nullopt;
    }
}

}  // namespace history
