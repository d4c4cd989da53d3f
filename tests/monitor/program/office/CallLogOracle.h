#pragma once
// The office day's verdict on a call log: every call the unit saw is in it
// exactly once, with its start date, its start minute (one off allowed),
// its line, number and direction, answered or not, and its length within
// rounding. What fails is said call by call: missing, duplicate, a wrong
// field, a line no call of the unit's explains.
#include "tests/monitor/program/office/UnitLedger.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace officeday {

// One line of the call log, read by its columns.
struct LoggedCall {
    int row = 0;             // from 1
    std::string text;        // as it stands, without CR LF
    std::string date;
    long long minute = -1;   // as LedgerCall::StartMinute counts
    std::string digits;      // the number's digits
    int line = 0;
    bool outgoing = false;
    int seconds = -1;
    bool answered = false;
};

std::vector<LoggedCall> ReadCallLog(const std::string& text);

struct Finding {
    enum Kind { Missing, Duplicate, Wrong, Extra } kind = Missing;
    std::string call;        // the unit's call (none for an extra line)
    int row = 0;             // the log's line (none for a missing call)
    std::string text;        // what is wrong, in one line
};

struct Verdict {
    int calls = 0;           // the calls the log must hold
    int right = 0;
    std::vector<Finding> findings;
    std::map<std::string, int> rows;  // the log line each call found
    bool Holds() const { return findings.empty(); }
};

// mayLack: calls the log may lack (it holds them once at most, any way);
// anyLength: calls whose length is not checked.
Verdict CheckCallLog(const std::vector<LedgerCall>& calls, const std::string& logText,
                     const std::set<std::string>& mayLack = {}, const std::set<std::string>& anyLength = {});

}  // namespace officeday
