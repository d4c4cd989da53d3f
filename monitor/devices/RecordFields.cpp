/*
 * Text helpers for the record parsers. They work on string_view slices of the record, so their
 * results stay valid only while the record's text lives. FieldAt and FieldNumber throw the
 * RuntimeError kinds that ParseReportingErrors catches.
 */
#include "monitor/devices/RecordFields.h"

#include "common/RuntimeError.h"

namespace devices {

// Out is cleared first, so one vector can be reused record after record. The piece after the last
// separator is always pushed, so an empty text gives one empty field and "a," gives two.
void SplitFields(std::string_view text, char separator, std::vector<std::string_view>& out) {
    out.clear();
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            out.push_back(text.substr(start));
            return;
        }
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

std::string_view FieldAt(const std::vector<std::string_view>& fields, std::size_t index) {
    if (index >= fields.size()) throw RuntimeError::SubscriptOutOfRange("CallID");
    return fields[index];
}

std::string_view Columns(std::string_view text, std::size_t first, std::size_t length) {
    // A first column of 0, or one past the end, gives an empty view. Otherwise substr clips the
    // length, so Columns("abc", 2, 5) is "bc".
    if (first < 1 || first > text.size()) return {};
    return text.substr(first - 1, length);
}

std::string_view TrimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

bool IsWholeNumber(std::string_view text) {
    text = TrimBlanks(text);
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

int FieldNumber(std::string_view text) {
    if (!IsWholeNumber(text)) throw RuntimeError::TypeMismatch("CallID");
    text = TrimBlanks(text);
    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    long value = 0;
    for (char c : text) {
        value = value * 10 + (c - '0');
        // Stopping just past 32768 keeps a long digit string from overflowing long. 32768 itself
        // passes so that "-32768" can be negated; only the positive form is then rejected below.
        if (value > 32768) throw RuntimeError(6, "CallID", "Overflow");
    }
    if (negative) value = -value;
    if (value > 32767) throw RuntimeError(6, "CallID", "Overflow");
    return static_cast<int>(value);
}

std::string JoinFrom(const std::vector<std::string_view>& fields, std::size_t index,
                     std::string_view separator) {
    std::string joined;
    for (std::size_t i = index; i < fields.size(); ++i) {
        if (i > index) joined += separator;
        joined += fields[i];
    }
    return joined;
}

std::string LowerCase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

}  // namespace devices
