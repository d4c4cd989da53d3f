#include "platform/AppendFile.h"

#include "platform/Clock.h"
#include "platform/FileModes.h"
#include "platform/RegularFile.h"

#include <QCoreApplication>
#include <QTimer>

#include <deque>
#include <fcntl.h>
#include <map>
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
// How often an entry that waits for its file's lock is tried again.
constexpr int kWaitingRetryMs = 250;

std::function<void(bool waiting)>& LongWaitNotice() {
    static std::function<void(bool)> notice;
    return notice;
}

// The notice is told once when the first writer starts waiting and once
// when the last one stops, however many wait at once.
void TellWaiting(bool waiting) {
    static int waiters = 0;
    waiters += waiting ? 1 : -1;
    if (waiters == (waiting ? 1 : 0) && LongWaitNotice()) LongWaitNotice()(waiting);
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

// The usual wait, then the long one, said to be.
bool LockWholeFileWaiting(int fd) {
    if (LockWholeFile(fd, kLockWaitMs)) return true;
    TellWaiting(true);
    const bool locked = LockWholeFile(fd, kRewriteWaitMs - kLockWaitMs);
    TellWaiting(false);
    return locked;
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

// Opens the file at path (for reading too with read) and takes its lock
// with lock(fd); -1 with errno set on failure, EWOULDBLOCK when lock did
// not get it.
int OpenLocked(const std::string& path, const std::function<bool(int fd)>& lock, bool read = false) {
    // A rewrite that replaced the file meanwhile is followed; a path that
    // keeps changing under us is taken as it is on the last try.
    for (int attempt = 0;; ++attempt) {
        const int fd = files::OpenOrCreate(path, (read ? O_RDWR : O_WRONLY) | O_APPEND | O_NONBLOCK);
        if (fd < 0) return -1;
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            errno = EISDIR;  // a device planted in the folder (a fifo with no reader fails the open)
            return -1;
        }
        if (!lock(fd)) {
            ::close(fd);
            errno = EWOULDBLOCK;
            return -1;
        }
        if (attempt == 2 || StillAtPath(fd, path)) return fd;
        ::close(fd);
    }
}

// What an entry is appended with: its bytes and, when only one of several
// writers may write it, the question whether the file holds it already.
struct Entry {
    std::string bytes;
    std::function<bool(int fd)> held;
};

// Written entries and those the file held already are done with.
bool Done(int err) { return err == 0 || err == EEXIST; }

// One write for the whole entry: with O_APPEND it lands at the end even
// where the lock is not honoured. Closes fd. EEXIST when the file held the
// entry already and nothing was written.
int WriteAndClose(int fd, const Entry& entry) {
    if (entry.held && entry.held(fd)) {
        ::close(fd);
        return EEXIST;
    }
    const std::string& bytes = entry.bytes;
    std::size_t written = 0;
    int err = WriteAll(fd, bytes, written);
    if (err != 0) CutBack(fd, written);
    if (::close(fd) != 0 && err == 0) err = errno;
    return err;
}

// The entry, when the file's lock comes within ms: EWOULDBLOCK when it did
// not, and nothing is written.
int AppendIfLockedWithin(const std::string& path, const Entry& entry, int ms) {
    const int fd = OpenLocked(path, [ms](int fd) { return LockWholeFile(fd, ms); }, bool(entry.held));
    return fd < 0 ? errno : WriteAndClose(fd, entry);
}

// The entries that wait for their files, each file's in the order they
// came, tried again from the event loop until they are written.
class WaitingAppends {
public:
    static WaitingAppends& Instance() {
        static WaitingAppends appends;
        return appends;
    }

    WhenFree Append(const std::string& path, Entry entry, std::function<void(int)> done) {
        // Behind the file's entries that wait, never before them; a new
        // entry is a moment to try those again.
        Queue& queue = files_[path];
        WriteWhileFree(path, queue);
        if (queue.entries.empty()) {
            const int err = AppendIfLockedWithin(path, entry, kQuickLockMs);
            if (Done(err)) {
                files_.erase(path);
                return {err, false};
            }
            queue.why = err;
        }
        Start();
        queue.entries.push_back({std::move(entry), std::move(done)});
        return {queue.why, true};
    }

    std::size_t Count() const {
        std::size_t count = 0;
        for (const auto& [path, queue] : files_) count += queue.entries.size();
        return count;
    }

    // Another still holds the lock of a file some entry waits for.
    bool WaitForLocks() const {
        for (const auto& [path, queue] : files_)
            if (queue.why == EWOULDBLOCK) return true;
        return false;
    }

    void Retry() {
        for (auto it = files_.begin(); it != files_.end();) {
            WriteWhileFree(it->first, it->second);
            it = it->second.entries.empty() ? files_.erase(it) : std::next(it);
        }
        if (files_.empty()) Stop();
    }

    // Every entry still waiting is told why it was not written, and dropped.
    void GiveUp() {
        auto files = std::move(files_);
        files_.clear();
        if (!files.empty()) Stop();
        for (auto& [path, queue] : files)
            for (Waiting& waiting : queue.entries)
                if (waiting.done) waiting.done(queue.why);
    }

private:
    struct Waiting {
        Entry entry;
        std::function<void(int)> done;
    };
    struct Queue {
        std::deque<Waiting> entries;
        int why = 0;  // why the first one is not written yet
    };

    static void WriteWhileFree(const std::string& path, Queue& queue) {
        while (!queue.entries.empty()) {
            const int err = AppendIfLockedWithin(path, queue.entries.front().entry, 0);
            if (!Done(err)) {
                queue.why = err;
                return;
            }
            const std::function<void(int)> done = std::move(queue.entries.front().done);
            queue.entries.pop_front();
            if (done) done(err);
        }
    }

    void Start() {
        if (started_) return;
        started_ = true;
        TellWaiting(true);
        if (!timer_) {
            // Kept for the program's life: at its very end the event loop
            // it belongs to is gone.
            timer_ = new QTimer;
            timer_->setInterval(kWaitingRetryMs);
            QObject::connect(timer_, &QTimer::timeout, [this] { Retry(); });
        }
        timer_->start();
    }

    void Stop() {
        if (!started_) return;
        started_ = false;
        if (timer_) timer_->stop();
        TellWaiting(false);
    }

    // Another writer holds a shared log's lock for the moment of one entry.
    static constexpr int kQuickLockMs = 200;

    std::map<std::string, Queue> files_;
    QTimer* timer_ = nullptr;
    bool started_ = false;
};

}  // namespace

AppendLock::AppendLock(const std::string& path) {
    fd_ = OpenRegularFile(path, O_RDWR | O_NOFOLLOW);
    if (fd_ < 0) {
        error_ = errno;
        return;
    }
    // A rewrite past a lock another holds would rename its file over what
    // that one writes.
    if (LockWholeFileWaiting(fd_)) return;
    ::close(fd_);
    fd_ = -1;
    error_ = EWOULDBLOCK;
}

AppendLock::~AppendLock() {
    if (fd_ >= 0) ::close(fd_);
}

int AppendWhole(const std::string& path, const std::string& bytes) {
    if (path.empty()) return ENOENT;
    // Only a lock held past the long wait is written past.
    const int fd = OpenLocked(path, [](int fd) {
        LockWholeFileWaiting(fd);
        return true;
    });
    return fd < 0 ? errno : WriteAndClose(fd, {bytes, {}});
}

WhenFree AppendWhenFree(const std::string& path, const std::string& bytes, std::function<void(int err)> done,
                        std::function<bool(int fd)> held) {
    if (path.empty()) return {ENOENT, false};
    Entry entry{bytes, std::move(held)};
    // Without an event loop nothing could try again: the entry waits here.
    if (QCoreApplication::instance() == nullptr) {
        const int fd = OpenLocked(path, [](int fd) { return LockWholeFileWaiting(fd); }, bool(entry.held));
        return {fd < 0 ? errno : WriteAndClose(fd, entry), false};
    }
    return WaitingAppends::Instance().Append(path, std::move(entry), std::move(done));
}

std::size_t AppendsWaiting() { return WaitingAppends::Instance().Count(); }

bool FinishWaitingAppends(int ms) {
    WaitingAppends& appends = WaitingAppends::Instance();
    const auto deadline = clock().TickMs() + ms;
    for (appends.Retry(); appends.WaitForLocks() && clock().TickMs() < deadline; appends.Retry())
        clock().WaitPumping(kWaitingRetryMs);
    const bool all = appends.Count() == 0;
    appends.GiveUp();
    return all;
}

void SetLongLockWaitNotice(std::function<void(bool waiting)> notice) { LongWaitNotice() = std::move(notice); }

void IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace platform
