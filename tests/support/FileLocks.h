#pragma once
// Another program's hold on a shared file, as the appenders and the
// whole-file rewrites of the call log take it.
#include <string>

namespace qvtest {

// The whole-file write lock (an open file's record lock, as a PC sharing the
// folder takes it) on path, created when missing, held until the returned
// descriptor is closed; -1 when it cannot be had.
int HoldWholeFileLock(const std::string& path);

}  // namespace qvtest
