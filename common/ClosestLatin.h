#pragma once
// The nearest Windows-1252 letters of Latin letters the code page lacks,
// in plain C++: a name keeps its letters without their marks ("Łukasz"
// reads "Lukasz"), and a Greek or Cyrillic name is spelt in Latin letters
// ("Νίκος" reads "Nikos"), rather than becoming question marks.
#include <optional>
#include <string_view>

namespace closestlatin {

// The base letter of a Latin letter with marks ('L' for U+0141, 'e' for
// U+1EC5), '\0' for any other character.
char BaseLetter(char32_t character);
// The Windows-1252 byte of an ASCII letter joined with a combining mark
// ('e' and U+0301: 0xE9), or nullopt when the code page has no such letter.
std::optional<unsigned char> WithMark(char base, char32_t mark);
// A Greek or Cyrillic letter in Latin letters ("Th" for U+0398, "Zh" for
// U+0416, nothing for the soft sign), previous being the letter written
// before it; nullopt for any other character.
std::optional<std::string_view> Romanized(char32_t character, char previous);
bool IsCombiningMark(char32_t character);

}  // namespace closestlatin
