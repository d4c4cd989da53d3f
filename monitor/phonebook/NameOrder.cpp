#include "monitor/phonebook/NameOrder.h"

#include "monitor/phonebook/TextMatch.h"

#include <array>

namespace phonebook {
namespace {

// Accents in the order they sort after the plain letter.
enum Accent : unsigned char {
    kPlain = 1,
    kAcute,
    kGrave,
    kCircumflex,
    kTilde,
    kDiaeresis,
    kRing,
    kCedilla,
    kStroke,
    kCaron,
    kHook,
    kJoined,  // Æ, Œ, ß, Þ: two letters in one
};

// What one byte of a name weighs at each level.
struct Weight {
    std::string base;  // primary weights: none for an ignored byte, two for Æ
    unsigned char accent = kPlain;
    bool upper = false;
};

// The Windows-1252 letters beyond A to Z, by their upper-case byte (ß and
// ƒ have none); their lower-case twins follow from LowerAnsi.
struct Letter {
    unsigned char byte;
    const char* base;
    Accent accent;
};
constexpr Letter kLetters[] = {
    {0x83, "f", kHook},      {0x8A, "s", kCaron},     {0x8C, "oe", kJoined},   {0x8E, "z", kCaron},
    {0x9F, "y", kDiaeresis}, {0xC0, "a", kGrave},     {0xC1, "a", kAcute},     {0xC2, "a", kCircumflex},
    {0xC3, "a", kTilde},     {0xC4, "a", kDiaeresis}, {0xC5, "a", kRing},      {0xC6, "ae", kJoined},
    {0xC7, "c", kCedilla},   {0xC8, "e", kGrave},     {0xC9, "e", kAcute},     {0xCA, "e", kCircumflex},
    {0xCB, "e", kDiaeresis}, {0xCC, "i", kGrave},     {0xCD, "i", kAcute},     {0xCE, "i", kCircumflex},
    {0xCF, "i", kDiaeresis}, {0xD0, "d", kStroke},    {0xD1, "n", kTilde},     {0xD2, "o", kGrave},
    {0xD3, "o", kAcute},     {0xD4, "o", kCircumflex}, {0xD5, "o", kTilde},    {0xD6, "o", kDiaeresis},
    {0xD8, "o", kStroke},    {0xD9, "u", kGrave},     {0xDA, "u", kAcute},     {0xDB, "u", kCircumflex},
    {0xDC, "u", kDiaeresis}, {0xDD, "y", kAcute},     {0xDE, "th", kJoined},   {0xDF, "ss", kJoined},
};

// Apostrophes and hyphens ("O'Brien", "O’Brien", "Smith-Jones") weigh
// nothing until names are otherwise alike.
bool Ignored(unsigned char c) { return c == '\'' || c == '-' || c == 0x91 || c == 0x92 || c == 0xAD; }

bool IsLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

using Table = std::array<Weight, 256>;

Table MakeTable() {
    Table table;
    std::array<bool, 256> letter{};
    for (int c = 0; c < 256; ++c) letter[c] = IsLetter(static_cast<unsigned char>(c));
    for (const Letter& l : kLetters) {
        letter[l.byte] = true;
        letter[LowerAnsi(l.byte)] = true;
    }
    // Blanks and punctuation in byte order, then the digits, then a to z.
    unsigned char next = 1;
    for (int c = 0; c < 256; ++c) {
        const auto byte = static_cast<unsigned char>(c);
        if (!letter[c] && !IsDigit(byte) && !Ignored(byte)) table[c].base = std::string(1, static_cast<char>(next++));
    }
    std::array<char, 256> rank{};
    for (unsigned char d = '0'; d <= '9'; ++d) rank[d] = static_cast<char>(next++);
    for (unsigned char a = 'a'; a <= 'z'; ++a) rank[a] = static_cast<char>(next++);
    auto ranked = [&rank](const std::string& letters) {
        std::string weights;
        for (char c : letters) weights += rank[static_cast<unsigned char>(c)];
        return weights;
    };
    for (unsigned char d = '0'; d <= '9'; ++d) table[d].base = ranked(std::string(1, static_cast<char>(d)));
    for (unsigned char a = 'a'; a <= 'z'; ++a) {
        table[a].base = ranked(std::string(1, static_cast<char>(a)));
        table[a - 0x20] = {table[a].base, kPlain, true};
    }
    for (const Letter& l : kLetters) {
        const unsigned char lower = LowerAnsi(l.byte);
        table[lower] = {ranked(l.base), l.accent, false};
        if (lower != l.byte) table[l.byte] = {ranked(l.base), l.accent, true};
    }
    return table;
}

const Table& Weights() {
    static const Table table = MakeTable();
    return table;
}

}  // namespace

std::string NameSortKey(std::string_view name) {
    const Table& table = Weights();
    std::string letters, accents, cases;
    for (char c : name) {
        const Weight& w = table[static_cast<unsigned char>(c)];
        letters += w.base;
        accents.append(w.base.size(), static_cast<char>(w.accent));
        cases.append(w.base.size(), w.upper ? '\2' : '\1');
    }
    // No weight is 0: a level's end sorts a name before any longer one
    // that begins alike. The name itself decides last (the ignored bytes).
    std::string key;
    key.reserve(letters.size() * 3 + name.size() + 3);
    key.append(letters).append(1, '\0').append(accents).append(1, '\0').append(cases).append(1, '\0').append(name);
    return key;
}

}  // namespace phonebook
