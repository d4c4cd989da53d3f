#include "monitor/core/calls/AppendLine.h"

#include "platform/Clock.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace calls {
namespace {

constexpr int kLockWaitMs = 3000;
constexpr int kLockRetryMs = 5;

AppendResult Failure(int err) {
    switch (err) {
        case ENOENT:
        case ENOTDIR:
            return {false, 76, "Path not found"};
        case EACCES:
        case EPERM:
            return {false, 70, "Permission denied"};
        case ENOSPC:
        case EDQUOT:
            return {false, 61, "Disk full"};
        case EROFS:
        case EISDIR:
            return {false, 75, "Path/File access error"};
        default:
            return {false, 57, "Device I/O error"};
    }
}

// Waits for the whole-file write lock without blocking forever: a PC that
// died holding a lock on a share must not freeze the monitor. The lock
// belongs to this open file, not to the process, so closing some other
// handle of the log (the call-log window's) never drops it, and it is
// released when the file is closed.
void LockWholeFile(int fd) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    const auto deadline = platform::clock().TickMs() + kLockWaitMs;
    for (;;) {
        if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) return;
        if (errno != EACCES && errno != EAGAIN && errno != EINTR) return;
        if (platform::clock().TickMs() >= deadline) return;
        platform::clock().Sleep(kLockRetryMs);
    }
}

bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

AppendResult AppendLine(const std::string& path, const std::string& text) {
    if (path.empty()) return Failure(ENOENT);
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return Failure(errno);

    LockWholeFile(fd);
    // One write for the whole line: with O_APPEND it lands at the end even
    // where the lock is not honoured.
    const bool ok = WriteAll(fd, text + "\r\n");
    const int err = errno;
    if (::close(fd) != 0 && ok) return Failure(errno);
    return ok ? AppendResult{true, 0, ""} : Failure(err);
}

}  // namespace calls
