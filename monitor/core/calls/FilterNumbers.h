#pragma once
// The number rule every reported number passes before it is shown, logged
// or forwarded: the unit's words become fixed texts, and a number loses
// its dialing prefixes and gets the North-American length rules.
#include <string>

namespace calls {

struct NumberFilterSettings {
    // Comma-separated outbound prefixes (per-user Options/Filter).
    std::string filter;
    // The outside-line prefix ([Ports] DialPrefix).
    std::string dialPrefix;
    // The settings file; [Caller ID] StripPrefix is read from it at every
    // call so a change in the settings dialog applies to the next number.
    std::string iniPath;
    // The user locale's country code; 1 and 2 are North American.
    int localeCountry = 0;
    // The dialing location's area code.
    std::string localAreaCode;
};

// inOut is "In", "Out" or "" (no direction). Control characters become
// blanks first. The result is "Private",
// "Unknown", "No Caller ID", "Incomplete", or the cleaned number without
// surrounding blanks ("" when nothing is left, which the callers drop).
std::string FilterNumbers(const std::string& number, const std::string& inOut,
                          const NumberFilterSettings& settings);

}  // namespace calls
