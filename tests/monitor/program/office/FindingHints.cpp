#include "tests/monitor/program/office/FindingHints.h"

#include <cstdio>
#include <cstdlib>

namespace officeday {
namespace {

std::string Seconds(long long ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%+.2f s", static_cast<double>(ms) / 1000.0);
    return text;
}

}  // namespace

const LedgerCall* FindingHints::Call(const std::string& id) const {
    for (const LedgerCall& call : calls_)
        if (call.id == id) return &call;
    return nullptr;
}

long long FindingHints::When(long long ms, bool before, const std::string& awaited) const {
    long long found = -1;
    for (const Told& told : timeline_.heard) {
        if (!Tells(told.text, awaited)) continue;
        if (before && told.wallMs <= ms) found = told.wallMs;
        if (!before && told.wallMs >= ms) return told.wallMs;
    }
    return found;
}

// The moments of the start whose erase took the call out of the unit.
std::vector<std::string> FindingHints::Shapes(const LedgerCall& call, bool lost) const {
    std::vector<std::string> shapes;
    for (const auto& [from, to] : timeline_.unplugged)
        if (from > call.startMs && from < call.endMs)
            shapes.push_back("unplugged " + Seconds(from - call.startMs) + " into the call (fault 7's shape)");
    for (const long long end : timeline_.ends)
        if (end > call.startMs && end < call.endMs)
            shapes.push_back("the PC's monitor was ended " + Seconds(end - call.startMs) + " into the call");
    const std::string listening = timeline_.ethernet ? "heard find" : "pc-open";
    const long long endListened = When(call.endMs, true, listening);
    const long long endErased = When(call.endMs, true, "erased");
    if (endListened >= 0 && call.startMs < endListened && endErased > endListened)
        shapes.push_back("began before the PC listened, ended " + Seconds(call.endMs - endErased) +
                         " after the start's erase: the PC saw its end live, and the unit kept it for the next download");
    if (!lost) return shapes;
    const long long erase = When(call.endMs, false, "erased");
    if (erase < 0) {
        shapes.push_back("no erase after its end: the unit still keeps it");
        return shapes;
    }
    const long long download = When(erase, true, "heard download");
    const long long listened = When(download, true, listening);
    const long long asked = When(download, true, "heard V");
    if (download < 0 || listened < 0) return shapes;
    if (call.startMs < listened && call.endMs >= download)
        shapes.push_back("began before the PC listened, ended " + Seconds(call.endMs - download) +
                         " after the download was asked for and " + Seconds(call.endMs - erase) +
                         " before the erase (fault 4's shape)");
    else if (asked >= 0 && call.startMs >= asked && call.startMs < download)
        shapes.push_back("began " + Seconds(call.startMs - asked) + " after the properties query, during the set-up (fault 2's shape)");
    else if (call.startMs > download && call.endMs < erase)
        shapes.push_back("began " + Seconds(call.startMs - download) + " after the download was asked for, ended " +
                         Seconds(call.endMs - erase) + " before the erase");
    // The download's records not all sent when the erase came.
    int count = 0;
    for (const Told& told : timeline_.heard)
        if (told.wallMs == download && std::sscanf(told.text.c_str(), "heard download %d", &count) == 1) break;
    const std::string last = "sent-kept " + std::to_string(count) + " " + std::to_string(count);
    const long long allSent = When(download, false, last);
    if (count > 0 && (allSent < 0 || allSent > erase))
        shapes.push_back("erased before the unit had sent all " + std::to_string(count) + " records of its download" +
                         (timeline_.unitPauses ? ", the unit pausing in it (fault 9's shape)" : ""));
    // Another call of the caller's on the line within a minute, logged, the
    // two alike: where one of them is not among this download's records
    // (erased before it, or ended after it was asked for), a logged line
    // answers for the other's record. Which of two alike calls the log's
    // line is taken for here is a guess.
    const auto inDownload = [&](const LedgerCall& c) {
        return c.endMs < download && When(c.endMs, false, "erased") >= download;
    };
    for (const LedgerCall& other : calls_) {
        const auto row = verdict_.rows.find(other.id);
        if (other.id == call.id || row == verdict_.rows.end() || other.number != call.number ||
            other.line != call.line || other.outgoing != call.outgoing ||
            std::llabs(other.StartMinute() - call.StartMinute()) > 1)
            continue;
        // Both answered or neither (a call answered for no second reads as
        // unanswered in the unit's memory), and both lasted within two
        // seconds alike.
        const auto noSecond = [](const LedgerCall& c) { return c.answered && c.keptSeconds == 0; };
        const bool alike = (other.answered == call.answered || noSecond(call) || noSecond(other)) &&
                           std::abs(other.keptSeconds - call.keptSeconds) <= 2;
        if (alike && !(inDownload(call) && inDownload(other)))
            shapes.push_back("the log's line " + std::to_string(row->second) + " (taken for " + other.id +
                             ") is the same caller, line and minute, and " +
                             (inDownload(other) ? "this call" : other.id) +
                             " was not among this download's records (fault 5's shape)");
    }
    return shapes;
}

std::string FindingHints::Hint(const Finding& finding) const {
    const LedgerCall* call = Call(finding.call);
    if (call == nullptr) return "";
    std::string text;
    for (const std::string& shape : Shapes(*call, finding.kind == Finding::Missing))
        text += "\n            - " + shape;
    return text;
}

// On the LAN client: the server ended during the call and started again
// before its end.
std::string FindingHints::ClientHint(const Finding& finding) const {
    const LedgerCall* call = Call(finding.call);
    if (call == nullptr) return "";
    for (const long long end : timeline_.ends) {
        if (end <= call->startMs || end >= call->endMs) continue;
        for (const long long start : timeline_.starts)
            if (start > end && start < call->endMs)
                return "\n            - the LAN server was ended " + Seconds(end - call->startMs) +
                       " into the call and started again " + Seconds(call->endMs - start) +
                       " before its end (fault 10's shape)";
    }
    return "";
}

}  // namespace officeday
