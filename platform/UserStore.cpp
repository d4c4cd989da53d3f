/*
 * Keeps settings in one INI file per application title under the user's config folder. Reads parse
 * the whole file on each call and take no lock. Every change goes through Modify: it creates the
 * missing folders, takes an exclusive flock on a sidecar lock file, then hands the change to
 * RewriteIni. Values are escaped on Write and unescaped on Read, so the stored text is not always
 * the caller's raw value.
 */
#include "platform/UserStore.h"

#include "platform/FileModes.h"
#include "platform/Folders.h"
#include "platform/IniText.h"
#include "platform/RegularFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace platform::userstore {
namespace {

// XDG_CONFIG_HOME is used when it is set and not empty. Otherwise the folder is $HOME/.config,
// with /tmp used when HOME is unset.
std::string ConfigRoot() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && *xdg != '\0')
        return xdg;
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "/tmp") + "/.config";
}

// An exclusive lock on a sidecar file for the length of one change, so two
// programs writing the same store never lose each other's key.
class StoreLock {
public:
    explicit StoreLock(const std::string& path) {
        // The lock is taken on a separate file, so it stays valid while the store file itself is
        // rewritten.
        fd_ = files::OpenOrCreate(path + ".lock", O_RDWR, files::kSecretFileMode);
        if (fd_ >= 0) {
            // flock blocks until the lock is free. A signal (EINTR) makes it try again; any other
            // error leaves the lock unheld.
            while (::flock(fd_, LOCK_EX) != 0) {
                if (errno != EINTR) {
                    ::close(fd_);
                    fd_ = -1;
                    break;
                }
            }
        }
    }
    bool Held() const { return fd_ >= 0; }
    ~StoreLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

private:
    int fd_ = -1;
};

// Creates each ancestor folder of path, one slash at a time, and ignores failures, including
// folders that already exist. The file itself is not made. For example, "/a/b/c.ini" makes /a,
// then /a/b.
void MakeFolders(const std::string& path) {
    for (std::size_t at = 1; (at = path.find('/', at)) != std::string::npos; ++at)
        ::mkdir(path.substr(0, at).c_str(), 0700);
}

// A missing or unreadable file parses as empty text, so reads from it find no sections or keys.
IniText Load(const std::string& path) { return IniText::Parse(ReadWholeFile(path).value_or("")); }

template <typename Change>
bool Modify(const std::string& appTitle, Change change) {
    const std::string path = StorePath(appTitle);
    // The folders must exist before the lock file can be created beside the store.
    MakeFolders(path);
    StoreLock lock(path);
    // Without the lock nothing is written, and the change reports failure.
    if (!lock.Held()) return false;
    // A store that exists but cannot be read is never replaced by a copy
    // that would hold only this change.
    return RewriteIni(path, change);
}

}  // namespace

std::string StorePath(const std::string& appTitle) {
    // Titles, like sections and keys, match without regard to letter case.
    return folders::ResolveCaseBlind(ConfigRoot() + "/Quorvane", appTitle + ".ini");
}

std::optional<std::string> Read(const std::string& appTitle, const std::string& section,
                                const std::string& key) {
    // The whole file is parsed on each call, with no lock.
    const auto raw = Load(StorePath(appTitle)).Get(section, key);
    if (!raw) return std::nullopt;
    return UnescapeValue(*raw);
}

std::string ReadOr(const std::string& appTitle, const std::string& section,
                   const std::string& key, const std::string& def) {
    return Read(appTitle, section, key).value_or(def);
}

bool Write(const std::string& appTitle, const std::string& section, const std::string& key,
           const std::string& value) {
    // The change itself always reports success. The outcome depends on the lock and on RewriteIni.
    return Modify(appTitle, [&](IniText& ini) {
        ini.Set(section, key, EscapeValue(value));
        return true;
    });
}

bool EnsureSection(const std::string& appTitle, const std::string& section) {
    // EnsureSection, Delete and DeleteSection pass IniText's own answer on as the change's result.
    return Modify(appTitle, [&](IniText& ini) { return ini.AddSection(section); });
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
