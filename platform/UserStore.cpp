#include "platform/UserStore.h"

#include "platform/Folders.h"
#include "platform/IniText.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace platform::userstore {
namespace {

std::string ConfigRoot() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && *xdg != '\0')
        return xdg;
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "/tmp") + "/.config";
}

// Values are kept verbatim: blanks stay, and line breaks are escaped so one
// value is always one line of the file.
std::string Escape(const std::string& value) {
    std::string out;
    for (const char c : value) {
        if (c == '\\') out += "\\\\";
        else if (c == '\r') out += "\\r";
        else if (c == '\n') out += "\\n";
        else out.push_back(c);
    }
    return out;
}

std::string Unescape(const std::string& text) {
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

// An exclusive lock on a sidecar file for the length of one change, so two
// programs writing the same store never lose each other's key.
class StoreLock {
public:
    explicit StoreLock(const std::string& path) {
        fd_ = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ >= 0) ::flock(fd_, LOCK_EX);
    }
    ~StoreLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

private:
    int fd_ = -1;
};

void MakeFolders(const std::string& path) {
    for (std::size_t at = 1; (at = path.find('/', at)) != std::string::npos; ++at)
        ::mkdir(path.substr(0, at).c_str(), 0700);
}

IniText Load(const std::string& path) { return IniText::Parse(ReadWholeFile(path).value_or("")); }

template <typename Change>
bool Modify(const std::string& appTitle, Change change) {
    const std::string path = StorePath(appTitle);
    MakeFolders(path);
    StoreLock lock(path);
    IniText ini = Load(path);
    if (!change(ini)) return true;
    return ReplaceFileAtomically(path, ini.Serialize());
}

}  // namespace

std::string StorePath(const std::string& appTitle) {
    return ConfigRoot() + "/Quorvane/" + appTitle + ".ini";
}

std::optional<std::string> Read(const std::string& appTitle, const std::string& section,
                                const std::string& key) {
    const auto raw = Load(StorePath(appTitle)).Get(section, key);
    if (!raw) return std::nullopt;
    return Unescape(*raw);
}

std::string ReadOr(const std::string& appTitle, const std::string& section,
                   const std::string& key, const std::string& def) {
    return Read(appTitle, section, key).value_or(def);
}

bool Write(const std::string& appTitle, const std::string& section, const std::string& key,
           const std::string& value) {
    return Modify(appTitle, [&](IniText& ini) {
        ini.Set(section, key, Escape(value));
        return true;
    });
}

bool Delete(const std::string& appTitle, const std::string& section, const std::string& key) {
    return Modify(appTitle, [&](IniText& ini) { return ini.Remove(section, key); });
}

bool DeleteSection(const std::string& appTitle, const std::string& section) {
    return Modify(appTitle, [&](IniText& ini) { return ini.RemoveSection(section); });
}

std::vector<std::string> Keys(const std::string& appTitle, const std::string& section) {
    return Load(StorePath(appTitle)).Keys(section);
}

std::vector<std::string> Sections(const std::string& appTitle) {
    return Load(StorePath(appTitle)).Sections();
}

}  // namespace platform::userstore
