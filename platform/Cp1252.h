#pragma once
// The Windows-1252 code page as plain C++: one byte to its character and
// back. All 256 bytes round-trip; the five unassigned bytes map to the C1
// controls of the same value, as Windows does.
#include <optional>

namespace platform::cp1252 {

char32_t ToUnicode(unsigned char byte);
// The byte of a character, or nullopt when the code page has none.
std::optional<unsigned char> FromUnicode(char32_t character);

}  // namespace platform::cp1252
