#include "monitor/phonebook/contacts/VCard.h"

#include "common/Utf8Text.h"

#include <algorithm>
#include <optional>

namespace contacts {
namespace {

// The format's names and keywords are ASCII: their case is folded as such,
// whatever the locale says of other bytes.
char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = AsciiUpper(c);
    return out;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = AsciiLower(c);
    return out;
}

bool EqualsUpper(std::string_view text, std::string_view upper) {
    if (text.size() != upper.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (AsciiUpper(text[i]) != upper[i]) return false;
    return true;
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// One physical line: its text without the line end, and where it lies.
struct Line {
    std::string_view text;
    std::size_t begin, end;  // end after the line end
};

// The physical line that starts at `at` (offset: where bytes lie in the file).
// The walks below run once a byte over cards of megabytes: plain pointers.
Line LineAt(std::string_view bytes, std::size_t at, std::size_t offset) {
    const char* const first = bytes.data();
    const char* const last = first + bytes.size();
    const char* p = first + at;
    while (p != last && *p != '\r' && *p != '\n') ++p;
    const auto stop = static_cast<std::size_t>(p - first);
    std::size_t next = stop;
    if (stop < bytes.size()) {
        next = stop + 1;
        if (bytes[stop] == '\r' && next < bytes.size() && bytes[next] == '\n') ++next;
    }
    return {bytes.substr(at, stop - at), offset + at, offset + next};
}

// The position of the ":" that ends the name and parameters, skipping the
// ones inside a quoted parameter value; npos when the line has none.
std::size_t ValueColon(std::string_view line) {
    bool quoted = false;
    const char* const first = line.data();
    for (const char* p = first; p != first + line.size(); ++p) {
        if (*p == '"') quoted = !quoted;
        else if (*p == ':' && !quoted) return static_cast<std::size_t>(p - first);
    }
    return std::string_view::npos;
}

// A logical line of the older form continues a quoted-printable value on the
// next line when it ends in "=" (a soft line break).
bool SoftBreak(std::string_view logical) {
    if (logical.empty() || logical.back() != '=') return false;
    const std::size_t colon = ValueColon(logical);
    if (colon == std::string_view::npos) return false;
    const std::string head = Upper(logical.substr(0, colon));
    return head.find("QUOTED-PRINTABLE") != std::string::npos;
}

// RFC 6868 escapes in parameter values: ^n, ^^ and ^'.
std::string CaretDecode(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '^' && i + 1 < text.size()) {
            const char next = text[i + 1];
            if (next == 'n' || next == 'N') { out += '\n'; ++i; continue; }
            if (next == '^') { out += '^'; ++i; continue; }
            if (next == '\'') { out += '"'; ++i; continue; }
        }
        out += text[i];
    }
    return out;
}

// Splits at separators that are outside double quotes.
std::vector<std::string_view> SplitOutsideQuotes(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    bool quoted = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] == '"') quoted = !quoted;
        if (i == text.size() || (text[i] == separator && !quoted)) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

void AddParam(VCardProperty& property, std::string_view raw) {
    const std::size_t equals = raw.find('=');
    if (equals == std::string_view::npos) {
        // The older form names only the value; what it means follows from it.
        const std::string value = Upper(TrimBlanks(raw));
        if (value.empty()) return;
        std::string name = "TYPE";
        if (value == "QUOTED-PRINTABLE" || value == "BASE64" || value == "8BIT" || value == "7BIT") name = "ENCODING";
        else if (value == "UTF-8" || value.rfind("ISO-8859", 0) == 0 || value.rfind("WINDOWS-", 0) == 0)
            name = "CHARSET";
        property.params[name].push_back(value);
        return;
    }
    const std::string name = Upper(TrimBlanks(raw.substr(0, equals)));
    std::vector<std::string>& values = property.params[name];
    for (std::string_view part : SplitOutsideQuotes(raw.substr(equals + 1), ',')) {
        part = TrimBlanks(part);
        if (part.size() >= 2 && part.front() == '"' && part.back() == '"') part = part.substr(1, part.size() - 2);
        // A quoted list (TYPE="work,voice") is a list too.
        for (std::string_view inner : SplitOutsideQuotes(part, ','))
            if (!TrimBlanks(inner).empty()) values.push_back(CaretDecode(TrimBlanks(inner)));
    }
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string DecodeQuotedPrintable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '=') {
            out += text[i];
            continue;
        }
        if (i + 2 < text.size()) {
            const int high = HexDigit(text[i + 1]);
            const int low = HexDigit(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        // A soft break already joined, or a stray "=": taken as it is
        // unless it ends the value.
        if (i + 1 < text.size()) out += '=';
    }
    return out;
}

// The value's bytes as UTF-8, from the character set the card names or,
// without one, from UTF-8 when the bytes are well-formed and Windows-1252
// otherwise (what older phones and programs wrote).
std::string ToUtf8(std::string bytes, const VCardProperty& property) {
    std::string charset;
    if (const auto found = property.params.find("CHARSET"); found != property.params.end() && !found->second.empty())
        charset = Upper(found->second.front());
    const bool single = charset.rfind("ISO-8859-1", 0) == 0 || charset == "WINDOWS-1252" || charset == "CP1252" ||
                        charset == "LATIN1" || charset == "ISO-8859-15";
    if (single || !utf8text::IsValidUtf8(bytes)) return utf8text::AnsiToUtf8(bytes);
    return bytes;
}

bool Encoded(const VCardProperty& property, std::string_view upper) {
    const auto found = property.params.find("ENCODING");
    if (found == property.params.end()) return false;
    return std::any_of(found->second.begin(), found->second.end(),
                       [&](const std::string& v) { return EqualsUpper(v, upper); });
}

bool ParseProperty(std::string_view logical, VCardProperty& property) {
    const std::size_t colon = ValueColon(logical);
    if (colon == std::string_view::npos) return false;
    const std::vector<std::string_view> head = SplitOutsideQuotes(logical.substr(0, colon), ';');
    std::string_view name = TrimBlanks(head.front());
    if (const std::size_t dot = name.rfind('.'); dot != std::string_view::npos) {
        property.group = std::string(name.substr(0, dot));
        name = name.substr(dot + 1);
    }
    if (name.empty()) return false;
    property.name = Upper(name);
    for (std::size_t i = 1; i < head.size(); ++i) AddParam(property, head[i]);
    std::string value(logical.substr(colon + 1));
    if (Encoded(property, "QUOTED-PRINTABLE")) value = DecodeQuotedPrintable(value);
    if (Encoded(property, "B") || Encoded(property, "BASE64")) {
        property.value = std::move(value);  // binary (a photo): left as it is
        return true;
    }
    property.value = ToUtf8(std::move(value), property);
    return true;
}

std::string Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char next = text[++i];
            out += next == 'n' || next == 'N' ? '\n' : next;
            continue;
        }
        out += text[i];
    }
    return out;
}

// Each logical line of the bytes (folded continuations, a leading blank or
// tab, and quoted-printable soft breaks joined) with where it lies, in one
// buffer used again for every line.
template <typename OnLine>
void ForEachLogicalLine(std::string_view bytes, std::size_t offset, OnLine onLine) {
    std::string logical;
    std::size_t at = 0;
    // The line after a logical line, read to see whether it continues it.
    std::optional<Line> ahead;
    while (at < bytes.size()) {
        const Line head = ahead ? *ahead : LineAt(bytes, at, offset);
        ahead.reset();
        logical.assign(head.text);
        std::size_t end = head.end;
        at = end - offset;
        while (at < bytes.size()) {
            const Line next = LineAt(bytes, at, offset);
            if (SoftBreak(logical)) {
                logical.pop_back();
                logical.append(next.text);
            } else if (!next.text.empty() && (next.text[0] == ' ' || next.text[0] == '\t')) {
                logical.append(next.text.substr(1));
            } else {
                ahead = next;
                break;
            }
            end = next.end;
            at = end - offset;
        }
        onLine(std::string_view(logical), head.begin, end);
    }
}

// The cards of the bytes: where each begins, its property lines, where it
// ends. A card without its END line ends at the end of the bytes; lines
// outside any card are skipped, and so are cards inside a card (the older
// AGENT form).
template <typename OnBegin, typename OnProperty, typename OnEnd>
void WalkCards(std::string_view bytes, OnBegin onBegin, OnProperty onProperty, OnEnd onEnd) {
    const std::size_t offset = bytes.size() - utf8text::SkipBom(bytes).size();
    bool inCard = false;
    int nested = 0;
    ForEachLogicalLine(bytes.substr(offset), offset, [&](std::string_view logical, std::size_t begin, std::size_t end) {
        const std::string_view trimmed = TrimBlanks(logical);
        if (EqualsUpper(trimmed, "BEGIN:VCARD")) {
            if (inCard) {
                ++nested;
            } else {
                inCard = true;
                onBegin(begin);
            }
            return;
        }
        if (!inCard) return;
        if (EqualsUpper(trimmed, "END:VCARD")) {
            if (nested > 0) {
                --nested;
            } else {
                inCard = false;
                onEnd(end);
            }
            return;
        }
        if (nested == 0) onProperty(logical, begin, end);
    });
    if (inCard) onEnd(bytes.size());
}

// Whether the line is a telephone property, told from its name alone; a
// name with quotes in it, or a line without the colon of a value, is left
// to the whole parse.
enum class TelLine { No, Yes, Maybe };
TelLine TelephoneLine(std::string_view logical) {
    const char* const first = logical.data();
    const char* const last = first + logical.size();
    const char* p = first;
    while (p != last && *p != ';' && *p != ':' && *p != '"') ++p;
    if (p == last) return TelLine::No;
    if (*p == '"') return TelLine::Maybe;
    std::string_view name = TrimBlanks(logical.substr(0, static_cast<std::size_t>(p - first)));
    if (const std::size_t dot = name.rfind('.'); dot != std::string_view::npos) name.remove_prefix(dot + 1);
    if (!EqualsUpper(name, "TEL")) return TelLine::No;
    return ValueColon(logical) == std::string_view::npos ? TelLine::Maybe : TelLine::Yes;
}

}  // namespace

std::set<std::string> VCardProperty::Types() const {
    std::set<std::string> types;
    if (const auto found = params.find("TYPE"); found != params.end())
        for (const std::string& t : found->second) types.insert(Lower(t));
    if (params.count("PREF")) types.insert("pref");
    return types;
}

std::string VCardProperty::Text() const { return Unescape(value); }

std::vector<std::string> VCardProperty::Components() const {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= value.size(); ++i) {
        if (i < value.size() && value[i] == '\\') {
            ++i;
            continue;
        }
        if (i >= value.size() || value[i] == ';') {
            parts.push_back(Unescape(std::string_view(value).substr(start, std::min(i, value.size()) - start)));
            start = i + 1;
        }
    }
    return parts;
}

const VCardProperty* VCard::First(std::string_view upperName) const {
    for (const VCardProperty& p : properties)
        if (p.name == upperName) return &p;
    return nullptr;
}

std::vector<const VCardProperty*> VCard::All(std::string_view upperName) const {
    std::vector<const VCardProperty*> found;
    for (const VCardProperty& p : properties)
        if (p.name == upperName) found.push_back(&p);
    return found;
}

std::vector<VCard> ParseVCards(std::string_view bytes, std::size_t maxTels) {
    std::vector<VCard> cards;
    std::size_t tels = 0;  // of the card being read
    WalkCards(
        bytes,
        [&](std::size_t begin) {
            cards.emplace_back().begin = begin;
            tels = 0;
        },
        [&](std::string_view logical, std::size_t begin, std::size_t end) {
            // The telephone lines past the last one wanted cost no parse.
            if (tels >= maxTels && TelephoneLine(logical) == TelLine::Yes) return;
            VCardProperty property;
            if (!ParseProperty(logical, property)) return;
            if (property.name == "TEL" && tels++ >= maxTels) return;
            property.begin = begin;
            property.end = end;
            VCard& card = cards.back();
            if (property.name == "VERSION") card.version = std::string(TrimBlanks(property.value));
            card.properties.push_back(std::move(property));
        },
        [&](std::size_t end) { cards.back().end = end; });
    return cards;
}

std::vector<CardTelephones> ScanTelephones(std::string_view bytes, std::size_t maxTels) {
    std::vector<CardTelephones> cards;
    WalkCards(
        bytes, [&](std::size_t begin) { cards.emplace_back().begin = begin; },
        [&](std::string_view logical, std::size_t, std::size_t) {
            std::vector<VCardProperty>& tels = cards.back().tels;
            if (tels.size() >= maxTels || TelephoneLine(logical) == TelLine::No) return;
            VCardProperty property;
            if (ParseProperty(logical, property) && property.name == "TEL") tels.push_back(std::move(property));
        },
        [](std::size_t) {});
    return cards;
}

std::string EscapeText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\' || c == ',' || c == ';') {
            out += '\\';
            out += c;
        } else if (c == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out += "\\n";
        } else if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out;
}

std::string FoldLine(std::string_view line) {
    std::string out;
    std::size_t limit = 75;
    while (line.size() > limit) {
        std::size_t cut = limit;
        // Never inside a UTF-8 character: back up to its first byte.
        while (cut > 1 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
        out.append(line.substr(0, cut));
        out += "\r\n ";
        line.remove_prefix(cut);
        limit = 74;  // the blank counts
    }
    out.append(line);
    out += "\r\n";
    return out;
}

}  // namespace contacts
