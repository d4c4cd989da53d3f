/*
 * Opens a path only when it names a regular file: the name is checked before opening and the
 * descriptor after, and every other kind of file reports ENOENT. OpenRegularFile and
 * OpenRegularFileAt hand out descriptors. ReadRest appends until end of file. ReadWholeFile joins
 * the two.
 */
#include "platform/RegularFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {
namespace {

bool IsRegular(const struct stat& st) { return S_ISREG(st.st_mode); }

}  // namespace

int OpenRegularFile(const std::string& path, int flags) {
    struct stat st {};
    // With O_NOFOLLOW, lstat sees a link as a link, so it passes here and the open then refuses
    // it.
    const int lookAt = (flags & O_NOFOLLOW) != 0 ? ::lstat(path.c_str(), &st) : ::stat(path.c_str(), &st);
    if (lookAt != 0) return -1;
    // A link where none may be followed fails the open below with ELOOP.
    if (!IsRegular(st) && !S_ISLNK(st.st_mode)) {
        errno = ENOENT;
        return -1;
    }
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    if (::fstat(fd, &st) != 0 || !IsRegular(st)) {
        ::close(fd);
        errno = ENOENT;
        return -1;
    }
    const int status = ::fcntl(fd, F_GETFL);
    // Blocking is restored so later reads wait normally; if F_GETFL fails, the descriptor stays
    // non-blocking.
    if (status != -1) ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    return fd;
}

int OpenRegularFileAt(int folderFd, const char* name, struct stat& st, bool listed) {
    // listed skips only the look before opening; st is still filled by the fstat below.
    if (!listed && ::fstatat(folderFd, name, &st, 0) != 0) return -1;
    if (!listed && !IsRegular(st)) {
        errno = ENOENT;
        return -1;
    }
    const int fd = ::openat(folderFd, name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    if (::fstat(fd, &st) != 0 || !IsRegular(st)) {
        ::close(fd);
        errno = ENOENT;
        return -1;
    }
    return fd;
}

bool ReadRest(int fd, std::string& bytes) {
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A read of zero bytes is end of file; an interrupted read is retried.
        if (n == 0) return true;
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
    const int fd = OpenRegularFile(path);
    if (fd < 0) return std::nullopt;
    std::string bytes;
    struct stat st {};
    // The size only reserves room; reading still goes on to end of file, so a file that grows or
    // reports size 0 is read whole.
    if (::fstat(fd, &st) == 0 && st.st_size > 0) bytes.reserve(static_cast<std::size_t>(st.st_size));
    const bool read = ReadRest(fd, bytes);
    // errno is kept because close may overwrite it.
    const int err = errno;
    ::close(fd);
    if (read) return bytes;
    errno = err;
    return std::nullopt;
}

}  // namespace platform
