#include "platform/AppendFile.h"

#include "platform/Clock.h"
#include "platform/FileModes.h"
#include "platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <functional>

namespace platform {
namespace {

constexpr int kLockWaitMs = 3000;
// A rewrite of a large shared log holds the lock for seconds (420 MB: 7 s),
// and an entry written without the lock meanwhile would go into the file
// the rewrite is about to replace. After the usual wait the writer says
// that it waits and goes on waiting up to this; only a lock held longer
// (a peer that died holding it) is written past.
constexpr int kRewriteWaitMs = 60000;
constexpr int kLockRetryMs = 5;

std::function<void(bool waiting)>& LongWaitNotice() {
    static std::function<void(bool)> notice;
    return notice;
}

// Waits for the whole-file write lock without blocking forever: a PC that
// died holding a lock on a share must not freeze the program. The lock
// belongs to this open file, not to the process, so closing some other
// handle of the file (the call-log window's) never drops it.
bool LockWholeFile(int fd, int ms) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    const auto deadline = clock().TickMs() + ms;
    for (;;) {
        if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) return true;
        if (errno != EACCES && errno != EAGAIN && errno != EINTR) return false;
        if (clock().TickMs() >= deadline) return false;
        clock().Sleep(kLockRetryMs);
    }
}

void LockWholeFile(int fd) {
    if (LockWholeFile(fd, kLockWaitMs)) return;
    if (LongWaitNotice()) LongWaitNotice()(true);
    LockWholeFile(fd, kRewriteWaitMs - kLockWaitMs);
    if (LongWaitNotice()) LongWaitNotice()(false);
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

// True while the path still names the open file: a rewrite may have renamed
// a new file over it while this one waited for the lock.
bool StillAtPath(int fd, const std::string& path) {
    struct stat open {}, named {};
    return ::fstat(fd, &open) == 0 && ::lstat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

// Opens the file at path and waits for its lock; -1 with errno set on failure.
int OpenLocked(const std::string& path) {
    // A rewrite that replaced the file meanwhile is followed; a path that
    // keeps changing under us is taken as it is on the last try.
    for (int attempt = 0;; ++attempt) {
        const int fd = files::OpenOrCreate(path, O_WRONLY | O_APPEND | O_NONBLOCK);
        if (fd < 0) return -1;
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            errno = EISDIR;  // a device planted in the folder (a fifo with no reader fails the open)
            return -1;
        }
        LockWholeFile(fd);
        if (attempt == 2 || StillAtPath(fd, path)) return fd;
        ::close(fd);
    }
}

}  // namespace

AppendLock::AppendLock(const std::string& path) {
    fd_ = OpenRegularFile(path, O_RDWR | O_NOFOLLOW);
    if (fd_ < 0) {
        error_ = errno;
        return;
    }
    LockWholeFile(fd_);
}

AppendLock::~AppendLock() {
    if (fd_ >= 0) ::close(fd_);
}

int AppendWhole(const std::string& path, const std::string& bytes) {
    if (path.empty()) return ENOENT;
    const int fd = OpenLocked(path);
    if (fd < 0) return errno;
    std::size_t written = 0;
    // One write for the whole entry: with O_APPEND it lands at the end even
    // where the lock is not honoured.
    int err = WriteAll(fd, bytes, written);
    if (err != 0) CutBack(fd, written);
    if (::close(fd) != 0 && err == 0) err = errno;
    return err;
}

void SetLongLockWaitNotice(std::function<void(bool waiting)> notice) { LongWaitNotice() = std::move(notice); }

void IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace platform
