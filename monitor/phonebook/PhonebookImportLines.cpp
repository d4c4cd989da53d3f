#include "monitor/phonebook/PhonebookImportLines.h"

#include "platform/MessageBoxes.h"

#include <algorithm>

namespace phonebook {
namespace {

constexpr std::string_view kLineBreaks = "\r\n";

// The quote that closes a quoted field whose text starts at from (a pair
// of quotes is one quote of the text), looked for before limit; npos when
// there is none.
std::size_t ClosingQuote(std::string_view text, std::size_t from, char quote, std::size_t limit) {
    limit = std::min(limit, text.size());
    for (std::size_t at = text.find(quote, from); at < limit; at = text.find(quote, at + 2)) {
        if (at + 1 < text.size() && text[at + 1] == quote) continue;
        return at;
    }
    return std::string_view::npos;
}

// Whether a closing quote at the position before at ends its field: blanks,
// then the delimiter, a line break or the end of the file.
bool EndsField(std::string_view text, std::size_t at, char delimiter) {
    at = std::min(text.find_first_not_of(' ', at), text.size());
    return at == text.size() || text[at] == delimiter || kLineBreaks.find(text[at]) != std::string_view::npos;
}

std::size_t LineEnd(std::string_view text, std::size_t from) {
    return std::min(text.find_first_of(kLineBreaks, from), text.size());
}

// Where the record that starts at start ends: at the line break after its
// last field.
std::size_t RecordEnd(std::string_view text, std::size_t start, char delimiter, char quote) {
    std::size_t lineEnd = LineEnd(text, start);
    for (std::size_t at = start;;) {
        const std::size_t first = text.find_first_not_of(' ', at);
        if (first < lineEnd && text[first] == quote) {
            const std::size_t close = ClosingQuote(text, first + 1, quote, start + kLongestImportLine);
            if (close == std::string_view::npos) return lineEnd;
            if (close > lineEnd) {
                if (!EndsField(text, close + 1, delimiter)) return lineEnd;
                lineEnd = LineEnd(text, close + 1);
            }
            at = close + 1;
        }
        const std::size_t next = text.find(delimiter, at);
        if (next >= lineEnd) return lineEnd;
        at = next + 1;
    }
}

// The text of a quoted field without its quotes: quote pairs as one quote,
// each line break (CR LF, a lone CR or LF) as CR LF.
std::string QuotedText(std::string_view inside, char quote) {
    std::string out;
    out.reserve(inside.size());
    for (std::size_t i = 0; i < inside.size(); ++i) {
        const char c = inside[i];
        if (c == quote && i + 1 < inside.size() && inside[i + 1] == quote) {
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
                const std::size_t found = ClosingQuote(rest, 1, quote, rest.size());
                const std::size_t close = found == std::string_view::npos ? rest.size() : found;
                field = QuotedText(rest.substr(1, close - 1), quote);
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
