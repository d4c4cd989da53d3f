#include "tools/office-unit/SerialCable.h"

#include "tools/support/RawPty.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace officeunit {

bool SerialCable::Plug() {
    if (master_ >= 0) return true;
    std::string device;
    master_ = simtools::OpenRawPty(portName_, device);
    listening_ = false;
    if (master_ < 0) return false;
    // A PC that stops reading (hung, or held) must not stop the unit.
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    // The master tells a hang-up only once the other end was opened and
    // closed: until then no PC listens either.
    const int other = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (other >= 0) ::close(other);
    return true;
}

void SerialCable::Unplug() {
    if (master_ < 0) return;
    ::unlink(portName_.c_str());
    ::close(master_);
    master_ = -1;
    listening_ = false;
}

// The master reports a hang-up while no one has the other end open.
bool SerialCable::PcListening() {
    if (master_ < 0) return false;
    pollfd p{master_, 0, 0};
    const bool now = ::poll(&p, 1, 0) >= 0 && (p.revents & POLLHUP) == 0;
    if (listening_ && !now) ::tcflush(master_, TCIOFLUSH);
    listening_ = now;
    return now;
}

std::string SerialCable::Read() {
    if (master_ < 0) return "";
    char buffer[512];
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : "";
}

void SerialCable::Write(const std::string& bytes) {
    if (PcListening()) simtools::WriteAll(master_, bytes);
}

}  // namespace officeunit
