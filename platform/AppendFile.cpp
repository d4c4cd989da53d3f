#include "platform/AppendFile.h"

#include "platform/Clock.h"
#include "platform/FileModes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace platform {
namespace {

constexpr int kLockWaitMs = 3000;
constexpr int kLockRetryMs = 5;

// Waits for the whole-file write lock without blocking forever: a PC that
// died holding a lock on a share must not freeze the program. The lock
// belongs to this open file, not to the process, so closing some other
// handle of the file (the call-log window's) never drops it.
void LockWholeFile(int fd) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    const auto deadline = clock().TickMs() + kLockWaitMs;
    for (;;) {
        if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) return;
        if (errno != EACCES && errno != EAGAIN && errno != EINTR) return;
        if (clock().TickMs() >= deadline) return;
        clock().Sleep(kLockRetryMs);
    }
}

// Writes everything; on failure, how many bytes went out before it.
int WriteAll(int fd, const std::string& bytes, std::size_t& done) {
    done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return ENOSPC;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// Takes a cut-short entry off the end again. With O_APPEND the offset after
// the write is the end of our bytes; when someone appended after them
// anyway (a writer that ignores the lock) their entry is left alone.
void CutBack(int fd, std::size_t written) {
    if (written == 0) return;
    const off_t end = ::lseek(fd, 0, SEEK_CUR);
    struct stat st {};
    if (end < 0 || ::fstat(fd, &st) != 0 || st.st_size != end) return;
    while (::ftruncate(fd, end - static_cast<off_t>(written)) != 0 && errno == EINTR) {}
}

}  // namespace

int AppendWhole(const std::string& path, const std::string& bytes) {
    if (path.empty()) return ENOENT;
    const int fd = files::OpenOrCreate(path, O_WRONLY | O_APPEND | O_NONBLOCK);
    if (fd < 0) return errno;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return EISDIR;  // a device planted in the folder (a fifo with no reader fails the open)
    }
    LockWholeFile(fd);
    std::size_t written = 0;
    // One write for the whole entry: with O_APPEND it lands at the end even
    // where the lock is not honoured.
    int err = WriteAll(fd, bytes, written);
    if (err != 0) CutBack(fd, written);
    if (::close(fd) != 0 && err == 0) err = errno;
    return err;
}

void IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace platform
