#pragma once
// A completed incoming call as the call log keeps it, named as given.
#include "monitor/core/calls/CallLogLine.h"

#include <string>

namespace callstest {

inline calls::CallLogLine SampleCall(const std::string& name) {
    calls::CallLogLine line;
    line.date = "03/14/2026";
    line.time = "09:05pm";
    line.number = "(555) 123-4567";
    line.name = name;
    line.line = 2;
    line.direction = "In";
    line.duration = "01:05";
    line.answered = true;
    line.rings = "3";
    return line;
}

}  // namespace callstest
