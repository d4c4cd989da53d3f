#pragma once
// Logs that others can make grow (a stranger's datagrams end up in the
// error log) are kept to a size: the log that has reached its limit is
// renamed to its ".old" name, replacing the one before, and a new log
// begins. The log and its predecessor together never hold much more than
// twice the limit, and the newest entries are always in the log itself.
#include <cstdint>
#include <string>

namespace platform {

// "ErrorLog.txt" gives "ErrorLog.old.txt"; a name without extension gets ".old".
std::string OldLogPath(const std::string& path);

// Appends entry as platform::AppendWhole does (its result), after moving
// the log aside when entry would take it past maxBytes. Only a regular
// file is moved: a link planted at the path stays and is refused.
int AppendWithinSize(const std::string& path, const std::string& entry, std::int64_t maxBytes);

}  // namespace platform
