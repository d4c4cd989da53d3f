#include "platform/Folders.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <map>
#include <mutex>
#include <utility>
#include <strings.h>

namespace platform::folders {
namespace {

std::string EnvOr(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::string(value) : fallback;
}

std::string Home() { return EnvOr("HOME", "/tmp"); }

// The entry of folder whose name equals part without regard to ASCII letter
// case, read from the folder's listing; "" when none.
std::string ListedEntry(const std::string& folder, const std::string& part) {
    DIR* dir = ::opendir(folder.empty() ? "/" : folder.c_str());
    if (dir == nullptr) return "";
    std::string found;
    while (const dirent* entry = ::readdir(dir)) {
        if (part == entry->d_name) {
            found = part;
            break;
        }
        if (found.empty() && ::strcasecmp(part.c_str(), entry->d_name) == 0) found = entry->d_name;
    }
    ::closedir(dir);
    return found;
}

// What a listing answered, and the folder as it was then. A call asks for
// "block.txt" and the like at every ring, most often for a file that is
// not there: the folder is listed again only once it has changed.
struct ListedAnswer {
    dev_t device = 0;
    ino_t inode = 0;
    timespec changed{};
    std::string found;
};

bool SameFolder(const struct stat& now, const ListedAnswer& then) {
    return now.st_dev == then.device && now.st_ino == then.inode && now.st_mtim.tv_sec == then.changed.tv_sec &&
           now.st_mtim.tv_nsec == then.changed.tv_nsec;
}

// A folder changed within the last seconds may change again within the
// same tick of a coarse file system clock (a network share's): such a
// listing is not kept.
bool SettledSince(const timespec& changed) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec - changed.tv_sec >= 3;
}

// The entry of folder whose name equals part without regard to ASCII letter
// case; an exact match wins; "" when none.
std::string FindEntry(const std::string& folder, const std::string& part) {
    const std::string base = folder.empty() ? "/" : folder;
    struct stat entry {};
    if (::lstat((base + (base.back() == '/' ? "" : "/") + part).c_str(), &entry) == 0) return part;
    struct stat dir {};
    if (::stat(base.c_str(), &dir) != 0) return "";
    static std::mutex guard;
    static std::map<std::pair<std::string, std::string>, ListedAnswer> answers;
    const auto key = std::make_pair(base, part);
    {
        const std::lock_guard<std::mutex> lock(guard);
        const auto known = answers.find(key);
        if (known != answers.end() && SameFolder(dir, known->second)) return known->second.found;
    }
    std::string found = ListedEntry(base, part);
    if (SettledSince(dir.st_mtim)) {
        const std::lock_guard<std::mutex> lock(guard);
        answers[key] = ListedAnswer{dir.st_dev, dir.st_ino, dir.st_mtim, found};
    }
    return found;
}

}  // namespace

std::string CommonAppDataRoot() { return EnvOr("QUORVANE_COMMON_APPDATA", "/var/lib/quorvane"); }

std::string UserAppDataRoot() { return EnvOr("XDG_DATA_HOME", Home() + "/.local/share"); }

std::string ProgramFolder() {
    char buffer[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return ".";
    std::string path(buffer, static_cast<std::size_t>(n));
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

std::string TempFolder() { return EnvOr("TMPDIR", "/tmp"); }

std::string RuntimeFolder() { return EnvOr("XDG_RUNTIME_DIR", TempFolder()); }

std::string ResolveCaseBlind(const std::string& folder, const std::string& name) {
    std::string result = folder;
    while (result.size() > 1 && result.back() == '/') result.pop_back();
    bool existing = true;
    std::size_t start = 0;
    while (start <= name.size()) {
        const auto slash = name.find('/', start);
        const std::string part =
            name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!part.empty()) {
            std::string actual = existing ? FindEntry(result, part) : "";
            if (actual.empty()) {
                existing = false;
                actual = part;
            }
            result += (result == "/" ? "" : "/") + actual;
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return result;
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FolderExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace platform::folders
