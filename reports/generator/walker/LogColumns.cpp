/*
 * Slices fixed-width log lines by 1-based column, trims blanks, lowercases text and reads the
 * line-number field. Mid and Trim return views into the caller's text, so their results last only
 * as long as that text does. LineNumber builds on both of them.
 */
#include "reports/generator/walker/LogColumns.h"

namespace LogColumns {

std::string_view Mid(std::string_view line, std::size_t from, std::size_t count) {
    // Column 0, or a start past the end, gives an empty view. substr clips count at the end, so
    // Mid("abcde", 4, 10) gives "de".
    if (from == 0 || from > line.size()) return {};
    return line.substr(from - 1, count);
}

std::string_view Trim(std::string_view text) {
    const std::size_t begin = text.find_first_not_of(' ');
    if (begin == std::string_view::npos) return {};
    // Only space characters are trimmed, and an all-blank text gives an empty view.
    return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

void LowerCaseInto(std::string_view text, std::string& out) {
    // The text is copied first and then lowered in place; bytes outside the listed ranges stay as
    // they are.
    out.assign(text);
    for (char& c : out) {
        const auto u = static_cast<unsigned char>(c);
        if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7))
            c = static_cast<char>(u + 0x20);
        else if (u == 0x8A || u == 0x8C || u == 0x8E)  // S, OE, Z with caron / ligature
            c = static_cast<char>(u + 0x10);
        else if (u == 0x9F)  // Y with diaeresis
            c = static_cast<char>(0xFF);
    }
}

std::string LowerCase(std::string_view text) {
    std::string lower;
    LowerCaseInto(text, lower);
    return lower;
}

std::optional<int> LineNumber(std::string_view line) {
    const std::string_view field = Trim(Mid(line, 80, 3));
    // A leading sign is skipped while the digits are read; a field that is empty or holds only a
    // sign gives nothing.
    const std::size_t digits = !field.empty() && (field[0] == '-' || field[0] == '+') ? 1 : 0;
    if (digits == field.size()) return std::nullopt;
    int value = 0;
    for (std::size_t i = digits; i < field.size(); ++i) {
        // Any non-digit after the sign makes the field no number, including a blank inside it: "1
        // 2" fails, while " 12" trims to "12" and gives 12.
        if (field[i] < '0' || field[i] > '9') return std::nullopt;
        value = value * 10 + (field[i] - '0');
    }
    // For "-7", the loop reads 7 and the sign turns it into -7.
    return field[0] == '-' ? -value : value;
}

}  // namespace LogColumns
