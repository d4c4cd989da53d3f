#pragma once
// A rewrite of the whole call log that loses no call: under the appenders'
// lock the file is read, changed and written to a temporary file renamed
// over it, so a call completed meanwhile (here or on another PC sharing
// the log) waits and lands in the new file.
#include <functional>
#include <optional>
#include <string>

namespace history {

struct RewriteResult {
    bool written = false;
    // The failure as the program's boxes show it (76 "Path not found", 70
    // "Permission denied", 75 "Path/File access error"...); 0 when none.
    int errorNumber = 0;
    std::string description;
};

// change gets the log's bytes ("" for a missing log when createMissing)
// and gives the new bytes, or nullopt to leave the file as it is.
RewriteResult RewriteCallLog(const std::string& path,
                             const std::function<std::optional<std::string>(const std::string& bytes)>& change,
                             bool createMissing = false);

}  // namespace history
