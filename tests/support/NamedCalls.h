#pragma once
// A race won every time. Another user of a shared folder can change what a
// name holds between any two system calls a program makes on that name;
// a test that only swaps the name in a loop beside the program hits the
// gap between two of them now and then. Here the program's work runs in
// a traced child, and before each system call of it that names the file
// (a path argument equal to the name), the test is told and may act on
// the name (as the other user, qvtest::StartAsUser) before the call goes on.
#include <functional>
#include <string>
#include <sys/types.h>

namespace qvtest {

struct NamedCall {
    std::string call;  // "openat", "newfstatat", "fchmodat", "rename"...
    int argument = 0;  // which of its arguments named the file
    int count = 0;     // 1 for the child's first call naming it, and so on
};

// Runs work in a child process as uid (a member of kOfficeGroup only),
// stopping it before each system call that names path; at(call) runs in
// this process meanwhile. The child's exit code as StartAsUser gives it.
// While it runs, no other child of the test may end unawaited (it would be
// reaped here); children that at() starts and waits for are fine.
int RunTracedAsUser(uid_t uid, const std::string& path, const std::function<void(const NamedCall&)>& at,
                    const std::function<bool()>& work);

}  // namespace qvtest
