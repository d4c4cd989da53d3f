#pragma once
// The unit's serial cable: a pseudo-terminal whose other end is the PC's
// port, found at the port's name. Unplugging closes it and takes the name
// away; plugging in makes a new one there. What the unit says while the PC
// has the port closed goes nowhere, as on a real cable.
#include <string>

namespace officeunit {

class SerialCable {
public:
    explicit SerialCable(std::string portName) : portName_(std::move(portName)) {}
    ~SerialCable() { Unplug(); }
    SerialCable(const SerialCable&) = delete;
    SerialCable& operator=(const SerialCable&) = delete;

    bool Plug();
    void Unplug();
    bool Plugged() const { return master_ >= 0; }
    // Whether the PC holds its port open; once it closed it, what it left
    // unread is dropped, so a PC that opens it again starts afresh.
    bool PcListening();
    int Descriptor() const { return master_; }
    // What the PC sent, or "" (also when it closed its port).
    std::string Read();
    void Write(const std::string& bytes);

private:
    std::string portName_;
    int master_ = -1;
    bool listening_ = false;
};

}  // namespace officeunit
