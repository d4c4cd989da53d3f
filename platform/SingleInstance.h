#pragma once
// A lock held by the kernel for the life of the process: a second copy of a
// program finds it taken. The file is opened close-on-exec, so programs we
// start do not inherit the lock.
#include <string>

namespace platform {

class SingleInstance {
public:
    // name: a plain file name, placed in the runtime folder.
    explicit SingleInstance(const std::string& name);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this process holds the lock (no other copy runs).
    bool Acquired() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace platform
