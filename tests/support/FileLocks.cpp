/*
 * Takes a non-blocking write lock over a whole file, tied to one open descriptor.
 */
#include "tests/support/FileLocks.h"

#include <fcntl.h>
#include <unistd.h>

namespace qvtest {

int HoldWholeFileLock(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // Zero start and length make the lock cover the whole file, however it grows.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace qvtest
