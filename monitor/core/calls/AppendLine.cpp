#include "monitor/core/calls/AppendLine.h"

#include "platform/AppendFile.h"

#include <cerrno>

namespace calls {

AppendResult FileFailure(int err) {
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

AppendResult AppendLine(const std::string& path, const std::string& text) {
    const int err = platform::AppendWhole(path, text + "\r\n");
    return err == 0 ? AppendResult{true, false, 0, ""} : FileFailure(err);
}

AppendResult AppendLineWhenFree(const std::string& path, const std::string& text,
                                std::function<void(const AppendResult& failure)> failed,
                                std::function<bool(int fd)> held) {
    const int err = platform::AppendWhenFree(
        path, text + "\r\n",
        [failed = std::move(failed)](int late) {
            if (late == 0 || late == EEXIST || !failed) return;
            AppendResult failure = FileFailure(late);
            failure.waiting = late == EWOULDBLOCK;
            failed(failure);
        },
        std::move(held));
    if (err == EINPROGRESS) return AppendResult{false, true, 0, ""};
    if (err == EEXIST) return AppendResult{false, false, 0, "", true};
    return err == 0 ? AppendResult{true, false, 0, ""} : FileFailure(err);
}

}  // namespace calls
