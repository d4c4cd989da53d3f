#pragma once
// Appending to a text file that other programs, and other PCs sharing the
// folder, read and append to as well: open, lock, write, close, nothing
// held open between entries. An entry lands whole or not at all: a write
// cut short by a full disk or a file-size limit is cut back off the file,
// so no reader ever meets half a line followed by the next one. A symbolic
// link at the path is refused (a group-writable folder must not let one
// user aim another user's appends at a file of theirs).
#include <functional>
#include <string>

namespace platform {

// 0 when bytes were appended; else the errno: ELOOP for a link at path,
// ENOSPC, EFBIG (file-size limit), EACCES, ENOENT... The file is created
// when missing with the bits of its folder (platform/FileModes.h). The
// whole file is locked (a POSIX record lock, which network file systems
// pass on to the other PCs) around the write, so two writers never mix
// their entries and none writes into a file a rewrite is replacing: a lock
// held past a few seconds is waited for (the long-wait notice says so) up
// to a minute; only a lock held longer (a peer hanging with it) does not
// stop the entry.
int AppendWhole(const std::string& path, const std::string& bytes);

// Appends as AppendWhole does, but never holds the program up for longer
// than a moment, never writes without the lock and never drops the entry:
// while another holds the file's lock (a PC rewriting a shared log,
// however long it takes), and while the file cannot be written at all (a
// FIFO or a folder put in its place, a file that may not be written, a
// full disk), the entry waits, behind the file's earlier waiting entries,
// and is tried again from the event loop every few hundred milliseconds;
// it then lands in the file at the path at that time. The long-wait notice
// is told while entries wait. err is 0 when written at once, else why not
// (EWOULDBLOCK: another holds the lock); waiting tells whether the entry
// waits (done is then told 0 once it is written, or why not when the
// program ended first). Without an event loop nothing waits: it waits for
// the lock as a rewrite does, and fails (EWOULDBLOCK) rather than write
// past it.
struct WhenFree {
    int err = 0;
    bool waiting = false;
};
// held, when given, is asked under the same lock, before the entry is
// written, whether the file holds it already (given the file, open for
// reading too); it then is not written, err is EEXIST and nothing waits.
// Of several PCs that append one entry, only the first writes it.
WhenFree AppendWhenFree(const std::string& path, const std::string& bytes, std::function<void(int err)> done = {},
                        std::function<bool(int fd)> held = {});
// The entries that wait for their files.
std::size_t AppendsWaiting();
// Before the program ends: tries the waiting entries, handling events,
// while entries wait for another's lock and ms have not passed; then each
// still waiting is told why (EWOULDBLOCK, or why its file cannot be
// written, at once: nothing would change that in time) and dropped. True
// when every one was written.
bool FinishWaitingAppends(int ms);

// Told true when a writer starts waiting past the usual few seconds for a
// lock (a rewrite of a large shared log), or an entry starts waiting for
// one, false when the last stops; a program shows that it waits. Empty:
// nobody is told.
void SetLongLockWaitNotice(std::function<void(bool waiting)> notice);

// Holds the appenders' lock of an existing file while the whole file is
// rewritten (read, changed, written to a temporary file and renamed over
// it): no append lands meanwhile, and an append that waited for the lock
// goes to the file that replaced the old one, so no entry is lost to the
// rename. Waits for the lock as an append does, and is not ok (EWOULDBLOCK)
// when another still holds it after the long wait; a symbolic link at the
// path is refused. The lock is let go when the object goes.
class AppendLock {
public:
    explicit AppendLock(const std::string& path);
    ~AppendLock();
    AppendLock(const AppendLock&) = delete;
    AppendLock& operator=(const AppendLock&) = delete;

    // The file is open; error() is the errno when it is not (ENOENT also
    // for a name that holds no regular file).
    bool ok() const { return fd_ >= 0; }
    int error() const { return error_; }
    // Open for reading and writing, at its start.
    int fd() const { return fd_; }

private:
    int fd_ = -1;
    int error_ = 0;
};

// A write past the file-size limit raises SIGXFSZ, which ends a process by
// default; ignored, the write fails with EFBIG and is reported as any
// other failed write.
void IgnoreFileSizeSignal();

}  // namespace platform
