#include "monitor/phonebook/PhonebookImportLines.h"

#include "platform/MessageBoxes.h"

#include <algorithm>

namespace phonebook {
namespace {

constexpr std::string_view kLineBreaks = "\r\n";

// The quote that closes a quoted field as a spreadsheet writes it, whose
// text starts at from (a pair of quotes is one quote of the text), looked
// for before limit; npos when there is none.
std::size_t PairedClosingQuote(std::string_view text, std::size_t from, char quote, std::size_t limit) {
    limit = std::min(limit, text.size());
    for (std::size_t at = text.find(quote, from); at < limit; at = text.find(quote, at + 2)) {
        if (at + 1 < text.size() && text[at + 1] == quote) continue;
        return at;
    }
    return std::string_view::npos;
}

std::size_t LineEnd(std::string_view text, std::size_t from) {
    return std::min(text.find_first_of(kLineBreaks, from), text.size());
}

// What follows a closing quote at the position before at, blanks aside.
enum class After { RecordEnd, DelimiterThenQuote, Delimiter, Text };

// lineBreaksEnd: a line break ends the record (the file's text), else only
// the text's end does (one record's text).
After WhatFollows(std::string_view text, std::size_t at, char delimiter, char quote, bool lineBreaksEnd) {
    const auto endsRecord = [&](std::size_t i) {
        return i >= text.size() || (lineBreaksEnd && kLineBreaks.find(text[i]) != std::string_view::npos);
    };
    at = text.find_first_not_of(' ', at);
    if (endsRecord(at)) return After::RecordEnd;
    if (text[at] != delimiter) return After::Text;
    const std::size_t next = text.find_first_not_of(' ', at + 1);
    return !endsRecord(next) && text[next] == quote ? After::DelimiterThenQuote : After::Delimiter;
}

// The closing quote of a quoted field, and how the quotes inside it are
// written.
struct QuotedClose {
    std::size_t at = std::string_view::npos;
    bool doubled = true;  // a pair of quotes is one quote of the text
};

// The close of the quoted field whose text starts at from, looked for
// before limit. A spreadsheet doubles the quotes inside a field and closes
// it with a lone quote before the delimiter or the record's end. Our own
// export used to write inner quotes as they are: a quote followed by
// anything else is then text, and the field closes at the quote followed by
// the record's end or the next quoted field, failing that the delimiter
// (an older export stands on one line). A field that closes neither way
// closes at its first lone quote, and the text after that is dropped.
QuotedClose CloseOfQuotedField(std::string_view text, std::size_t from, char delimiter, char quote, std::size_t limit,
                               bool lineBreaksEnd) {
    const std::size_t paired = PairedClosingQuote(text, from, quote, limit);
    if (paired != std::string_view::npos && WhatFollows(text, paired + 1, delimiter, quote, lineBreaksEnd) != After::Text)
        return {paired, true};
    const std::size_t stop = lineBreaksEnd ? LineEnd(text, from) : std::min(limit, text.size());
    std::size_t beforeDelimiter = std::string_view::npos;
    for (std::size_t at = text.find(quote, from); at < stop; at = text.find(quote, at + 1)) {
        const After after = WhatFollows(text, at + 1, delimiter, quote, lineBreaksEnd);
        if (after == After::RecordEnd || after == After::DelimiterThenQuote) return {at, false};
        if (after == After::Delimiter && beforeDelimiter == std::string_view::npos) beforeDelimiter = at;
    }
    if (beforeDelimiter != std::string_view::npos) return {beforeDelimiter, false};
    return {paired, true};
}

// Where the record that starts at start ends: at the line break after its
// last field.
std::size_t RecordEnd(std::string_view text, std::size_t start, char delimiter, char quote) {
    std::size_t lineEnd = LineEnd(text, start);
    for (std::size_t at = start;;) {
        const std::size_t first = text.find_first_not_of(' ', at);
        if (first < lineEnd && text[first] == quote) {
            const std::size_t close =
                CloseOfQuotedField(text, first + 1, delimiter, quote, start + kLongestImportLine, true).at;
            if (close == std::string_view::npos) return lineEnd;
            if (close > lineEnd) {
                if (WhatFollows(text, close + 1, delimiter, quote, true) == After::Text) return lineEnd;
                lineEnd = LineEnd(text, close + 1);
            }
            at = close + 1;
        }
        const std::size_t next = text.find(delimiter, at);
        if (next >= lineEnd) return lineEnd;
        at = next + 1;
    }
}

// The text of a quoted field without its quotes: quote pairs as one quote
// (doubled), each line break (CR LF, a lone CR or LF) as CR LF.
std::string QuotedText(std::string_view inside, char quote, bool doubled) {
    std::string out;
    out.reserve(inside.size());
    for (std::size_t i = 0; i < inside.size(); ++i) {
        const char c = inside[i];
        if (doubled && c == quote && i + 1 < inside.size() && inside[i + 1] == quote) {
            out += quote;
            ++i;
        } else if (c == '\r' || c == '\n') {
            out += "\r\n";
            if (c == '\r' && i + 1 < inside.size() && inside[i + 1] == '\n') ++i;
        } else {
            out += c;
        }
    }
    return out;
}

void ShowLineTooLong() {
    platform::ShowBox("Error: 6\r\nDescription: Overflow\r\nModule Name: Phonebook\r\n"
                      "Procedure Name: ParseCSVLine.\r\n\r\n"
                      "Press Ctrl-C to copy this error to the clipboard and\r\n"
                      "press Ctrl-V to paste error into email for support.",
                      platform::Buttons::AbortRetryIgnore, platform::Icon::Critical, "Error");
}

}  // namespace

std::vector<ImportLine> SplitImportLines(std::string_view text, char delimiter, char quote) {
    std::vector<ImportLine> lines;
    int lineNumber = 1;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = RecordEnd(text, at, delimiter, quote);
        lines.push_back({text.substr(at, end - at), lineNumber});
        // The line breaks inside the record's quoted fields, as the skip
        // below counts them: CR LF, CR or LF each one.
        for (std::size_t b = text.find_first_of(kLineBreaks, at); b < end; b = text.find_first_of(kLineBreaks, b + 1)) {
            if (text[b] == '\r' && b + 1 < end && text[b + 1] == '\n') ++b;
            ++lineNumber;
        }
        at = end;
        if (at < text.size() && text[at] == '\r') ++at;
        if (at < text.size() && text[at] == '\n') ++at;
        ++lineNumber;
    }
    return lines;
}

std::vector<std::string> ParseCSVLine(std::string_view line, char delimiter, char quote) {
    if (line.size() > kLongestImportLine) {
        ShowLineTooLong();
        return {""};
    }
    std::vector<std::string> fields;
    std::string_view rest = line;
    std::size_t pos = 1;  // the delimiter's 1-based place in the rest; 0 ends
    while (pos > 0) {
        std::string field;
        const std::size_t firstNonBlank = rest.find_first_not_of(' ');
        if (!rest.empty() && firstNonBlank != std::string_view::npos && rest[firstNonBlank] == quote) {
            rest.remove_prefix(firstNonBlank);
            if (rest.size() < 2) {
                pos = 0;
            } else {
                const QuotedClose found = CloseOfQuotedField(rest, 1, delimiter, quote, rest.size(), false);
                const std::size_t close = found.at == std::string_view::npos ? rest.size() : found.at;
                field = QuotedText(rest.substr(1, close - 1), quote, found.doubled);
                if (close + 1 < rest.size()) {
                    const std::size_t delim = rest.find(delimiter, close + 1);
                    pos = delim == std::string_view::npos ? 0 : delim + 1;
                } else {
                    pos = 0;
                }
            }
        } else if (rest.empty()) {
            pos = 0;
        } else {
            const std::size_t delim = rest.find(delimiter);
            const std::size_t at = delim == std::string_view::npos ? rest.size() : delim;
            field = std::string(rest.substr(0, at));
            pos = at + 1 > rest.size() ? 0 : at + 1;
        }
        if (pos != 0 && pos != rest.size()) rest.remove_prefix(pos);
        else rest = {};
        fields.push_back(std::move(field));
    }
    return fields;
}

}  // namespace phonebook
