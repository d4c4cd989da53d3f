/*
 * Builds one busy-lines record from the period's start time and a monotonic tick difference, then
 * appends it to BusyLines.log. Each failed append shows an Abort/Retry/Ignore box.
 */
#include "monitor/core/calls/BusyLinesRecord.h"

#include "monitor/core/calls/AppendLine.h"
#include "monitor/core/calls/CallLogFile.h"
#include "monitor/core/calls/CallTimeText.h"
#include "platform/MessageBoxes.h"

#include <cmath>

namespace calls {
namespace {

// The program's short error layout; the line is the append step.
bool RetryAfter(const AppendResult& failure) {
    const std::string text = "Error " + std::to_string(failure.errorNumber) + ": " +
                             failure.description + "\r\nin Form fMain procedure BusyLinesLog." +
                             "\r\nThe error occured at line: 5";
    // Only Retry returns true; Abort and Ignore both end BusyLinesLog's loop without the record.
    return platform::ShowBox(text, platform::Buttons::AbortRetryIgnore, platform::Icon::Critical,
                             "Error") == platform::Answer::Retry;
}

}  // namespace

BusyLinesRecord BusyLinesRecord::ForPeriod(const platform::LocalDateTime& start,
                                           const platform::LocalDateTime& end, std::int64_t elapsedMs,
                                           int activeLines) {
    BusyLinesRecord record;
    // The date is the end's, so a period that crosses midnight is filed under the day it ended.
    record.date = FormatCallDate(end);
    record.startTime = FormatCallTime(start);
    record.endTime = FormatCallTime(end);
    // llround rounds to the nearest second, halves away from zero: 125400 ms gives 125 and 125500
    // ms gives 126.
    record.seconds = static_cast<std::int32_t>(std::llround(static_cast<double>(elapsedMs) / 1000.0));
    record.activeLines = activeLines;
    return record;
}

std::string BusyLinesRecord::Text() const {
    return date + "," + startTime + "," + endTime + "," + std::to_string(seconds) + "," +
           std::to_string(activeLines);
}

bool BusyLinesLog(const std::string& dataFolder, const platform::LocalDateTime& start,
                  std::int64_t startTick, int activeLines) {
    const std::string path = BusyLinesPath(dataFolder);
    // The length comes from tick differences, not from the two wall times, so a clock change
    // during the period does not alter it.
    const std::string text = BusyLinesRecord::ForPeriod(start, platform::clock().Now(),
                                                        platform::clock().TickMs() - startTick, activeLines)
                                 .Text();
    // The text is built once, so every retry writes the end time of the first attempt, however
    // long the box stayed open.
    for (;;) {
        const AppendResult result = AppendLine(path, text);
        if (result.written) return true;
        if (!RetryAfter(result)) return false;
    }
}

}  // namespace calls
