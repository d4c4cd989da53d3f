#pragma once
// The events a unit driver raises, in the order the main window's handlers
// expect their arguments. Every text argument that belongs to the line
// refers into the driver's own LineCallState, so what a handler writes there
// (the call time rewritten, the name at completion) stays in the line's
// state. Handlers run to their end before the driver reads the next record;
// the Duration of CallComplete comes from when the unit's records arrived
// (LineStateMachine::ArrivalScope), however long the handlers took.
#include <cstdint>
#include <string>

namespace devices {

class DriverEvents {
public:
    virtual ~DriverEvents() = default;

    virtual void CallComplete(int& /*CoLine*/, std::string& /*PhoneNumber*/,
                              std::string& /*CallerName*/, std::string& /*TimeOfCall*/,
                              std::string& /*CallType*/, std::int32_t& /*Duration*/,
                              int& /*ANSWERED*/, std::string& /*Rings*/, std::string& /*IVR*/) {}
    virtual void CallReceived(int& /*CoLine*/, std::string& /*PhoneNumber*/,
                              std::string& /*CallerName*/, std::string& /*TimeOfCall*/,
                              std::string& /*InOut*/) {}
    virtual void RingDetected(int& /*CoLine*/, int& /*Ringing*/) {}
    virtual void StateChange(int& /*CoLine*/, int& /*StateCode*/) {}
    // A stored-call download ended: its records, each ended by CR LF.
    virtual void CallLogs(std::string& /*LogArray*/) {}
};

// A listener that hears nothing, for a driver nobody listens to yet.
DriverEvents& NoDriverEvents();

}  // namespace devices
