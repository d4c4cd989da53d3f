#include "platform/SingleInstance.h"

#include "platform/FileModes.h"
#include "platform/Folders.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace platform {
namespace {

// A folder only this user can reach: a real folder (not a link), owned by
// this user, with no access for group or others. A folder of ours with a
// looser mode is tightened; anybody else's is never used, since whoever
// can write into it could hold or plant the lock.
bool IsOwnPrivateFolder(const std::string& folder) {
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return false;
    if ((st.st_mode & 077) == 0) return true;
    return ::chmod(folder.c_str(), 0700) == 0;
}

// The folders the lock may live in, best first. The system's per-user
// runtime folder when there is one; else a folder of the user's own in
// the temporary folder (local to this PC, as the lock must be), else one
// under the user's home.
std::vector<std::string> LockFolders() {
    std::vector<std::string> folders;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime != '\0')
        folders.push_back(runtime);
    const std::string user = std::to_string(::geteuid());
    folders.push_back(folders::TempFolder() + "/quorvane-" + user);
    const char* cache = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    if (cache != nullptr && *cache != '\0') folders.push_back(std::string(cache) + "/quorvane-locks");
    else if (home != nullptr && *home != '\0') folders.push_back(std::string(home) + "/.cache/quorvane-locks");
    return folders;
}

int OpenLockFile(const std::string& folder, const std::string& file) {
    for (std::size_t at = 1; (at = folder.find('/', at)) != std::string::npos; ++at)
        ::mkdir(folder.substr(0, at).c_str(), 0700);
    ::mkdir(folder.c_str(), 0700);
    if (!IsOwnPrivateFolder(folder)) return -1;
    return files::OpenOrCreate(folder + "/" + file, O_RDWR, 0600);
}

}  // namespace

SingleInstance::SingleInstance(const std::string& name) {
    std::string file = name + ".lock";
    for (char& c : file)
        if (c == '/') c = '_';
    int fd = -1;
    for (const std::string& folder : LockFolders())
        if ((fd = OpenLockFile(folder, file)) >= 0) break;
    if (fd < 0) {
        acquired_ = true;
        return;
    }
    int rc;
    while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {}
    if (rc != 0) {
        ::close(fd);
        return;
    }
    fd_ = fd;
    acquired_ = true;
}

SingleInstance::~SingleInstance() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace platform
