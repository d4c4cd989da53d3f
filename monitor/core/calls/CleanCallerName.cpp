#include "monitor/core/calls/CleanCallerName.h"

#include "common/LIB.h"
#include "monitor/core/calls/TextFit.h"

namespace calls {
namespace {

// Windows-1252 pairs outside the two Latin-1 blocks.
constexpr unsigned char kExtraUpper[] = {0x8A, 0x8C, 0x8E, 0x9F};
constexpr unsigned char kExtraLower[] = {0x9A, 0x9C, 0x9E, 0xFF};

char ToUpper(char c) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 'a' && b <= 'z') return static_cast<char>(b - 0x20);
    if (b >= 0xE0 && b <= 0xFE && b != 0xF7) return static_cast<char>(b - 0x20);
    for (int i = 0; i < 4; ++i)
        if (b == kExtraLower[i]) return static_cast<char>(kExtraUpper[i]);
    return c;
}

char ToLower(char c) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 'A' && b <= 'Z') return static_cast<char>(b + 0x20);
    if (b >= 0xC0 && b <= 0xDE && b != 0xD7) return static_cast<char>(b + 0x20);
    for (int i = 0; i < 4; ++i)
        if (b == kExtraUpper[i]) return static_cast<char>(kExtraLower[i]);
    return c;
}

std::string UpperCase(std::string text) {
    for (char& c : text) c = ToUpper(c);
    return text;
}

bool IsWordBreak(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::string ProperCase(const std::string& text) {
    std::string out = text;
    bool wordStart = true;
    for (char& c : out) {
        c = wordStart ? ToUpper(c) : ToLower(c);
        wordStart = IsWordBreak(c);
    }
    return out;
}

std::string CleanCallerName(const std::string& name) {
    // A name comes from a unit, a LAN peer or a unit's memory; its control
    // characters (an ESC sequence, a CR LF that forges a second line) reach
    // no view, log or alert.
    const std::string trimmed = TrimBlanks(BlankControls(name));
    if (trimmed.empty() || LIB::IsPhoneNumber(trimmed)) return "Unknown Name";
    const std::string upper = UpperCase(trimmed);
    if (upper == "O" || upper == "UT-OF-AREA" || upper == "OUT-OF-AREA" || upper == "OUT OF AREA")
        return "Unknown Name";
    if (upper == "P" || upper == "PRIVATE") return "Private Name";
    return ProperCase(trimmed);
}

}  // namespace calls
