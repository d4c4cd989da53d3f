#pragma once
#include <string>

namespace calls {

// The text after the first startMarker, up to the next endMarker (or to
// the end when there is none); "" when startMarker does not occur.
// Exact comparison.
std::string TextBetween(const std::string& text, const std::string& startMarker,
                        const std::string& endMarker);

}  // namespace calls
