#include "monitor/core/history/CallLogRewrite.h"

#include "monitor/core/calls/AppendLine.h"
#include "platform/AppendFile.h"
#include "platform/RegularFile.h"
#include "platform/ReplacingFile.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace history {
namespace {

RewriteResult Failure(int err) {
    const calls::AppendResult failure = calls::FileFailure(err);
    return {false, failure.errorNumber, failure.description};
}

}  // namespace

RewriteResult RewriteCallLog(const std::string& path,
                             const std::function<std::optional<std::string>(const std::string& bytes)>& change,
                             bool createMissing) {
    const platform::AppendLock lock(path);
    std::string bytes;
    if (!lock.ok() && !(createMissing && lock.error() == ENOENT)) return Failure(lock.error());
    if (lock.ok() && !platform::ReadRest(lock.fd(), bytes)) return Failure(errno);
    const std::optional<std::string> changed = change(bytes);
    if (!changed) return {};
    // The file the lock is on, and only while it still has the name: the
    // log is replaced with its own mode, never another that came meanwhile.
    struct stat read {};
    const bool existed = lock.ok() && ::fstat(lock.fd(), &read) == 0;
    if (lock.ok() && !existed) return Failure(errno);
    platform::ReplacingFile file(path, existed ? std::optional<struct stat>(read) : std::nullopt);
    if (!file.Write(*changed) || !file.Commit()) return {false, 75, file.error()};
    return {true, 0, ""};
}

}  // namespace history
