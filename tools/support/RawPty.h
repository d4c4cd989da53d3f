#pragma once
// The master side of a pseudo-terminal that carries raw bytes both ways, as
// a serial line does; the simulators' programs open their port this way.
#include <cerrno>
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <string>

namespace simtools {

// The master's descriptor, or -1; slave gets the slave's name, and link
// (when not empty) becomes a symbolic link to it, replacing what was there.
inline int OpenRawPty(const std::string& link, std::string& slave) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0) return -1;
    const char* name = nullptr;
    if (::grantpt(master) != 0 || ::unlockpt(master) != 0 || (name = ::ptsname(master)) == nullptr) {
        ::close(master);
        return -1;
    }
    slave = name;
    termios tio{};
    if (::tcgetattr(master, &tio) == 0) {
        ::cfmakeraw(&tio);
        ::tcsetattr(master, TCSANOW, &tio);
    }
    if (!link.empty()) {
        ::unlink(link.c_str());
        if (::symlink(slave.c_str(), link.c_str()) != 0) {
            ::close(master);
            return -1;
        }
    }
    return master;
}

// Writes all of bytes to the master, as far as it takes them (a full
// queue, a closed other end or an error end the write).
inline void WriteAll(int master, const std::string& bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(master, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

}  // namespace simtools
