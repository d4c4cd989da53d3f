#include "monitor/core/calls/FilterNumbers.h"

#include "common/LIB.h"
#include "monitor/core/calls/TextFit.h"
#include "platform/ProfileFile.h"

#include <array>
#include <optional>
#include <utility>

namespace calls {
namespace {

// The units' words for a withheld or missing number.
std::optional<std::string> FixedText(const std::string& number) {
    static const std::array<std::pair<const char*, const char*>, 8> kWords{{
        {"P", "Private"},
        {"Private", "Private"},
        {"PRIVATE", "Private"},
        {"O", "Unknown"},
        {"OUT-OF-AREA", "Unknown"},
        {"OUT OF AREA", "Unknown"},
        {"No-CallerID", "No Caller ID"},
        {"NoCallerID", "No Caller ID"},
    }};
    for (const auto& [word, text] : kWords)
        if (number == word) return text;
    if (number == "Incomplete") return number;
    return std::nullopt;
}

void RemovePrefix(std::string& number, const std::string& prefix) {
    if (StartsWith(number, prefix)) number.erase(0, prefix.size());
}

// Each entry is tried against the number as the earlier entries left it,
// so "9,1" takes both off 915551234567. Blanks around an entry are the
// user's typing, not part of a prefix.
void RemoveOutboundPrefixes(std::string& number, const std::string& filter) {
    std::size_t start = 0;
    while (start <= filter.size()) {
        const auto comma = filter.find(',', start);
        const auto end = comma == std::string::npos ? filter.size() : comma;
        RemovePrefix(number, TrimBlanks(filter.substr(start, end - start)));
        start = end + 1;
    }
}

bool StripNineOn(const std::string& iniPath) {
    if (iniPath.empty()) return false;
    return platform::profile::ReadInt(iniPath, "Caller ID", "StripPrefix", 0) != 0;
}

void ApplyNorthAmericanLengths(std::string& number, bool outgoing, const std::string& areaCode) {
    // Some units drop the area code's first digit of a locally dialed
    // ten-digit number.
    if (number.size() == 9 && outgoing && areaCode.size() == 3 &&
        number.compare(0, 2, areaCode, 1, 2) == 0) {
        number.insert(0, 1, areaCode[0]);
    }
    // The trunk "1" in front of a ten-digit number; "011..." is an
    // international number and never has exactly this shape.
    if (number.size() == 11 && number[0] == '1') number.erase(0, 1);
}

}  // namespace

std::string FilterNumbers(const std::string& reported, const std::string& inOut,
                          const NumberFilterSettings& settings) {
    // As with the name, no control character of the number reaches a view.
    const std::string number = LIB::RemoveChars(BlankControls(reported), "?", "L");
    if (auto text = FixedText(number)) return *text;

    const bool outgoing = inOut == "Out";
    std::string cleaned = number;
    if (outgoing) RemoveOutboundPrefixes(cleaned, settings.filter);
    if (StripNineOn(settings.iniPath)) RemovePrefix(cleaned, "9");
    if (outgoing) RemovePrefix(cleaned, settings.dialPrefix);
    const bool northAmerican = settings.localeCountry == 1 || settings.localeCountry == 2;
    if (northAmerican && LIB::IsPhoneNumber(cleaned))
        ApplyNorthAmericanLengths(cleaned, outgoing, settings.localAreaCode);
    return TrimBlanks(cleaned);
}

}  // namespace calls
