#pragma once
// A lock held by the kernel for the life of the process: a second copy of a
// program finds it taken. The file is opened close-on-exec, so programs we
// start do not inherit the lock.
#include <string>

namespace platform {

class SingleInstance {
public:
    // name: a plain file name ("/" becomes "_"), placed in the runtime
    // folder, which is created when missing. When no lock file can be made
    // at all the program runs unguarded rather than never.
    explicit SingleInstance(const std::string& name);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this process holds the lock (no other copy runs).
    bool Acquired() const { return acquired_; }

private:
    int fd_ = -1;
    bool acquired_ = false;
};

}  // namespace platform
