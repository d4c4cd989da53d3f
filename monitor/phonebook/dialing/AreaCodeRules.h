#pragma once
// The local-dialing rules the user taught the dialer, kept in
// "areacodes.dat" of the data folder: one line an area code, then
// ",exchange" or ",All" entries (555,123,456,All). A number of that area
// code with a listed exchange, or any of its numbers with "All", is dialed
// as ten digits without the long-distance 1. A missing file holds no rule.
#include <string>

namespace dialing {

class AreaCodeRules {
public:
    // The file "areacodes.dat" in folder, found without regard to case.
    explicit AreaCodeRules(const std::string& folder);

    const std::string& path() const { return path_; }

    // sixDigits: the area code and the exchange (digits 1 to 6 of a ten-
    // digit number). True when a line of the area code lists the exchange
    // or "All" (letter case ignored).
    bool IsLocalExchange(const std::string& sixDigits) const;

    // Appends ",entry" to the lines of the area code, or adds the line
    // "areaCode,entry" at the end when there is none; the file is written
    // anew beside itself and renamed over the old one. Throws RuntimeError
    // when the file cannot be read or written (it stays as it was).
    void Learn(const std::string& areaCode, const std::string& entry) const;

private:
    std::string path_;
};

}  // namespace dialing
