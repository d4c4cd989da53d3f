#include "platform/FileModes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform::files {

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

mode_t NewFileMode(const std::string& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return kSecretFileMode;
    return st.st_mode & 0666;
}

mode_t NewFileModeFor(const std::string& path) { return NewFileMode(FolderOf(path)); }

mode_t NewFolderMode(const std::string& parent) {
    struct stat st {};
    if (::stat(parent.c_str(), &st) != 0) return 0700;
    return st.st_mode & (S_ISGID | 0777);
}

int CreateExclusive(const std::string& path, int flags, mode_t mode) {
    const int fd = ::open(path.c_str(), flags | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) return -1;
    if (::fchmod(fd, mode) != 0) {
        const int err = errno;
        ::close(fd);
        ::unlink(path.c_str());
        errno = err;
        return -1;
    }
    return fd;
}

int OpenOrCreate(const std::string& path, int flags, mode_t mode) {
    // Two writers may race to create the file: whoever loses opens the
    // winner's file.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0 || errno != ENOENT) return fd;
        const int made = CreateExclusive(path, flags, mode != 0 ? mode : NewFileModeFor(path));
        if (made >= 0 || errno != EEXIST) return made;
    }
    errno = EAGAIN;
    return -1;
}

bool MakeFolder(const std::string& path) {
    const mode_t mode = NewFolderMode(FolderOf(path));
    if (::mkdir(path.c_str(), mode & 0777) != 0) return false;
    // In a shared parent another member can put a link to a private file
    // at the name just after the mkdir: the mode goes to the folder made,
    // through a descriptor of it, never to whatever the name holds then.
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    const bool set = ::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && ::fchmod(fd, mode) == 0;
    ::close(fd);
    return set;
}

}  // namespace platform::files
