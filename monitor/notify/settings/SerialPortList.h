#pragma once
// The settings dialog's serial port list: ports 1 to 16 that exist, each
// as its number and device (common/SerialPortEntries.h), " - Busy" behind
// a port another program holds, " - No Permission" behind one this user
// may not open. The port this program holds open itself is listed as free.
#include "platform/PortProbe.h"

#include <string>
#include <vector>

namespace settingsdialog {

inline constexpr int kHighestPort = 16;

// heldPort: the port the running driver has open (0 for none).
std::vector<std::string> PortEntries(platform::PortProbe& probe, int heldPort);

// The entry to select: the current port's entry as a free port; -1 when
// there is none (a busy port stays unselected, as its entry says it is
// not free).
int PortEntryToSelect(const std::vector<std::string>& entries, int currentPort);

}  // namespace settingsdialog
