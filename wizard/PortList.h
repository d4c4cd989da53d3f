#pragma once
// The entries of the wizard's serial port list.
#include "platform/PortProbe.h"

#include <string>
#include <vector>

namespace wizard {

// "<none>", then for ports 1 to 9 that exist: "n - <device>", followed by
// " - Busy" or " - No Permission" where so. The first character of an entry
// is what the monitor reads back as its port.
std::vector<std::string> GetPorts(platform::PortProbe& probe);

}  // namespace wizard
