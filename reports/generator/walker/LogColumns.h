#pragma once
// Cutting a log line into its fixed columns, counted from 1 as the record
// layouts count them. A column beyond the end of a (trimmed) line is empty.
#include <optional>
#include <string>
#include <string_view>

namespace LogColumns {

// count characters from column `from` (1-based); fewer where the line ends.
std::string_view Mid(std::string_view line, std::size_t from,
                     std::size_t count = std::string_view::npos);
// Blanks removed at both ends (other white space stays, as the readers do).
std::string_view Trim(std::string_view text);
// Small letters of Windows-1252 text: A-Z, the accented capitals and the
// four capitals of the 0x8A-0x9F block.
std::string LowerCase(std::string_view text);
// The same into a text the caller keeps, so a walk allocates nothing.
void LowerCaseInto(std::string_view text, std::string& out);

// The line a call-log line was on: columns 80-82 read as a number, blanks
// around it allowed; nothing when they hold no number.
std::optional<int> LineNumber(std::string_view line);

}  // namespace LogColumns
