#include "platform/IniText.h"

#include "platform/ReplacingFile.h"
#include "platform/FileModes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstdio>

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
    if (t.size() < 2 || t.front() != '[') return std::nullopt;
    const auto close = t.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return std::string(TrimView(t.substr(1, close - 1)));
}

std::optional<std::string> KeyLineName(std::string_view line) {
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    const std::string_view t = TrimView(line);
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
    ini.bom_ = bytes.substr(0, bytes.size() - text.size());
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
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
            out.push_back(n == 'r' ? '\r' : n == 'n' ? '\n' : n);
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

namespace {

// The file a rewrite replaces: the target of a symbolic link, else path.
// A link is followed only when the link and its target both belong to the
// user running the program: in a folder other users can write to, a link
// planted by one of them must not make this program overwrite a file of
// theirs (or of ours). nullopt refuses the rewrite.
std::optional<std::string> RewriteTarget(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    if (st.st_uid != ::geteuid()) return std::nullopt;
    char* real = ::realpath(path.c_str(), nullptr);
    if (real == nullptr) return std::nullopt;
    std::string target = real;
    std::free(real);
    struct stat targetSt {};
    if (::lstat(target.c_str(), &targetSt) != 0 || targetSt.st_uid != ::geteuid() ||
        !S_ISREG(targetSt.st_mode))
        return std::nullopt;
    return target;
}

void SyncFolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool ReplaceFileAtomically(const std::string& givenPath, const std::string& bytes) {
    const auto target = RewriteTarget(givenPath);
    if (!target) return false;
    const std::string& path = *target;
    struct stat st {};
    const bool existed = ::stat(path.c_str(), &st) == 0;
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    bool ok = true;
    std::size_t done = 0;
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) ok = false; else done += static_cast<std::size_t>(n);
    }
    ok = ok && ::fchmod(fd, existed ? (st.st_mode & 07777) : files::NewFileModeFor(path)) == 0;
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    else SyncFolderOf(path);
    return ok;
}

}  // namespace platform
