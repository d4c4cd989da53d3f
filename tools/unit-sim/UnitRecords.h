#pragma once
// The record texts a simulated unit sends for the events of a call, in the
// form of its model.
#include <ctime>
#include <string>
#include <vector>

namespace unitsim {

struct CallEvent {
    enum Kind { Ring, Caller, Answer, Hangup, Outbound, Blocked } kind = Ring;
    int line = 1;
    std::string number;
    std::string name;
};

// What each line is doing, so hang-ups and rings come out right.
struct LineState {
    int rings = 0;
    bool answered = false;
    bool outbound = false;
    bool busy = false;
    std::string number;
};

// The records (without line ends) the unit of the model sends for event;
// updates the line's state.
std::vector<std::string> RecordsFor(int model, const CallEvent& event, LineState& line,
                                    const std::tm& now);

}  // namespace unitsim
