/*
 * Lays out one call as a fixed-width log line, blanking control characters in each text field and
 * fitting each field to its column.
 */
#include "monitor/core/calls/CallLogLine.h"

#include "common/LIB.h"
#include "monitor/core/calls/TextFit.h"

namespace calls {
namespace {

constexpr std::size_t kNumberWidth = 19;

}  // namespace

std::string NumberColumn(const std::string& number) {
    const std::string text = BlankControls(number);
    if (text.size() <= kNumberWidth) return text;
    const std::string digits = LIB::DigitsOnly(text);
    // A 25-character number that holds 11 digits keeps just those digits; one with more than 19
    // digits keeps its last 19 characters.
    if (!digits.empty() && digits.size() <= kNumberWidth) return digits;
    return text.substr(text.size() - kNumberWidth);
}

std::string CallLogLine::Text() const {
    std::string out;
    // 103 is the line's width before the DTMF digits.
    out.reserve(103 + digits.size());
    out += FitLeft(BlankControls(LIB::RemoveChars(date, " ")), 10) + ' ';
    // The time has no trailing blank, because the number column's first place serves as the
    // separator.
    out += FitLeft(BlankControls(time), 7);
    out += FitRight(NumberColumn(number), kNumberWidth) + ' ';
    out += FitLeft(BlankControls(name), 40) + ' ';
    out += FitLeft(std::to_string(line), 3) + ' ';
    out += FitLeft(BlankControls(direction), 3) + ' ';
    out += FitRight(BlankControls(duration), 7) + ' ';
    out += (answered ? "Yes" : "   ");
    out += ' ';
    out += FitRight(BlankControls(rings), 3) + ' ';
    out += BlankControls(digits);
    return out;
}

}  // namespace calls
