#include "platform/DevicePortProbe.h"

#include "platform/PortMap.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace platform {

PortState DevicePortProbe::Probe(int port) {
    const std::string device = platform::SerialDevicePath(port);
    if (device.empty()) return PortState::Absent;
    // Not as controlling terminal, and without waiting for a modem's
    // carrier; no line setting is touched, so a program that holds the
    // port is not disturbed.
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == EBUSY) return PortState::Busy;
        if (errno == EACCES || errno == EPERM) return PortState::NoPermission;
        return PortState::Absent;
    }
    int exclusive = 0;
    const bool isTerminal = ::ioctl(fd, TIOCGEXCL, &exclusive) == 0;
    ::close(fd);
    if (!isTerminal) return PortState::Absent;
    // A privileged user gets through another program's exclusive hold
    // without EBUSY; the port is that program's all the same.
    return exclusive != 0 ? PortState::Busy : PortState::Free;
}

}  // namespace platform
