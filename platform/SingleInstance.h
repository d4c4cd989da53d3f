#pragma once
// A lock held by the kernel for the life of the process: a second copy of a
// program finds it taken. The file is opened close-on-exec, so programs we
// start do not inherit the lock.
//
// A copy that holds the lock may also hear later starts: a local socket
// beside the lock, in the same folder only this user can reach, on which a
// later copy knocks before it ends. So a user who starts a program again
// (a menu, a launcher, another program) gets the running one in front
// instead of nothing at all.
#include <functional>
#include <memory>
#include <string>

class QSocketNotifier;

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

    // Held: from now on each later start calls show, from the event loop of
    // the thread that calls this (the application object must exist). A
    // start that came before this call finds nobody listening.
    void OnLaterStart(std::function<void()> show);
    // Not held: asks the copy that holds the lock to come to the front;
    // returns at once. True when that copy listens.
    bool AskRunningCopyToShow() const;

private:
    void AcceptKnocks();

    int fd_ = -1;
    bool acquired_ = false;
    // The folder the lock was found in and the knocking socket's name.
    std::string folder_;
    std::string socketName_;
    int listener_ = -1;
    std::unique_ptr<QSocketNotifier> knocks_;
    std::function<void()> show_;
};

}  // namespace platform
