#include "tests/monitor/program/office/FindingHints.h"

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
    if (!lost) return shapes;
    const long long erase = When(call.endMs, false, "erased");
    if (erase < 0) {
        shapes.push_back("no erase after its end: the unit still keeps it");
        return shapes;
    }
    const long long download = When(erase, true, "heard download");
    const long long listened = When(download, true, timeline_.ethernet ? "heard find" : "pc-open");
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
    // A record of the download still to come after the erase.
    const long long laterRecord = When(erase, false, "sent-kept");
    long long nextDownload = When(erase, false, "heard download");
    if (nextDownload < 0) nextDownload = laterRecord + 1;
    if (timeline_.unitPauses && laterRecord >= 0 && laterRecord < nextDownload)
        shapes.push_back("erased while the unit paused in its download (fault 9's shape)");
    // Another call of the caller's on the line within a minute, logged, and
    // erased from the unit before this download: its line answers for
    // this call's record when nothing in the record tells them apart.
    for (const LedgerCall& other : calls_) {
        const auto row = verdict_.rows.find(other.id);
        if (other.id == call.id || row == verdict_.rows.end() || other.number != call.number ||
            other.line != call.line || other.outgoing != call.outgoing ||
            std::llabs(other.StartMinute() - call.StartMinute()) > 1)
            continue;
        const long long otherErase = When(other.endMs, false, "erased");
        // Nobody answered either, or both lasted within two seconds alike.
        const bool unanswered = !call.answered && !call.outgoing;
        const bool alike = other.answered == call.answered &&
                           (unanswered || std::abs(other.keptSeconds - call.keptSeconds) <= 2);
        if (otherErase >= 0 && otherErase < download && alike)
            shapes.push_back("the log's line " + std::to_string(row->second) + " is " + other.id +
                             "'s, the same caller, line and minute, erased from the unit before this download (fault 5's shape)");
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

}  // namespace officeday
