/*
 * Applies the period and direction rules to single log lines. Check keeps the last parsed date
 * with its text, so the lines of one day parse only once. Its taking_ flag lets every line after
 * the first one in the period pass without the lower-bound check.
 */
#include "reports/generator/walker/PeriodRule.h"

#include "common/RuntimeError.h"
#include "reports/generator/walker/LogColumns.h"
#include "reports/generator/walker/LogWalker.h"

PeriodRule::Verdict PeriodRule::Check(std::string_view line) {
    if (line.size() > kLongestLogLine)
        throw RuntimeError(13, "fReport", "Type mismatch (the line is longer than any log line)");
    const std::string_view text = LogColumns::Mid(line, 1, 10);
    // The date is cleared before parsing, so a parse that throws leaves no old date paired with
    // the old text, and the next call parses again.
    if (!lastDate_ || text != lastText_) {
        lastDate_.reset();
        lastDate_ = ParseDateMDY(std::string(text));
        lastText_ = text;
    }
    const CalendarDate& date = *lastDate_;
    // The upper bound is checked even while taking, so a later line dated past to_ still ends the
    // walk.
    if (date > to_) return Verdict::End;
    if (!taking_ && date < from_) return Verdict::Skip;
    taking_ = true;
    return Verdict::Take;
}

bool DirectionPasses(std::string_view line, const std::string& callType) {
    if (callType.empty() || callType == "InOut") return true;
    return LogColumns::Trim(LogColumns::Mid(line, 84, 3)) == callType;
}
