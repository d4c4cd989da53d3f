/*
 * The search for the end marker starts after the start marker, so a start marker that itself
 * contains the end marker does not end the text at once.
 */
#include "monitor/core/calls/TextBetween.h"

namespace calls {

std::string TextBetween(const std::string& text, const std::string& startMarker,
                        const std::string& endMarker) {
    const auto start = text.find(startMarker);
    if (start == std::string::npos) return {};
    const auto from = start + startMarker.size();
    const auto end = text.find(endMarker, from);
    return text.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

}  // namespace calls
