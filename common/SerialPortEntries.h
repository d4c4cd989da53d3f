#pragma once
// The entries of a serial port list, as the wizard and the settings dialog
// show them: the port number and the device it stands for ("1 - /dev/ttyS0",
// "3 - /dev/ttyUSB0"), followed by " - Busy" for a port another program
// holds and " - No Permission" for one this user may not open. Only the
// leading number is ever stored.
#include "platform/PortProbe.h"

#include <optional>
#include <string>

namespace SerialPortEntries {

// The entry of port n in that state; none for a port that does not exist.
std::optional<std::string> PortEntry(int port, platform::PortState state);
// The port an entry names: its leading number ("3 - Busy" gives 3); 0 when
// it starts with no digit.
int PortOfEntry(const std::string& entry);

}  // namespace SerialPortEntries
