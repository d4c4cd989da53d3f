/*
 * Small text shapers that trim blanks, replace control bytes and pad values to fixed columns; each
 * works on its own copy of the text.
 */
#include "monitor/core/calls/TextFit.h"

namespace calls {

std::string TrimBlanks(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(' ');
    // Example: "  ab " gives first 2 and last 3, so the result is "ab".
    return text.substr(first, last - first + 1);
}

std::string BlankControls(std::string text) {
    for (char& c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) c = ' ';
    }
    return text;
}

std::string MaskControls(std::string text) {
    for (char& c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) c = '.';
    }
    return text;
}

std::string FitLeft(const std::string& text, std::size_t width) {
    std::string out = text.substr(0, width);
    // Because substr keeps at most width characters, the padding count never goes below zero:
    // width 5 turns "abcdefg" into "abcde" and "ab" into "ab   ".
    out.append(width - out.size(), ' ');
    return out;
}

std::string FitRight(const std::string& text, std::size_t width) {
    const std::string cut = text.substr(0, width);
    return std::string(width - cut.size(), ' ') + cut;
}

// A prefix longer than the text never matches, and an empty prefix always matches.
bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace calls
