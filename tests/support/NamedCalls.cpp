/*
 * Runs work in a forked child under a given user and the office group, traced with ptrace, and
 * reports each system-call entry, in any thread, that names a given path. The child stops itself
 * before working so the tracer can set its options first. The tracer then resumes each stop,
 * looking only at syscall-entry stops and passing real signals on. The result is the child's exit
 * status, or 99 when tracing itself fails.
 */
#include "tests/support/NamedCalls.h"

#include "tests/support/PlantedFiles.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <set>
#include <vector>

namespace qvtest {
namespace {

struct PathCall {
    long number;
    const char* name;
    std::vector<int> paths;  // the arguments that are path names
};

// The calls of x86-64 Linux that take a path, with where it stands.
const std::vector<PathCall>& PathCalls() {
    // Argument indexes count from 0 and skip directory descriptors, so openat's path is argument
    // 1.
    static const std::vector<PathCall> calls = {
        {SYS_open, "open", {0}},           {SYS_openat, "openat", {1}},
        {SYS_creat, "creat", {0}},         {SYS_stat, "stat", {0}},
        {SYS_lstat, "lstat", {0}},         {SYS_newfstatat, "newfstatat", {1}},
        {SYS_statx, "statx", {1}},         {SYS_chmod, "chmod", {0}},
        {SYS_fchmodat, "fchmodat", {1}},   {452, "fchmodat2", {1}},
        {SYS_chown, "chown", {0}},         {SYS_lchown, "lchown", {0}},
        {SYS_fchownat, "fchownat", {1}},   {SYS_rename, "rename", {0, 1}},
        {SYS_renameat, "renameat", {1, 3}}, {SYS_renameat2, "renameat2", {1, 3}},
        {SYS_unlink, "unlink", {0}},       {SYS_unlinkat, "unlinkat", {1}},
        {SYS_link, "link", {0, 1}},        {SYS_linkat, "linkat", {1, 3}},
        {SYS_access, "access", {0}},       {SYS_faccessat, "faccessat", {1}},
        {SYS_faccessat2, "faccessat2", {1}}, {SYS_readlink, "readlink", {0}},
        {SYS_readlinkat, "readlinkat", {1}}, {SYS_truncate, "truncate", {0}},
        {SYS_mkdir, "mkdir", {0}},         {SYS_mkdirat, "mkdirat", {1}},
        {SYS_rmdir, "rmdir", {0}},         {SYS_utimensat, "utimensat", {1}},
        {SYS_symlink, "symlink", {1}},     {SYS_symlinkat, "symlinkat", {2}},
    };
    return calls;
}

// The NUL-ended string at address in the traced process.
std::string StringAt(pid_t tid, std::uint64_t address) {
    std::string text;
    if (address == 0) return text;
    // Reads the tracee's memory through /proc; the result is empty when the address is null or the
    // file cannot be opened, and is cut at 4096 bytes.
    const int mem = ::open(("/proc/" + std::to_string(tid) + "/mem").c_str(), O_RDONLY | O_CLOEXEC);
    if (mem < 0) return text;
    char c = 0;
    // A byte at a time: a path ends anywhere, maybe just before a page
    // that is not mapped.
    while (text.size() < 4096 && ::pread(mem, &c, 1, static_cast<off_t>(address + text.size())) == 1 && c != '\0')
        text.push_back(c);
    ::close(mem);
    return text;
}

// The name as given, a doubled slash taken as one, as the kernel takes it.
std::string Plain(std::string path) {
    // The search resumes at the same place, so runs collapse: "a///b" becomes "a//b", then "a/b".
    for (auto at = path.find("//"); at != std::string::npos; at = path.find("//", at)) path.erase(at, 1);
    return path;
}

}  // namespace

int RunTracedAsUser(uid_t uid, const std::string& path, const std::function<void(const NamedCall&)>& at,
                    const std::function<bool()>& work) {
    const pid_t child = ::fork();
    if (child == 0) {
        const gid_t groups[] = {kOfficeGroup};
        // Groups and group come first, because after setuid drops privilege they could no longer
        // be changed. Exit codes 90 and 91 mark a failed setup.
        if (::setgroups(1, groups) != 0 || ::setgid(kOfficeGroup) != 0 || ::setuid(uid) != 0) ::_exit(90);
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(91);
        ::raise(SIGSTOP);
        try {
            ::_exit(work() ? 0 : 1);
        } catch (...) {
            ::_exit(2);
        }
    }
    if (child < 0) return 99;
    int status = 0;
    // __WALL also reports the traced clone threads.
    if (::waitpid(child, &status, __WALL) != child || !WIFSTOPPED(status)) return 99;
    ::ptrace(PTRACE_SETOPTIONS, child, nullptr,
             PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL | PTRACE_O_TRACECLONE);
    ::ptrace(PTRACE_SYSCALL, child, nullptr, nullptr);
    std::set<pid_t> started;  // threads of the child past their first stop
    started.insert(child);
    // Names are compared as given, not resolved: a relative name, or one through a symlink, does
    // not match.
    const std::string named = Plain(path);
    int count = 0;
    for (;;) {
        const pid_t tid = ::waitpid(-1, &status, __WALL);
        if (tid < 0) return 99;
        if (WIFEXITED(status) || WIFSIGNALED(status)) {
            // Only the first child's end ends the trace; a thread's end just drops that thread.
            if (tid == child) return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
            started.erase(tid);
            continue;
        }
        if (!WIFSTOPPED(status)) continue;
        const int signal = WSTOPSIG(status);
        int deliver = 0;
        // TRACESYSGOOD marks syscall stops with bit 0x80, which tells them apart from real
        // SIGTRAPs.
        if (signal == (SIGTRAP | 0x80)) {
            __ptrace_syscall_info info {};
            // Only entry stops are looked at; each match gets the next number of count, starting
            // from 1.
            if (::ptrace(PTRACE_GET_SYSCALL_INFO, tid, sizeof info, &info) > 0 && info.op == PTRACE_SYSCALL_INFO_ENTRY) {
                for (const PathCall& call : PathCalls()) {
                    if (static_cast<long>(info.entry.nr) != call.number) continue;
                    for (const int argument : call.paths)
                        if (Plain(StringAt(tid, info.entry.args[argument])) == named) at({call.name, argument, ++count});
                }
            }
        } else if (signal == SIGTRAP && (status >> 16) != 0) {
            // A new thread: it is traced from its start.
        } else if (signal == SIGSTOP && started.insert(tid).second) {
            // A new thread's first stop.
        } else {
            // Any other signal is passed on when the thread resumes.
            deliver = signal;
        }
        ::ptrace(PTRACE_SYSCALL, tid, nullptr, reinterpret_cast<void*>(static_cast<std::intptr_t>(deliver)));
    }
}

}  // namespace qvtest
