#pragma once
// Which call-log lines a call detail report lists, by its kind, once the
// period and direction rules have let a line through.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class DetailKind : std::int16_t { LoggedCalls = 0, Abandoned = 1, ByName = 2, ByNumber = 3 };

// The options of the abandoned-calls report.
struct AbandonedTests {
    bool unanswered = false;  // drop answered inbound calls
    bool rings = false;       // drop inbound calls with no ring count or more than ringLimit
    bool duration = false;    // drop calls lasting secondsLimit seconds or more
    std::int16_t ringLimit = 0;
    std::int16_t secondsLimit = 0;
};

class DetailFilter {
public:
    // searchBox is the name/number box's text as typed. For the number
    // report its blanks, dashes and brackets are removed and the rest is
    // split at ";" into the numbers to match.
    DetailFilter(DetailKind kind, std::string callType, const std::string& searchBox,
                 bool partialMatches, AbandonedTests abandoned = {});

    // True when the line is listed. Raises RuntimeError for a ring count
    // that is not a number; the caller drops that line.
    bool Passes(std::string_view line);

    // Lines the abandoned-calls report looked at (its "of" count).
    std::int64_t callsInScope() const { return callsInScope_; }

private:
    bool PassesAbandoned(std::string_view line) const;
    bool PassesName(std::string_view line) const;
    bool PassesNumber(std::string_view line) const;

    DetailKind kind_;
    std::string callType_;
    bool partial_;
    AbandonedTests abandoned_;
    std::string search_;  // the name in small letters, or the prepared digits
    std::vector<std::string> numbers_;
    std::int64_t callsInScope_ = 0;
    mutable std::string scratch_;  // the line's name or digits, reused line after line
};

// The text without blanks, dashes and brackets, into out.
void PreparedNumbers(std::string_view text, std::string& out);
