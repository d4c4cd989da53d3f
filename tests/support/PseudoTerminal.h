#pragma once
// A pseudo-terminal that stands in for a serial port in the port lists'
// tests; its master end lives as long as the object.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>

namespace qvtest {

class Pty {
public:
    Pty() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
            throw std::runtime_error("no pseudo-terminal");
        path_ = ::ptsname(master_);
    }
    ~Pty() {
        if (held_ >= 0) ::close(held_);
        ::close(master_);
    }
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;
    const std::string& path() const { return path_; }
    // Another program opens the port and takes it for itself.
    void HoldExclusively() {
        held_ = ::open(path_.c_str(), O_RDWR | O_NOCTTY);
        ASSERT_GE(held_, 0);
        ASSERT_EQ(::ioctl(held_, TIOCEXCL), 0);
    }

private:
    int master_ = -1;
    int held_ = -1;
    std::string path_;
};

}  // namespace qvtest
