/*
 * Keeps an INI file as its list of lines plus any UTF-8 byte-order mark it began with. It edits
 * one line at a time, so every other line, comment and blank stays byte for byte. Parse fills
 * lines_ and bom_, and Serialize joins them back. Each lookup goes through FindSection, which
 * takes the first header that matches case-blind and the lines up to the next header, and then
 * FindKey, which takes the first key line in that range. Lines before the first header belong to
 * no section and are never found by key.
 */
#include "platform/IniText.h"

#include <cctype>

namespace platform {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The same trim on a view: a huge file's lines are looked at, not copied.
std::string_view TrimView(std::string_view text) {
    std::size_t b = 0, e = text.size();
    while (b < e && IsBlank(text[b])) ++b;
    while (e > b && IsBlank(text[e - 1])) --e;
    return text.substr(b, e - b);
}

}  // namespace

// "[name]" (blanks allowed around) gives name.
std::optional<std::string> SectionLineName(std::string_view line) {
    const std::string_view t = TrimView(line);
    // A trimmed line shorter than two characters, or one that does not open with '[', is not a
    // header. Text after the first ']' is ignored, so "[ Main ] ; note" gives "Main".
    if (t.size() < 2 || t.front() != '[') return std::nullopt;
    const auto close = t.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return std::string(TrimView(t.substr(1, close - 1)));
}

std::optional<std::string> KeyLineName(std::string_view line) {
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    const std::string_view t = TrimView(line);
    // A line with '=' is still no key when it is a ';' comment or starts with '[', so "[a=b]"
    // stays a header. The key is what stands before the first '=', trimmed, and it may be empty,
    // as in "=x".
    if (!t.empty() && (t.front() == ';' || t.front() == '[')) return std::nullopt;
    return std::string(TrimView(line.substr(0, eq)));
}

namespace {
const std::string_view kUtf8Bom = "\xEF\xBB\xBF";
}  // namespace

std::string_view SkipByteOrderMark(std::string_view text) {
    return text.starts_with(kUtf8Bom) ? text.substr(kUtf8Bom.size()) : text;
}

namespace {
// ASCII only, whatever the process locale: the same names must match on
// every machine.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

std::string LowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = LowerAscii(c);
    return out;
}

bool EqualsNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

std::string TrimBlanks(const std::string& text) { return std::string(TrimView(text)); }

IniText IniText::Parse(const std::string& bytes) {
    IniText ini;
    std::string_view text = SkipByteOrderMark(bytes);
    // bom_ holds exactly the bytes SkipByteOrderMark dropped: either the three-byte mark or an
    // empty string, which Serialize writes back in front.
    ini.bom_ = bytes.substr(0, bytes.size() - text.size());
    // A final '\n' leaves text empty, so "a\r\nb\r\n" gives two lines rather than a third empty
    // one. Serialize then restores the same bytes, and empty input gives no lines.
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // A trailing '\r' is dropped, so LF and CR LF files parse alike; Serialize always writes
        // CR LF.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        ini.lines_.emplace_back(line);
    }
    return ini;
}

std::string IniText::Serialize() const {
    std::string out = bom_;
    for (const auto& l : lines_) out += l + "\r\n";
    return out;
}

std::optional<IniText::Range> IniText::FindSection(const std::string& section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const auto name = SectionLineName(lines_[i]);
        if (!name || !EqualsNoCase(*name, section)) continue;
        // The section runs until the next header of any name or the end of the file; a later
        // header with the same name is never searched.
        std::size_t end = i + 1;
        while (end < lines_.size() && !SectionLineName(lines_[end])) ++end;
        return Range{i, i + 1, end};
    }
    return std::nullopt;
}

std::optional<std::size_t> IniText::FindKey(const Range& range, const std::string& key) const {
    for (std::size_t i = range.begin; i < range.end; ++i) {
        const auto name = KeyLineName(lines_[i]);
        if (name && EqualsNoCase(*name, key)) return i;
    }
    return std::nullopt;
}

std::optional<std::string> IniText::Get(const std::string& section, const std::string& key) const {
    const auto range = FindSection(section);
    if (!range) return std::nullopt;
    const auto at = FindKey(*range, key);
    if (!at) return std::nullopt;
    const std::string& line = lines_[*at];
    // Nothing is trimmed: "Port = 80" gives " 80", and the caller deals with blanks and escapes.
    return line.substr(line.find('=') + 1);
}

void IniText::Set(const std::string& section, const std::string& key, const std::string& value) {
    auto range = FindSection(section);
    if (!range) {
        lines_.push_back("[" + section + "]");
        lines_.push_back(key + "=" + value);
        return;
    }
    if (const auto at = FindKey(*range, key)) {
        const std::string& line = lines_[*at];
        // The key part keeps its spelling, case and blanks, and only what follows the first '='
        // changes, so "Port = 80" set to 81 becomes "Port =81".
        lines_[*at] = line.substr(0, line.find('=')) + "=" + value;
        return;
    }
    // After the section's last non-empty line, so blank separators stay put.
    std::size_t insertAt = range->end;
    while (insertAt > range->begin && TrimBlanks(lines_[insertAt - 1]).empty()) --insertAt;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), key + "=" + value);
}

bool IniText::AddSection(const std::string& section) {
    if (FindSection(section)) return false;
    lines_.push_back("[" + section + "]");
    return true;
}

bool IniText::Remove(const std::string& section, const std::string& key) {
    const auto range = FindSection(section);
    if (!range) return false;
    const auto at = FindKey(*range, key);
    if (!at) return false;
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*at));
    return true;
}

bool IniText::RemoveSection(const std::string& section) {
    const auto range = FindSection(section);
    if (!range) return false;
    // The erase runs from the header to end, so the section's comments and trailing blank lines go
    // with it.
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(range->header),
                 lines_.begin() + static_cast<std::ptrdiff_t>(range->end));
    return true;
}

std::vector<std::string> IniText::Keys(const std::string& section) const {
    std::vector<std::string> keys;
    const auto range = FindSection(section);
    if (!range) return keys;
    for (std::size_t i = range->begin; i < range->end; ++i)
        if (const auto name = KeyLineName(lines_[i])) keys.push_back(*name);
    return keys;
}

std::vector<std::string> IniText::Sections() const {
    std::vector<std::string> names;
    for (const auto& l : lines_)
        if (const auto name = SectionLineName(l)) names.push_back(*name);
    return names;
}

bool RewriteIni(const std::string& path, const std::function<bool(IniText& ini)>& change) {
    RewrittenFile file(path);
    const auto bytes = file.Read();
    if (!bytes) return false;
    IniText ini = IniText::Parse(*bytes);
    // When change reports that nothing changed, the file is left alone and the call counts as
    // success.
    if (!change(ini)) return true;
    return file.Replace(ini.Serialize());
}

std::string EscapeValue(const std::string& value) {
    std::string out;
    for (const char c : value) {
        if (c == '\\') out += "\\\\";
        else if (c == '\r') out += "\\r";
        else if (c == '\n') out += "\\n";
        else out.push_back(c);
    }
    return out;
}

std::string UnescapeValue(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char n = text[++i];
            // A backslash followed by n gives LF, by r gives CR, and by any other character gives
            // that character; a backslash at the very end is copied as it is.
            out.push_back(n == 'r' ? '\r' : n == 'n' ? '\n' : n);
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

}  // namespace platform
