#pragma once
// Small text tools the record parsers share: splitting, columns, trimming
// and the strict number reading the units' fields need.
#include <string>
#include <string_view>
#include <vector>

namespace devices {

// Every piece between separators, empty pieces included ("a,,b" is three).
void SplitFields(std::string_view text, char separator, std::vector<std::string_view>& out);
// The field, or the subscript error when the record is too short.
std::string_view FieldAt(const std::vector<std::string_view>& fields, std::size_t index);
// Columns first..first+length-1 (1-based); shorter or empty past the end.
std::string_view Columns(std::string_view text, std::size_t first, std::size_t length);
std::string_view TrimBlanks(std::string_view text);
bool Contains(std::string_view text, std::string_view part);
// A whole number with blanks around and an optional sign; nothing else.
bool IsWholeNumber(std::string_view text);
// The field as a 16-bit number: the type-mismatch error for anything but a
// whole number, the overflow error beyond -32768..32767.
int FieldNumber(std::string_view text);
// Fields from index on, joined by one blank each (nothing when none).
std::string JoinFrom(const std::vector<std::string_view>& fields, std::size_t index,
                     std::string_view separator);
std::string LowerCase(std::string_view text);

}  // namespace devices
