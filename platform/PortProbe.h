#pragma once
// Finds out whether serial port n can be used, without taking it: the
// wizard's and the settings dialog's port lists are made from it.
namespace platform {

enum class PortState {
    Free,          // exists and opens
    Busy,          // another program holds it exclusively
    NoPermission,  // exists, but this user may not open it
    Absent,        // no such port
};

class PortProbe {
public:
    virtual ~PortProbe() = default;
    virtual PortState Probe(int port) = 0;
};

}  // namespace platform
