#include "platform/ProfileFile.h"

#include "platform/IniText.h"
#include "platform/RegularFile.h"

#include <sys/stat.h>

#include <cctype>
#include <mutex>
#include <unordered_map>

namespace platform::profile {
namespace {

// What tells one state of a file from the next: a rewrite renames a new
// file in (another inode), an edit in place changes the size or the time
// stamps.
struct FileSignature {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    timespec modified{};
    timespec changed{};
    bool operator==(const FileSignature& o) const {
        return device == o.device && inode == o.inode && size == o.size &&
               modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec &&
               changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
    }
};

std::optional<FileSignature> SignatureOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return FileSignature{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

// One state of a settings file, indexed for the reads: where the first
// section of each name lies, and, once a key of a section was asked for,
// that section's keys. The file's lines are looked at in place, and a
// section nobody reads (a huge junk section) is never split into keys.
class ParsedIni {
public:
    explicit ParsedIni(std::string bytes) : bytes_(std::move(bytes)) {
        const std::string_view text = SkipByteOrderMark(bytes_);
        Section* current = nullptr;
        ForEachLine(text, [&](std::string_view line, std::size_t, std::size_t end) {
            if (line.find('[') != std::string_view::npos) {
                if (const auto name = SectionLineName(line)) {
                    const auto [it, first] = sections_.try_emplace(LowerAscii(*name));
                    current = first ? &it->second : nullptr;  // the first of twins wins
                    if (current != nullptr) current->begin = current->end = end;
                    return;
                }
            }
            if (current != nullptr) current->end = end;
        }, text.data() - bytes_.data());
    }

    std::optional<std::string> Get(const std::string& section, const std::string& key) {
        const auto it = sections_.find(LowerAscii(section));
        if (it == sections_.end()) return std::nullopt;
        Section& s = it->second;
        if (!s.keys) {
            s.keys.emplace();
            const std::string_view body = std::string_view(bytes_).substr(s.begin, s.end - s.begin);
            ForEachLine(body, [&](std::string_view line, std::size_t begin, std::size_t) {
                if (const auto name = KeyLineName(line)) {
                    const std::size_t value = line.find('=') + 1;
                    s.keys->try_emplace(LowerAscii(*name), Span{begin + value, line.size() - value});
                }
            }, s.begin);
        }
        const auto found = s.keys->find(LowerAscii(key));
        if (found == s.keys->end()) return std::nullopt;
        return bytes_.substr(found->second.at, found->second.size);
    }

private:
    struct Span {
        std::size_t at, size;
    };
    struct Section {
        std::size_t begin = 0, end = 0;  // the bytes of the section's lines
        std::optional<std::unordered_map<std::string, Span>> keys;  // where each key's raw value lies
    };

    // Each line without its CR LF (or LF), with the offsets of the line's
    // start and of the next line's start (offset: where text lies in the
    // file's bytes).
    template <typename Visit>
    static void ForEachLine(std::string_view text, Visit visit, std::size_t offset) {
        std::size_t at = 0;
        while (at < text.size()) {
            const auto newline = text.find('\n', at);
            const std::size_t next = newline == std::string_view::npos ? text.size() : newline + 1;
            std::string_view line = text.substr(at, (newline == std::string_view::npos ? text.size() : newline) - at);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            visit(line, offset + at, offset + next);
            at = next;
        }
    }

    std::string bytes_;
    std::unordered_map<std::string, Section> sections_;
};

// Each read is a fresh read of the file as it is now, but a file that has
// not changed since the last read is not read and parsed again: the
// program reads dozens of keys in a row, and a huge or damaged settings
// file must not cost a full parse for each.
class ParsedFiles {
public:
    std::optional<std::string> Get(const std::string& path, const std::string& section,
                                   const std::string& key) {
        std::lock_guard<std::mutex> hold(mutex_);
        Entry& entry = Current(path);
        if (!entry.parsed) return std::nullopt;
        return entry.parsed->Get(section, key);
    }

private:
    struct Entry {
        std::optional<FileSignature> signature;
        std::optional<ParsedIni> parsed;
    };

    Entry& Current(const std::string& path) {
        auto signature = SignatureOf(path);
        const auto it = entries_.find(path);
        if (it != entries_.end() && signature && it->second.signature == signature) return it->second;
        Entry fresh;
        if (signature) {
            auto bytes = ReadWholeFile(path);
            // The file may change while it is read: keep the signature of
            // what was read only when it still holds afterwards.
            if (bytes && SignatureOf(path) == signature) fresh.signature = signature;
            if (bytes) fresh.parsed.emplace(std::move(*bytes));
        }
        if (entries_.size() > kMaxFiles) entries_.clear();
        return entries_[path] = std::move(fresh);
    }

    static constexpr std::size_t kMaxFiles = 16;
    std::mutex mutex_;
    std::unordered_map<std::string, Entry> entries_;
};

std::optional<std::string> RawValue(const std::string& path, const std::string& section,
                                    const std::string& key) {
    static ParsedFiles files;
    return files.Get(path, section, key);
}

// Values are read the way the classic call reads them: surrounding blanks
// dropped, and one pair of matching quotes around the whole value removed.
std::string Unquote(std::string value) {
    value = TrimBlanks(value);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return value;
}

// The classic call drops the trailing blanks of a default, so a default of
// " " reads as "".
std::string TrimTrailingBlanks(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
    return text;
}

}  // namespace

std::string ReadString(const std::string& path, const std::string& section,
                       const std::string& key, const std::string& def, int maxLen) {
    const auto raw = RawValue(path, section, key);
    std::string value = raw ? Unquote(*raw) : TrimTrailingBlanks(def);
    const std::size_t limit = maxLen > 0 ? static_cast<std::size_t>(maxLen - 1) : 0;
    if (value.size() > limit) value.resize(limit);
    return value;
}

int ReadInt(const std::string& path, const std::string& section, const std::string& key,
            int def) {
    const auto raw = RawValue(path, section, key);
    if (!raw) return def;
    const std::string value = Unquote(*raw);
    if (value.empty()) return def;  // an empty value counts as absent
    std::size_t i = 0;
    bool negative = false;
    if (i < value.size() && value[i] == '-') {
        negative = true;
        ++i;
    }
    long long n = 0;
    while (i < value.size() && std::isdigit(static_cast<unsigned char>(value[i]))) {
        n = n * 10 + (value[i] - '0');
        if (n > 0xFFFFFFFFLL) n = 0xFFFFFFFFLL;
        ++i;
    }
    return static_cast<int>(static_cast<unsigned int>(negative ? -n : n));
}

bool WriteString(const std::string& path, const std::string& section, const std::string& key,
                 const std::optional<std::string>& value) {
    return RewriteIni(path, [&](IniText& ini) {
        if (!value) return ini.Remove(section, key);
        // A key that already reads as the value leaves the file as it is
        // laid out (a hand-edited file's line ends, blanks and blank lines).
        if (const auto old = ini.Get(section, key); old && Unquote(*old) == Unquote(*value)) return false;
        ini.Set(section, key, *value);
        return true;
    });
}

bool DeleteSection(const std::string& path, const std::string& section) {
    return RewriteIni(path, [&](IniText& ini) { return ini.RemoveSection(section); });
}

}  // namespace platform::profile
