/*
 * Keeps logs bounded by moving an over-size regular log to its ".old" name before appending.
 */
#include "platform/LogRotation.h"

#include "platform/AppendFile.h"

#include <sys/stat.h>

#include <cstdio>

namespace platform {

std::string OldLogPath(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    // A dot in a directory, or one that starts the name, is no extension: "logs.d/Error" gives
    // "logs.d/Error.old", and ".profile" (npos + 1 wraps to 0) gives ".profile.old".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot == slash + 1)
        return path + ".old";
    return path.substr(0, dot) + ".old" + path.substr(dot);
}

int AppendWithinSize(const std::string& path, const std::string& entry, std::int64_t maxBytes) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        st.st_size + static_cast<std::int64_t>(entry.size()) > maxBytes)
        std::rename(path.c_str(), OldLogPath(path).c_str());
    return AppendWhole(path, entry);
}

}  // namespace platform
