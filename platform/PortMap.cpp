/*
 * Maps serial port numbers and the broadcast address through environment overrides, each falling
 * back to a fixed default when its variable is unset or empty.
 */
#include "platform/PortMap.h"

#include <cstdlib>

namespace platform {

std::string SerialDevicePath(int port) {
    if (port < 1) return "";
    const std::string name = "QUORVANE_COM" + std::to_string(port);
    if (const char* mapped = std::getenv(name.c_str()); mapped != nullptr && *mapped != '\0')
        return mapped;
    // Port 1 maps to /dev/ttyS0, port 3 to /dev/ttyS2.
    return "/dev/ttyS" + std::to_string(port - 1);
}

std::string BroadcastAddress() {
    if (const char* set = std::getenv("QUORVANE_BROADCAST"); set != nullptr && *set != '\0')
        return set;
    return "255.255.255.255";
}

}  // namespace platform
