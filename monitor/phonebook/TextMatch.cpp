#include "monitor/phonebook/TextMatch.h"

#include <algorithm>

namespace phonebook {
namespace {

unsigned char Fold(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 0x20);
    if (c == 0x8A || c == 0x8C || c == 0x8E) return static_cast<unsigned char>(c + 0x10);  // Š Œ Ž
    if (c == 0x9F) return 0xFF;                                                            // Ÿ
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 0x20);  // À..Þ but ×
    return c;
}

}  // namespace

bool ContainsNoCase(std::string_view text, std::string_view part) {
    const auto same = [](char a, char b) {
        return Fold(static_cast<unsigned char>(a)) == Fold(static_cast<unsigned char>(b));
    };
    return std::search(text.begin(), text.end(), part.begin(), part.end(), same) != text.end();
}

}  // namespace phonebook
