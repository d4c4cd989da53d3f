/*
 * Wraps one pseudo-terminal pair. The constructor opens the master, opens the slave once in raw
 * mode and exports the slave's path in QUORVANE_COM<port>. Read and Write then work only on the
 * master end, which faces what the program writes to its serial port. The destructor removes the
 * variable and closes both ends.
 */
#include "PtyPeer.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace qvtest {

PtyPeer::PtyPeer(int port) {
    // O_NOCTTY keeps the new terminal from becoming the test process's controlling terminal.
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    // The slave cannot be opened until grantpt and unlockpt succeed, so any failure here throws
    // before a path exists.
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) throw std::runtime_error("no pty");
    slave_ = ::ptsname(master_);
    // Raw mode on the slave turns off echo, line editing and CR/LF translation, so bytes pass
    // through both ends unchanged.
    slaveKeep_ = ::open(slave_.c_str(), O_RDWR | O_NOCTTY);
    termios raw{};
    ::tcgetattr(slaveKeep_, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(slaveKeep_, TCSANOW, &raw);
    variable_ = "QUORVANE_COM" + std::to_string(port);
    ::setenv(variable_.c_str(), slave_.c_str(), 1);
}

PtyPeer::~PtyPeer() {
    ::unsetenv(variable_.c_str());
    if (slaveKeep_ >= 0) ::close(slaveKeep_);
    if (master_ >= 0) ::close(master_);
}

std::string PtyPeer::Read(std::chrono::milliseconds timeout, const std::string& until) {
    std::string got;
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // The time left is worked out again on each pass, so several reads together never wait
        // past the one timeout.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{master_, POLLIN, 0};
        // A poll that times out or fails ends the read, and what was gathered so far is returned.
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
        char buffer[512];
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0) break;
        got.append(buffer, static_cast<std::size_t>(n));
        // With an empty `until`, only the timeout or a failed read ends the wait.
        if (!until.empty() && got.find(until) != std::string::npos) break;
    }
    return got;
}

void PtyPeer::Write(const std::string& bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        // A write may take only part of the bytes, so it loops from where it stopped; an error
        // drops the rest.
        const ssize_t n = ::write(master_, bytes.data() + at, bytes.size() - at);
        if (n <= 0) break;
        at += static_cast<std::size_t>(n);
    }
}

}  // namespace qvtest
