#pragma once
// One call a unit sees on a line, from its start to its end, with the
// moments that make its record: when it rang or went off hook, when it was
// answered, when it ended (milliseconds of the system's clock).
#include <string>

namespace officeunit {

struct UnitCall {
    std::string id;        // the name the day gave it
    int line = 1;
    std::string number;
    std::string name;      // the caller's name (none for a call out)
    bool outgoing = false;
    int rings = 0;
    long long startMs = 0;
    long long answerMs = 0;  // 0: not answered (a call out counts from its start)
    long long endMs = 0;

    // Someone took the line: answered, or a call out.
    bool OffHook() const { return outgoing || answerMs != 0; }
    // What the call log says "Yes" to: an incoming call answered.
    bool Answered() const { return !outgoing && answerMs != 0; }
    // The seconds the unit keeps: an answered call from its answer, a call
    // out from its start, a call nobody answered none.
    int KeptSeconds() const;
    // The seconds from the first ring (or the off-hook) to the end.
    int WholeSeconds() const;
};

}  // namespace officeunit
