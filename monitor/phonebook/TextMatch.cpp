/*
 * Folds the case of single Windows-1252 bytes. LowerAnsi and UpperAnsi map a letter to its
 * partner, and the case-blind compares and ProperCase use them one byte at a time.
 */
#include "monitor/phonebook/TextMatch.h"

#include <algorithm>

namespace phonebook {
namespace {

bool SameLetter(char a, char b) {
    // The cast keeps bytes above 0x7F from turning negative.
    return LowerAnsi(static_cast<unsigned char>(a)) == LowerAnsi(static_cast<unsigned char>(b));
}

bool IsWordBreak(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0'; }

}  // namespace

unsigned char LowerAnsi(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 0x20);
    if (c == 0x8A || c == 0x8C || c == 0x8E) return static_cast<unsigned char>(c + 0x10);  // Š Œ Ž
    if (c == 0x9F) return 0xFF;                                                            // Ÿ
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 0x20);  // À..Þ but ×
    return c;
}

unsigned char UpperAnsi(unsigned char c) {
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 0x20);
    if (c == 0x9A || c == 0x9C || c == 0x9E) return static_cast<unsigned char>(c - 0x10);  // š œ ž
    if (c == 0xFF) return 0x9F;                                                            // ÿ
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 0x20);  // à..þ but ÷
    return c;
}

bool ContainsNoCase(std::string_view text, std::string_view part) {
    // An empty part matches at the start of any text that is not empty, but an empty text contains
    // nothing, not even "".
    return std::search(text.begin(), text.end(), part.begin(), part.end(), SameLetter) != text.end();
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), SameLetter);
}

std::string ProperCase(std::string_view text) {
    std::string out(text);
    bool wordStart = true;
    for (char& c : out) {
        const auto byte = static_cast<unsigned char>(c);
        c = static_cast<char>(wordStart ? UpperAnsi(byte) : LowerAnsi(byte));
        // The next word start is judged on the converted byte, and only blanks, tabs, CR, LF and
        // NUL count as breaks. So in "o'BRIEN" the apostrophe starts no word, and "BRIEN" becomes
        // "brien".
        wordStart = IsWordBreak(c);
    }
    return out;
}

}  // namespace phonebook
