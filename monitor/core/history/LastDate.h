#pragma once
// The date and minute of the last call in the call log: where a download
// starts writing the unit's calls.
#include "monitor/core/history/StoredCallRecord.h"
#include "platform/Clock.h"

#include <optional>
#include <string>
#include <vector>

namespace history {

struct LastDateResult {
    // The last logged call; nullopt when the log could not be read.
    std::optional<CallMoment> moment;
    int error = 0;  // errno of the failed read
    // The log's lines of that minute (without their line ends), last first:
    // a download cut short may have written only some of them.
    std::vector<std::string> linesOfMoment;
};

// The last line of the log that reads as a call (a date "mm/dd/yyyy" in
// columns 1-10, a time in 12-18), found from the end: a final line with
// DTMF digits, one without its line end, blank or garbled lines after it
// change nothing. When no line near the end reads as a call, today at
// 12:01am.
LastDateResult LastDate(const std::string& path, const platform::LocalDateTime& today);

}  // namespace history
