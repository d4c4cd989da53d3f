/*
 * Converts between UTF-8 and Windows-1252 bytes. Sequence decodes one well-formed UTF-8 character
 * at a time for both IsValidUtf8 and ToCodePage. ToCodePage maps each character through
 * platform::cp1252 and hands any character the code page lacks to a handler its caller supplies:
 * "?" for Utf8ToAnsi, the nearest Latin letters from closestlatin for Utf8ToAnsiClosest.
 * AnsiToUtf8 works the other way, byte by byte through AppendUtf8.
 */
#include "common/Utf8Text.h"

#include "common/ClosestLatin.h"
#include "platform/Cp1252.h"

namespace utf8text {
namespace {

// The character of the well-formed sequence at i and its length; 0 when
// there is none.
std::size_t Sequence(std::string_view s, std::size_t i, char32_t& out) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = b(i);
    std::size_t length = 0;
    char32_t value = 0;
    char32_t least = 0;
    if (lead < 0x80) {
        out = lead;
        return 1;
    }
    // Lead bytes C0 and C1 could only begin overlong forms and F5 and above only values past
    // U+10FFFF, so they, like a stray continuation byte 80..BF, return 0.
    if (lead >= 0xC2 && lead <= 0xDF) length = 2, value = lead & 0x1F, least = 0x80;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3, value = lead & 0x0F, least = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4, value = lead & 0x07, least = 0x10000;
    else return 0;
    // A sequence cut short by the end of the text returns 0 before any byte past the end is read.
    if (i + length > s.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        value = value << 6 | (b(i + k) & 0x3F);
    }
    // least rejects overlong forms, such as E0 80 80 for U+0000; the other tests reject values
    // past U+10FFFF and the UTF-16 surrogate range.
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    out = value;
    return length;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// UTF-8 to Windows-1252, each character the code page lacks handed to
// missing; a byte that is not part of a well-formed sequence is taken as
// the Windows-1252 character it is.
template <typename Missing>
std::string ToCodePage(std::string_view utf8, Missing missing) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t c = 0;
        const std::size_t n = Sequence(utf8, i, c);
        if (n == 0) {
            // Only the bad byte is copied and the scan resumes at the next one, so each
            // continuation byte that follows is copied on its own as well.
            out += utf8[i++];
            continue;
        }
        i += n;
        if (const auto byte = platform::cp1252::FromUnicode(c)) out += static_cast<char>(*byte);
        else missing(out, c);
    }
    return out;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        char32_t c = 0;
        const std::size_t n = Sequence(bytes, i, c);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string Utf8ToAnsi(std::string_view utf8) {
    return ToCodePage(utf8, [](std::string& out, char32_t) { out += '?'; });
}

std::string Utf8ToAnsiClosest(std::string_view utf8, bool& lost) {
    lost = false;
    return ToCodePage(utf8, [&lost](std::string& out, char32_t c) {
        // A combining mark replaces the last output byte with the joined letter where closestlatin
        // has one; with no letter before it, or no such pair, the mark is dropped and lost is set.
        if (closestlatin::IsCombiningMark(c)) {
            const auto joined = out.empty() ? std::nullopt : closestlatin::WithMark(out.back(), c);
            if (joined) out.back() = static_cast<char>(*joined);
            else lost = true;
            return;
        }
        lost = true;
        if (const char base = closestlatin::BaseLetter(c); base != '\0') {
            out += base;
        } else if (const auto latin = closestlatin::Romanized(c, out.empty() ? '\0' : out.back())) {
            out += *latin;
        } else {
            out += '?';
        }
    });
}

std::string AnsiToUtf8(std::string_view ansi) {
    std::string out;
    // The reservation allows about one extra byte per four input bytes; a longer result simply
    // grows the string.
    out.reserve(ansi.size() + ansi.size() / 4);
    for (const char c : ansi) AppendUtf8(out, platform::cp1252::ToUnicode(static_cast<unsigned char>(c)));
    return out;
}

std::string_view SkipBom(std::string_view bytes) {
    // Only the first three bytes are compared; shorter input compares unequal and comes back
    // whole.
    return bytes.substr(0, 3) == "\xEF\xBB\xBF" ? bytes.substr(3) : bytes;
}

}  // namespace utf8text
