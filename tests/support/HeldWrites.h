#pragma once
// Stops a program at the write a test needs, never racing it: every write
// of one size (a call-log line is 105 bytes with its CR LF) that the
// program, any of its threads or anything it runs makes is held before it
// happens until the test lets it go. The test then knows exactly what the
// program wrote when it kills it.
//
//     qvtest::HeldWrites held(105);
//     QProcess monitor;
//     monitor.setChildProcessModifier(held.InChild());
//     ... start the monitor ...
//     std::string why;
//     ASSERT_TRUE(held.Attach(why)) << why;
//     ASSERT_TRUE(held.HoldAtWrite(callLog, 4, 30000));  // three lines written
//     ::kill(pid, SIGKILL);                                // the fourth never is
//
// Built on seccomp's user notification, set up in the child between fork
// and exec. The object must outlive the program: without it the program's
// writes of that size fail.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <linux/filter.h>
#include <map>
#include <optional>
#include <string>

namespace qvtest {

class HeldWrites {
public:
    explicit HeldWrites(std::size_t size);
    ~HeldWrites();
    HeldWrites(const HeldWrites&) = delete;
    HeldWrites& operator=(const HeldWrites&) = delete;

    // What the child runs before it becomes the program (QProcess's child
    // modifier; only system calls in it). Also dies with the test process.
    std::function<void()> InChild() const;
    // Once the program started: takes the hold the child set up. False,
    // with why, when the child could not (no seccomp here).
    bool Attach(std::string& whyNot);

    // Lets every held write go until the n-th write (from 1) into the file
    // at path, and returns with that one held: the program has written the
    // n - 1 before it and waits. False when it did not come within ms.
    bool HoldAtWrite(const std::string& path, int n, int ms);

private:
    struct Held {
        std::uint64_t id = 0;
        std::string path;  // of the file the write goes to
    };
    std::optional<Held> Next(std::chrono::steady_clock::time_point until);
    void Let(std::uint64_t id);

    std::size_t size_;
    sock_filter filter_[8] = {};
    sock_fprog program_ = {};
    int socket_[2] = {-1, -1};  // the child sends its listener back on [1]
    int listener_ = -1;
    std::map<std::string, int> writes_;  // by file, since Attach
};

}  // namespace qvtest
