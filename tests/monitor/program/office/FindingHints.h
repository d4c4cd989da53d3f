#pragma once
// What the day's timeline says of a call the log lacks or holds twice: the
// moments around it that a known way of losing calls needs (it began before
// the PC listened and ended before the erase, it began during the set-up,
// the unit was unplugged in the middle of it, another call of the same
// caller, line and minute is in the log, ...). A pointer for whoever reads
// a failing day, not a verdict.
#include "tests/monitor/program/office/CallLogOracle.h"
#include "tests/monitor/program/office/UnitLedger.h"
#include "tests/monitor/program/office/UnitLink.h"

#include <string>
#include <utility>
#include <vector>

namespace officeday {

struct DayTimeline {
    std::vector<Told> heard;                                 // what the unit told, with its times
    std::vector<std::pair<long long, long long>> unplugged;  // the cable out: from, to
    std::vector<long long> starts;                           // the PC's monitor started
    std::vector<long long> ends;                             // the day ended it (SIGTERM, SIGKILL)
    bool ethernet = false;
    bool unitPauses = false;                                 // the unit stops in its downloads
};

class FindingHints {
public:
    FindingHints(DayTimeline timeline, std::vector<LedgerCall> calls, Verdict verdict)
        : timeline_(std::move(timeline)), calls_(std::move(calls)), verdict_(std::move(verdict)) {}

    // "" when nothing in the timeline stands out.
    std::string Hint(const Finding& finding) const;
    // The same for a finding of the LAN client's own log.
    std::string ClientHint(const Finding& finding) const;

private:
    const LedgerCall* Call(const std::string& id) const;
    // The first time the unit told something that passes, at or after ms
    // (or the last one before, with before set); -1 for none.
    long long When(long long ms, bool before, const std::string& awaited) const;
    std::vector<std::string> Shapes(const LedgerCall& call, bool lost) const;

    DayTimeline timeline_;
    std::vector<LedgerCall> calls_;
    Verdict verdict_;
};

}  // namespace officeday
