#pragma once
// The unit's ledger: one line for every call it saw, written as the call
// ends, so whoever checks the PC's call log knows what the unit knows.
//
//   id, line, in|out, answered 0|1, kept seconds, seconds from the start,
//   number, start date mm/dd/yyyy, start time hh:mm (24 h), start, answer
//   and end in milliseconds of the system's clock
//
// tab-separated, LF-ended.
#include "tools/office-unit/UnitCall.h"

#include <cstdio>
#include <string>

namespace officeunit {

class Ledger {
public:
    bool Open(const std::string& path);
    ~Ledger();
    void Write(const UnitCall& call);

private:
    std::FILE* file_ = nullptr;
};

}  // namespace officeunit
