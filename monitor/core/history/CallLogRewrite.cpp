#include "monitor/core/history/CallLogRewrite.h"

#include "monitor/core/calls/AppendLine.h"
#include "platform/AppendFile.h"
#include "platform/ReplacingFile.h"

#include <cerrno>
#include <unistd.h>

namespace history {
namespace {

RewriteResult Failure(int err) {
    const calls::AppendResult failure = calls::FileFailure(err);
    return {false, failure.errorNumber, failure.description};
}

bool ReadAll(int fd, std::string& bytes) {
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
}

}  // namespace

RewriteResult RewriteCallLog(const std::string& path,
                             const std::function<std::optional<std::string>(const std::string& bytes)>& change,
                             bool createMissing) {
    const platform::AppendLock lock(path);
    std::string bytes;
    if (!lock.ok() && !(createMissing && lock.error() == ENOENT)) return Failure(lock.error());
    if (lock.ok() && !ReadAll(lock.fd(), bytes)) return Failure(errno);
    const std::optional<std::string> changed = change(bytes);
    if (!changed) return {};
    platform::ReplacingFile file(path);
    if (!file.Write(*changed) || !file.Commit()) return {false, 75, file.error()};
    return {true, 0, ""};
}

}  // namespace history
