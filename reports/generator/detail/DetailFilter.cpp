/*
 * Decides, line by line, whether a call detail report lists a call-log line. The constructor fixes
 * the report kind and prepares the search text once; Passes is then called for each line in log
 * order and reads the line's fixed columns through Mid. Only the abandoned-calls kind keeps a
 * count across lines, and scratch_ is reused for every line's name or digits.
 */
#include "reports/generator/detail/DetailFilter.h"

#include "reports/generator/StartArgument.h"
#include "reports/generator/walker/LogColumns.h"
#include "reports/printengine/SubLib.h"

#include <algorithm>

using LogColumns::Mid;
using LogColumns::Trim;

// Clears out first, so a reused buffer carries nothing over: "(555) 123-4567" gives "5551234567".
void PreparedNumbers(std::string_view text, std::string& out) {
    out.clear();
    for (char c : text)
        if (c != '-' && c != '(' && c != ')' && c != ' ') out += c;
}

DetailFilter::DetailFilter(DetailKind kind, std::string callType, const std::string& searchBox,
                           bool partialMatches, AbandonedTests abandoned)
    : kind_(kind), callType_(std::move(callType)), partial_(partialMatches), abandoned_(abandoned) {
    if (kind_ == DetailKind::ByName) {
        search_ = LogColumns::LowerCase(Trim(searchBox));
        return;
    }
    // By number, "555-1234; 555-9876" becomes "5551234;5559876", and the loop splits it into
    // "5551234" and "5559876". Once no ";" is left, substr with npos takes the rest.
    PreparedNumbers(searchBox, search_);
    // Empty pieces stay in the list.
    for (std::size_t start = 0;;) {
        const std::size_t at = search_.find(';', start);
        numbers_.push_back(search_.substr(start, at == std::string::npos ? at : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
}

bool DetailFilter::Passes(std::string_view line) {
    switch (kind_) {
        // Every line that reaches this kind counts toward the "of" total, whether it passes or
        // not.
        case DetailKind::Abandoned:
            ++callsInScope_;
            return PassesAbandoned(line);
        case DetailKind::ByName: return PassesName(line);
        case DetailKind::ByNumber: return PassesNumber(line);
        // LoggedCalls lists every line that the period and direction rules let through.
        case DetailKind::LoggedCalls: break;
    }
    return true;
}

bool DetailFilter::PassesAbandoned(std::string_view line) const {
    // The unanswered and ring tests apply only when the call type is "In"; the duration test
    // applies to any direction. With ringLimit 3, a ring count of 4 drops the line, 3 keeps it,
    // and a blank count drops it.
    if (callType_ == "In") {
        if (abandoned_.unanswered && Mid(line, 96, 3) == "Yes") return false;
        if (abandoned_.rings) {
            const std::string_view rings = Trim(Mid(line, 100, 3));
            if (rings.empty()) return false;
            if (ToLong(std::string(rings)) > abandoned_.ringLimit) return false;
        }
    }
    if (abandoned_.duration &&
        SubLib::DurationToSeconds(std::string(Trim(Mid(line, 88, 7)))) >= abandoned_.secondsLimit)
        return false;
    return true;
}

bool DetailFilter::PassesName(std::string_view line) const {
    // Both sides are lower case and trimmed, so the name matches whatever its case and surrounding
    // blanks.
    LogColumns::LowerCaseInto(Trim(Mid(line, 39, 40)), scratch_);
    if (partial_) return scratch_.find(search_) != std::string::npos;
    return scratch_ == search_;
}

bool DetailFilter::PassesNumber(std::string_view line) const {
    PreparedNumbers(Mid(line, 20, 18), scratch_);
    // Partial matching looks for the whole prepared box text within the line's digits; the split
    // list serves only exact matching.
    if (partial_) return scratch_.find(search_) != std::string::npos;
    return std::find(numbers_.begin(), numbers_.end(), scratch_) != numbers_.end();
}
