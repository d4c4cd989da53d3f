#pragma once
// Small text shapers the caller rules and the log writers share: blank
// trimming and fitting a value into a fixed column.
#include <cstddef>
#include <string>

namespace calls {

// The text without blanks on either side (tabs and other characters stay).
std::string TrimBlanks(const std::string& text);

// Every control character (below 0x20, and DEL) as a blank, so a value
// written into a line-based file can never break its line.
std::string BlankControls(std::string text);
// Every control character as ".", so a peer's bytes in a log can neither
// break its line nor drive the terminal of whoever reads it.
std::string MaskControls(std::string text);

// Cut to width, then blanks added on the right (left-aligned column).
std::string FitLeft(const std::string& text, std::size_t width);
// Cut to width, then blanks added on the left (right-aligned column).
std::string FitRight(const std::string& text, std::size_t width);

bool StartsWith(const std::string& text, const std::string& prefix);

}  // namespace calls
