#pragma once
// One period in which every monitored line was busy, as "BusyLines.log"
// keeps it for the report program: end date, start and end time, length
// in seconds and the line count, joined by ",".
#include "platform/Clock.h"

#include <cstdint>
#include <string>

namespace calls {

struct BusyLinesRecord {
    std::string date;       // "mm/dd/yyyy", the day the period ended
    std::string startTime;  // "Hh:Nnam/pm"
    std::string endTime;    // "Hh:Nnam/pm"
    // The period's true length, across midnight and daylight-saving
    // changes too (the report program also reads an older file's negative
    // lengths of periods that ended after midnight).
    std::int32_t seconds = 0;
    int activeLines = 0;

    // start and end give the texts; elapsedMs, measured on a clock that
    // never jumps, the length (rounded to whole seconds).
    static BusyLinesRecord ForPeriod(const platform::LocalDateTime& start,
                                     const platform::LocalDateTime& end, std::int64_t elapsedMs,
                                     int activeLines);
    // The line without its CR LF, e.g. 03/14/2026,09:05am,09:07am,125,4.
    std::string Text() const;
};

// Appends the record of the busy period that began at start (startTick on
// the clock's monotonic tick) and ends now (platform::clock()) to the data
// folder's "BusyLines.log". A failure shows the error box; Retry tries
// again, Abort and Ignore give up the record. True when it was written.
bool BusyLinesLog(const std::string& dataFolder, const platform::LocalDateTime& start,
                  std::int64_t startTick, int activeLines);

}  // namespace calls
