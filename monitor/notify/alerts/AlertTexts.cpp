/*
 * Builds the texts and numbers behind a call's alerts: clock stamps, the sentence given to the
 * speech engine, a numeric pager's dial string and how long it holds the line, an alpha pager's
 * message and the pager log's time. Each function works only from its arguments and keeps no
 * state. The alert window passes in settings and call fields and sends the returned string on.
 */
#include "monitor/notify/alerts/AlertTexts.h"

#include "common/LIB.h"
#include "monitor/core/calls/TextFit.h"
#include "monitor/core/calls/CallTexts.h"
#include "monitor/core/calls/LcdTexts.h"
#include "monitor/notify/paging/DialString.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace notify {
namespace {

std::string Lower(std::string text) {
    // The cast to unsigned char keeps std::tolower defined for bytes above 127, which a plain char
    // may hold as negative values.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

std::string HourMinuteText(const platform::LocalDateTime& now) {
    char text[8];
    // The % 100 keeps each field at two digits, so "hh:mm" and its terminator always fit the
    // 8-byte buffer.
    std::snprintf(text, sizeof text, "%02d:%02d", now.hour % 100, now.minute % 100);
    return text;
}

bool HasDigits(const std::string& number) { return LIB::IsAllDigits(number); }

std::string SpokenText(const std::string& name, const std::string& number, const std::string& line, int repeat) {
    std::string text = Lower(name);
    // Only these three names, compared in lower case, are replaced, and only when the number
    // passes HasDigits. For example, "Private Name" with number "5551234" becomes "5 5 5 1 2 3 4 "
    // before " on line " is added.
    if ((text == "private name" || text == "unknown name" || text == "long distance") && HasDigits(number)) {
        text.clear();
        for (char digit : LIB::DigitsOnly(number)) text += std::string(1, digit) + " ";
    }
    text += " on line " + line;
    std::string spoken;
    // Repeat 1 gives "text. ", repeat 2 gives ", text, text. ", and zero or less leaves only ". ".
    if (repeat == 1) spoken = text;
    else
        for (int i = 1; i <= repeat; ++i) spoken += ", " + text;
    return spoken + ". ";
}

std::string NumericPageText(const NumericPageSettings& s, const std::string& number, bool pageWithoutNumber) {
    std::string digits = LIB::DigitsOnly(number);
    if (digits.empty() && pageWithoutNumber) digits = "1234567";
    // The stamp prefix also goes before the placeholder digits.
    if (s.stamp) digits = "0*" + digits;
    const std::string& pause = s.pauseChar;
    return DialCharacters(s.dialPrefix, pause) + DialCharacters(s.numericService, pause) +
           DialCharacters(s.pauseChar, pause) + digits + DialCharacters(s.pageSuffix, pause) + "\r";
}

// Each pause character adds two seconds to a 7-second base, so a two-character pause gives 11000
// ms.
int NumericPageWaitMs(const std::string& pauseChar) { return 7000 + 2000 * static_cast<int>(pauseChar.size()); }

int RoundHalfEven(double value) { return static_cast<int>(std::nearbyint(value)); }

std::string AlphaPageText(const std::string& name, bool matchedName, const std::string& number,
                          const std::string& line, const std::string& stamp, bool formatAlpha) {
    const std::string numberText = LIB::RemoveChars(LIB::MaskTel(number, ""), "-");
    const std::string caller = matchedName ? name : (name.empty() ? "Unknown Name" : name);
    if (!formatAlpha)
        return caller + (matchedName ? " at " : " - ") + numberText + " Line " + line + " " +
               calls::TrimBlanks(stamp);
    // The caller is cut to 16 characters and right-aligned in a 16-column field.
    std::string field = caller.substr(0, 16);
    field.insert(0, 16 - field.size(), ' ');
    const int length = static_cast<int>(numberText.size());
    // The number is centred in 20 columns. An 11-character number gives 4.5, rounded to 4 lead and
    // 5 trail; 13 characters give 3.5, rounded to 4 lead and 3 trail; a number over 20 characters
    // gets no padding.
    const int lead = std::max(0, RoundHalfEven((20 - length) / 2.0));
    const int trail = std::max(0, 20 - length - lead);
    return field + std::string(static_cast<std::size_t>(lead), ' ') + numberText +
           std::string(static_cast<std::size_t>(trail), ' ') + stamp;
}

std::string PagerLogTime(const platform::LocalDateTime& now) {
    // The first 12 characters of the alert stamp are taken as the date. The LCD text after its
    // first triple space is the time, in upper case; with no such gap the whole LCD text is used.
    const std::string date = calls::AlertStamp(now, "").substr(0, 12);
    const std::string lcd = calls::IdleLcdTime(now);
    const auto gap = lcd.find("   ");
    return " " + date + "  " + Upper(gap == std::string::npos ? lcd : lcd.substr(gap + 3));
}

}  // namespace notify
