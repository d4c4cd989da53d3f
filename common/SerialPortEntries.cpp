#include "common/SerialPortEntries.h"

#include <cctype>

namespace SerialPortEntries {

std::optional<std::string> PortEntry(int port, platform::PortState state) {
    const std::string number = std::to_string(port);
    switch (state) {
    case platform::PortState::Free: return number;
    case platform::PortState::Busy: return number + " - Busy";
    case platform::PortState::NoPermission: return number + " - No Permission";
    case platform::PortState::Absent: break;
    }
    return std::nullopt;
}

int PortOfEntry(const std::string& entry) {
    std::size_t at = entry.find_first_not_of(' ');
    int port = 0;
    for (; at < entry.size() && std::isdigit(static_cast<unsigned char>(entry[at])); ++at) {
        port = port * 10 + (entry[at] - '0');
        if (port > 9999) return 0;
    }
    return port;
}

}  // namespace SerialPortEntries
