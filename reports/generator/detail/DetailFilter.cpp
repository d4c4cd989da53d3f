#include "reports/generator/detail/DetailFilter.h"

#include "common/LIB.h"
#include "reports/generator/StartArgument.h"
#include "reports/generator/walker/LogColumns.h"
#include "reports/printengine/SubLib.h"

#include <algorithm>

using LogColumns::Mid;
using LogColumns::Trim;

std::string PreparedNumbers(const std::string& searchBox) {
    return LIB::RemoveChars(searchBox, "-", "(", ")", " ");
}

DetailFilter::DetailFilter(DetailKind kind, std::string callType, const std::string& searchBox,
                           bool partialMatches, AbandonedTests abandoned)
    : kind_(kind), callType_(std::move(callType)), partial_(partialMatches), abandoned_(abandoned) {
    if (kind_ == DetailKind::ByName) {
        search_ = LogColumns::LowerCase(Trim(searchBox));
        return;
    }
    search_ = PreparedNumbers(searchBox);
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
        case DetailKind::Abandoned:
            ++callsInScope_;
            return PassesAbandoned(line);
        case DetailKind::ByName: return PassesName(line);
        case DetailKind::ByNumber: return PassesNumber(line);
        case DetailKind::LoggedCalls: break;
    }
    return true;
}

bool DetailFilter::PassesAbandoned(std::string_view line) const {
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
    const std::string name = LogColumns::LowerCase(Trim(Mid(line, 39, 40)));
    if (partial_) return name.find(search_) != std::string::npos;
    return name == search_;
}

bool DetailFilter::PassesNumber(std::string_view line) const {
    const std::string digits = PreparedNumbers(std::string(Mid(line, 20, 18)));
    if (partial_) return digits.find(search_) != std::string::npos;
    return std::find(numbers_.begin(), numbers_.end(), std::string(Trim(digits))) != numbers_.end();
}
