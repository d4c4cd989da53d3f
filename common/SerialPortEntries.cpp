/*
 * Builds the text of a serial port list entry from a port number and its probed state, and reads
 * the port number back out of a stored entry.
 */
#include "common/SerialPortEntries.h"

#include "common/Utf8Text.h"
#include "platform/PortMap.h"

#include <cctype>

namespace SerialPortEntries {

std::optional<std::string> PortEntry(int port, platform::PortState state) {
    // The device's name is the file system's UTF-8; the entry is the system's text.
    const std::string shown = std::to_string(port) + " - " + utf8text::Utf8ToAnsi(platform::SerialDevicePath(port));
    switch (state) {
    case platform::PortState::Free: return shown;
    case platform::PortState::Busy: return shown + " - Busy";
    case platform::PortState::NoPermission: return shown + " - No Permission";
    // An absent port breaks out to return no entry, as does any state value outside these four
    // cases.
    case platform::PortState::Absent: break;
    }
    return std::nullopt;
}

int PortOfEntry(const std::string& entry) {
    std::size_t at = entry.find_first_not_of(' ');
    int port = 0;
    for (; at < entry.size() && std::isdigit(static_cast<unsigned char>(entry[at])); ++at) {
        port = port * 10 + (entry[at] - '0');
        // Leading blanks are skipped; an empty or all-blank entry gives 0, and so does a number
        // above 9999, such as "12345 - Busy".
        if (port > 9999) return 0;
    }
    return port;
}

}  // namespace SerialPortEntries
