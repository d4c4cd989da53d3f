/*
 * Maps between Windows-1252 bytes and characters: bytes outside 0x80..0x9F are their own code
 * points, and the table holds the rest.
 */
#include "platform/Cp1252.h"

#include <array>

namespace platform::cp1252 {
namespace {

// Positions 0x80..0x9F; 0 marks the five unassigned bytes.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

char32_t ToUnicode(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) {
        const char16_t mapped = kHigh[byte - 0x80];
        // An unassigned byte stands for itself, so every byte maps to some character.
        return mapped != 0 ? mapped : byte;
    }
    return byte;
}

std::optional<unsigned char> FromUnicode(char32_t character) {
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF)) return static_cast<unsigned char>(character);
    for (std::size_t i = 0; i < kHigh.size(); ++i) {
        // Unassigned slots compare as their own byte value, so the C1 control ToUnicode gave for
        // such a byte comes back as that byte, keeping the round trip whole.
        const char32_t mapped = kHigh[i] != 0 ? kHigh[i] : static_cast<char32_t>(0x80 + i);
        if (mapped == character) return static_cast<unsigned char>(0x80 + i);
    }
    return std::nullopt;
}

}  // namespace platform::cp1252
