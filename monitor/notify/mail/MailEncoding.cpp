/*
 * Wraps the library's Base64 and adds the mail encodings built on it: single-line Base64, UUEncode
 * lines, encoded header words and byte tests. Base64SingleLine strips the line ends from
 * Base64Lines, and EncodeHeaderWord uses HasEightBit to choose between encoded words and a plain
 * or quoted word.
 */
#include "monitor/notify/mail/MailEncoding.h"

#include "common/LIB.h"

#include <algorithm>

namespace mail {
namespace {

constexpr char kUUZero = '`';

// Zero maps to a backquote instead of 32 (a blank), so a line never holds a blank; every other
// value 1..63 maps to 32 + value, e.g. 1 gives "!".
char UUChar(int value) { return value == 0 ? kUUZero : static_cast<char>(32 + value); }

bool IsControl(unsigned char c) { return c < 32 || c == 127; }

}  // namespace

std::string Base64Lines(const std::string& bytes) {
    // Returns early so empty input yields "" without calling the library.
    if (bytes.empty()) return "";
    return LIB::EncodeBase64Bytes(bytes);
}

std::string Base64SingleLine(const std::string& bytes) {
    std::string lines = Base64Lines(bytes);
    // Drops every CR and LF, joining the 76-character lines into one.
    lines.erase(std::remove_if(lines.begin(), lines.end(), [](char c) { return c == '\r' || c == '\n'; }),
                lines.end());
    return lines;
}

std::string DecodeBase64String(const std::string& text) { return LIB::Base64Decode(text); }

std::string UUEncodeLine(const std::string& bytes) {
    // A length above 63 cannot be written as a single UUChar length character.
    if (bytes.size() > 63) return "";
    std::string line(1, UUChar(static_cast<int>(bytes.size())));
    for (std::size_t at = 0; at < bytes.size(); at += 3) {
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - at);
        unsigned char b[3] = {0, 0, 0};
        for (std::size_t i = 0; i < count; ++i) b[i] = static_cast<unsigned char>(bytes[at + i]);
        // Splits three bytes into four 6-bit values; missing bytes count as zero. For "A" (0x41):
        // 16, 16, 0, 0, so only two characters "00" are written, then "==", and the line is
        // "!00==".
        const int values[4] = {b[0] >> 2, ((b[0] & 0x03) << 4) | (b[1] >> 4), ((b[1] & 0x0F) << 2) | (b[2] >> 6),
                               b[2] & 0x3F};
        for (std::size_t i = 0; i < count + 1; ++i) line.push_back(UUChar(values[i]));
        if (count == 1) line += "==";
        if (count == 2) line += "=";
    }
    return line;
}

bool HasEightBit(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) > 126; });
}

std::string EncodeHeaderWord(const std::string& text, bool quote) {
    if (HasEightBit(text)) {
        std::string out;
        // Chunks of 42 bytes give 56 Base64 characters per encoded word; later words start on a
        // continuation line with CR LF TAB.
        for (std::size_t at = 0; at < text.size(); at += 42) {
            if (at > 0) out += "\r\n\t";
            out += "=?ISO-8859-1?B?" + Base64SingleLine(text.substr(at, 42)) + "?=";
        }
        return out;
    }
    if (!quote) return text;
    // Quoting escapes each double quote and backslash with a backslash, so "a\"b" keeps its inner
    // quote.
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out.push_back('\\');
        out.push_back(c);
    }
    return out + "\"";
}

bool HasControl(const std::string& text) {
    // Counts bytes below 32 and DEL (127) as control characters.
    return std::any_of(text.begin(), text.end(), [](char c) { return IsControl(static_cast<unsigned char>(c)); });
}

}  // namespace mail
