#include "platform/ProfileFile.h"

#include "platform/IniText.h"

#include <cctype>

namespace platform::profile {
namespace {

IniText Load(const std::string& path) {
    const auto bytes = ReadWholeFile(path);
    return IniText::Parse(bytes.value_or(""));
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
    const auto raw = Load(path).Get(section, key);
    std::string value = raw ? Unquote(*raw) : TrimTrailingBlanks(def);
    const std::size_t limit = maxLen > 0 ? static_cast<std::size_t>(maxLen - 1) : 0;
    if (value.size() > limit) value.resize(limit);
    return value;
}

int ReadInt(const std::string& path, const std::string& section, const std::string& key,
            int def) {
    const auto raw = Load(path).Get(section, key);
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

namespace {
// The file as the base of a rewrite; nullopt when it exists but cannot be
// read, so a rewrite never replaces settings it could not see.
std::optional<IniText> LoadForRewrite(const std::string& path) {
    const auto bytes = ReadForRewrite(path);
    if (!bytes) return std::nullopt;
    return IniText::Parse(*bytes);
}
}  // namespace

bool WriteString(const std::string& path, const std::string& section, const std::string& key,
                 const std::optional<std::string>& value) {
    auto loaded = LoadForRewrite(path);
    if (!loaded) return false;
    IniText& ini = *loaded;
    if (value) ini.Set(section, key, *value);
    else if (!ini.Remove(section, key)) return true;
    return ReplaceFileAtomically(path, ini.Serialize());
}

bool DeleteSection(const std::string& path, const std::string& section) {
    auto loaded = LoadForRewrite(path);
    if (!loaded) return false;
    IniText& ini = *loaded;
    if (!ini.RemoveSection(section)) return true;
    return ReplaceFileAtomically(path, ini.Serialize());
}

}  // namespace platform::profile
