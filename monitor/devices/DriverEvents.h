#pragma once
// The events a unit driver raises. Each hands the listener copies of what
// the unit reported: nothing a listener makes of a call (its time of call,
// its name) flows back into the driver's line state, so a listener that
// needs its own decision at the call's end keeps it itself. Handlers run to
// their end before the driver reads the next record; the duration of a
// CallEnd comes from when the unit's records arrived
// (LineStateMachine::ArrivalScope), however long the handlers took.
#include "monitor/devices/LineCallState.h"

#include <cstdint>
#include <string>

namespace devices {

// A call's caller ID as the unit reported it on a line.
struct CallStart {
    int line = 0;
    std::string number;
    std::string name;
    // The unit's time of call ("Hh:Nnam/pm", a Whozz Calling unit's own
    // text, or empty when it gave none).
    std::string time;
    std::string inOut;  // "In" or "Out"
    // The version of the line's call time (LineCallState::CallTimeVersion):
    // a later start or end of the same version brings no time the unit
    // reported since. 0: a time no unit's line holds (a call made up by
    // hand).
    std::uint64_t timeVersion = 0;
};

// A call's end on a line, with what the unit's records made of it.
struct CallEnd {
    int line = 0;
    std::string number;
    std::string name;
    std::string time;
    std::string callType;  // "In" or "Out"
    std::int32_t duration = 0;  // whole seconds
    bool answered = false;
    std::string rings;  // "@@@": the ring count right-aligned in three
    std::string ivr;    // the digits the caller keyed, when captured
    std::uint64_t timeVersion = 0;
    // Its end came while the unit was away (unplugged): it lasted, as far
    // as the PC knows, until the unit went, and the unit holds the rest.
    bool endedAway = false;
};

class DriverEvents {
public:
    virtual ~DriverEvents() = default;

    virtual void CallComplete(const CallEnd& /*call*/) {}
    virtual void CallReceived(const CallStart& /*call*/) {}
    virtual void RingDetected(int /*line*/, int /*rings*/) {}
    virtual void StateChange(int /*line*/, CallStateCode /*state*/) {}
    // A stored-call download ended: its records, each ended by CR LF.
    virtual void CallLogs(const std::string& /*logArray*/) {}
};

// A listener that hears nothing, for a driver nobody listens to yet.
DriverEvents& NoDriverEvents();

}  // namespace devices
