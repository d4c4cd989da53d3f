/*
 * Filters a number down to what a modem dials, plus any printable pause characters the caller
 * names.
 */
#include "monitor/notify/paging/DialString.h"

#include <cctype>

namespace notify {
namespace {

bool IsDialCharacter(char c) {
    if (std::isdigit(static_cast<unsigned char>(c))) return true;
    const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return c == '*' || c == '#' || c == ',' || c == '!' || c == '@' || u == 'W' || u == 'P' || u == 'T';
}

bool IsPrintable(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u > 0x20 && u < 0x7F;
}

}  // namespace

std::string DialCharacters(const std::string& text, const std::string& pauseChars) {
    std::string dial;
    for (char c : text)
        if (IsDialCharacter(c) || (IsPrintable(c) && pauseChars.find(c) != std::string::npos)) dial.push_back(c);
    return dial;
}

}  // namespace notify
