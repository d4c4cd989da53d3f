#include "monitor/core/calls/AppendLine.h"

#include "platform/AppendFile.h"

#include <cerrno>

namespace calls {

AppendResult FileFailure(int err) {
    switch (err) {
        case ENOENT:
        case ENOTDIR:
            return {false, 76, "Path not found"};
        case EACCES:
        case EPERM:
            return {false, 70, "Permission denied"};
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return {false, 61, "Disk full"};
        case EROFS:
        case EISDIR:
        case ELOOP:
        case ENXIO:
            return {false, 75, "Path/File access error"};
        default:
            return {false, 57, "Device I/O error"};
    }
}

AppendResult AppendLine(const std::string& path, const std::string& text) {
    const int err = platform::AppendWhole(path, text + "\r\n");
    return err == 0 ? AppendResult{true, 0, ""} : FileFailure(err);
}

}  // namespace calls
