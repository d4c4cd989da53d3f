#pragma once
// What a driver keeps for each phone line between the unit's records.
#include <cstdint>
#include <string>
#include <utility>

namespace devices {

// A line's state, numbered as the units' records and the LAN's LINSTATE
// messages number it. The ringing stopped (2) changes nothing: no
// StateChange ever carries it.
enum CallStateCode : int {
    kStateIdle = 0,
    kStateRinging = 1,
    kStateRingStopped = 2,
    kStateAnswered = 3,
    kStateOutbound = 4,
};

struct LineCallState {
    // Whole seconds since local midnight when the current call started
    // (ring, answer, outbound start); 0 while the line is idle.
    std::int32_t StartTime = 0;
    std::string Status = "Idle";  // "Idle", "In" or "Out"
    int Rings = 0;
    std::string Number;    // a line going idle with a number completes a call
    std::string Name;      // kept when the line goes idle, until overwritten
    int Answered = 0;      // -1 once answered
    // The same start on the clock's monotonic tick (milliseconds), which no
    // midnight or daylight-saving change moves: durations are measured on
    // it. 0 while idle.
    std::int64_t StartStamp = 0;
    // The tick the unit went away at, while the call under way then waits
    // for its end record from the unit back on its port; 0 otherwise.
    std::int64_t CarriedSince = 0;

    // The time of call the unit reported ("Hh:Nnam/pm", or a Whozz Calling
    // unit's own time); empty while none is known.
    const std::string& CallTime() const { return callTime_; }
    void SetCallTime(std::string time) {
        callTime_ = std::move(time);
        timeVersion_ = NextTimeVersion();
    }
    // Changes with every setting of the call time, and is never the same
    // on two lines or two drivers: a listener that made its own time of
    // call from the unit's knows by it whether the unit has set another
    // since.
    std::uint64_t CallTimeVersion() const { return timeVersion_; }

private:
    static std::uint64_t NextTimeVersion() {
        static std::uint64_t last = 0;
        return ++last;
    }

    std::string callTime_;
    std::uint64_t timeVersion_ = NextTimeVersion();
};

}  // namespace devices
