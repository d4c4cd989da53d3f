/*
 * Turns the platform append calls' errno results into AppendResult values that carry the program's
 * numbered error texts. AppendLine writes at once. AppendLineWhenFree can leave the line waiting
 * behind a lock or a fault, and reports a later failure through failed. It takes EEXIST to mean
 * that held found the line already in the log.
 */
#include "monitor/core/calls/AppendLine.h"

#include "platform/AppendFile.h"

#include <cerrno>

namespace calls {

namespace {

AppendResult Numbered(int err) {
    switch (err) {
        case ENOENT:
        case ENOTDIR:
            return {false, false, 76, "Path not found"};
        case EACCES:
        case EPERM:
        case EWOULDBLOCK:  // held by another program's lock
            return {false, false, 70, "Permission denied"};
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return {false, false, 61, "Disk full"};
        case EROFS:
        case EISDIR:
        case ELOOP:
        case ENXIO:
            return {false, false, 75, "Path/File access error"};
        default:
            return {false, false, 57, "Device I/O error"};
    }
}

// Why a line is not written (yet): nothing for a lock another holds, which
// is no fault of the log.
AppendResult NotWritten(int err, bool waiting) {
    // A held lock on a waiting line gives a blank result with errorNumber 0. Any other errno, or
    // EWOULDBLOCK on a line that is not waiting, keeps its number and text.
    AppendResult result = err == EWOULDBLOCK && waiting ? AppendResult{} : FileFailure(err);
    result.waiting = waiting;
    result.lockHeld = err == EWOULDBLOCK;
    return result;
}

}  // namespace

AppendResult FileFailure(int err) {
    AppendResult failure = Numbered(err);
    failure.systemError = err;
    return failure;
}

AppendResult AppendLine(const std::string& path, const std::string& text) {
    const int err = platform::AppendWhole(path, text + "\r\n");
    return err == 0 ? AppendResult{true, false, 0, ""} : FileFailure(err);
}

AppendResult AppendLineWhenFree(const std::string& path, const std::string& text,
                                std::function<void(const AppendResult& failure)> failed,
                                std::function<bool(int fd)> held) {
    const platform::WhenFree appended = platform::AppendWhenFree(
        path, text + "\r\n",
        [failed = std::move(failed)](int late) {
            // A late 0 is a write that succeeded, and EEXIST is held finding the line already
            // logged, so neither reaches failed; NotWritten gets waiting false because the wait is
            // over.
            if (late != 0 && late != EEXIST && failed) failed(NotWritten(late, false));
        },
        std::move(held));
    if (appended.err == 0) return AppendResult{true, false, 0, ""};
    if (appended.err == EEXIST) {
        AppendResult logged;
        logged.alreadyLogged = true;
        return logged;
    }
    // The result of a line that cannot be written now keeps waiting from the platform, so the
    // caller can tell a queued line from a lost one.
    return NotWritten(appended.err, appended.waiting);
}

}  // namespace calls
