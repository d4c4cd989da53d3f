/*
 * Holds a program's writes of one byte count with a seccomp filter that uses user notification.
 * The constructor builds the filter program. InChild returns code that installs it in the forked
 * child and sends the listener descriptor back over a datagram socket pair, and Attach receives
 * that descriptor in the test. Next waits for a held write and names its file from /proc, Let
 * resumes it unchanged, and HoldAtWrite combines the two, counting writes per file; Attach must
 * succeed before either is used.
 */
#include "tests/support/HeldWrites.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <linux/audit.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#include <cstddef>

namespace qvtest {
namespace {

#if defined(__x86_64__)
constexpr std::uint32_t kArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr std::uint32_t kArch = AUDIT_ARCH_AARCH64;
#else
constexpr std::uint32_t kArch = 0;  // no hold: Attach says so
#endif

// The size argument's low word (both architectures are little-endian).
constexpr std::uint32_t kSizeArgument = offsetof(seccomp_data, args) + 2 * sizeof(std::uint64_t);

sock_filter Statement(std::uint16_t code, std::uint32_t k) { return {code, 0, 0, k}; }
sock_filter Jump(std::uint16_t code, std::uint32_t k, std::uint8_t ifTrue, std::uint8_t ifFalse) {
    return {code, ifTrue, ifFalse, k};
}

// What the child says back: its listener, or why there is none.
void SendListener(int socket, int listener, int error) {
    // The datagram always carries the error number, so the parent's recvmsg gets a message even
    // when no descriptor is passed.
    char data[sizeof(int)];
    std::memcpy(data, &error, sizeof error);
    iovec iov{data, sizeof data};
    msghdr message{};
    message.msg_iov = &iov;
    message.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    // SCM_RIGHTS gives the parent its own copy of the listener, which is why the child may close
    // its copy afterwards.
    if (listener >= 0) {
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        cmsghdr* header = CMSG_FIRSTHDR(&message);
        header->cmsg_level = SOL_SOCKET;
        header->cmsg_type = SCM_RIGHTS;
        header->cmsg_len = CMSG_LEN(sizeof(int));
        std::memcpy(CMSG_DATA(header), &listener, sizeof listener);
    }
    // sendmsg is not write, so the filter just installed never holds this reply.
    while (::sendmsg(socket, &message, MSG_NOSIGNAL) < 0 && errno == EINTR) {}
}

// The path that a descriptor of the writer names; empty when the writer or the descriptor is gone.
std::string FileOf(pid_t pid, std::uint64_t fd) {
    std::error_code error;
    const auto target =
        std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd), error);
    return error ? std::string() : target.string();
}

}  // namespace

HeldWrites::HeldWrites(std::size_t size) : size_(size) {
    // A write of exactly size bytes goes to the test; everything else runs.
    filter_[0] = Statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch));
    // Another architecture jumps 5 past here to instruction 7 and is allowed, and the two checks
    // below also skip to 7 on a mismatch. With size 105, only a write whose count's low word is
    // 105 reaches the notify return.
    filter_[1] = Jump(BPF_JMP | BPF_JEQ | BPF_K, kArch, 0, 5);
    filter_[2] = Statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr));
    filter_[3] = Jump(BPF_JMP | BPF_JEQ | BPF_K, SYS_write, 0, 3);
    filter_[4] = Statement(BPF_LD | BPF_W | BPF_ABS, kSizeArgument);
    filter_[5] = Jump(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(size_), 0, 1);
    filter_[6] = Statement(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF);
    filter_[7] = Statement(BPF_RET | BPF_K, SECCOMP_RET_ALLOW);
    program_ = {static_cast<unsigned short>(std::size(filter_)), filter_};
    ::socketpair(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0, socket_);
}

HeldWrites::~HeldWrites() {
    for (int fd : {socket_[0], socket_[1], listener_})
        if (fd >= 0) ::close(fd);
}

std::function<void()> HeldWrites::InChild() const {
    const sock_fprog* program = &program_;
    const int socket = socket_[1];
    return [program, socket] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        int listener = -1, error = 0;
        if (kArch == 0)
            error = ENOSYS;
        else if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
            error = errno;
        else if ((listener = static_cast<int>(::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER,
                                                        SECCOMP_FILTER_FLAG_NEW_LISTENER, program))) < 0)
            error = errno;
        SendListener(socket, listener, error);
        if (listener >= 0) ::close(listener);
    };
}

bool HeldWrites::Attach(std::string& whyNot) {
    pollfd p{socket_[0], POLLIN, 0};
    if (::poll(&p, 1, 10000) != 1) {
        whyNot = "the program's child never said whether its writes can be held";
        return false;
    }
    char data[sizeof(int)] = {};
    iovec iov{data, sizeof data};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    msghdr message{};
    message.msg_iov = &iov;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    if (::recvmsg(socket_[0], &message, MSG_CMSG_CLOEXEC) < 0) {
        whyNot = std::string("no word from the program's child: ") + std::strerror(errno);
        return false;
    }
    // Only a rights message carries a listener; without one listener_ stays -1 and the error word
    // says why.
    for (cmsghdr* header = CMSG_FIRSTHDR(&message); header != nullptr; header = CMSG_NXTHDR(&message, header))
        if (header->cmsg_level == SOL_SOCKET && header->cmsg_type == SCM_RIGHTS)
            std::memcpy(&listener_, CMSG_DATA(header), sizeof listener_);
    if (listener_ >= 0) return true;
    int error = 0;
    std::memcpy(&error, data, sizeof error);
    whyNot = std::string("the program's writes cannot be held here (seccomp): ") + std::strerror(error);
    return false;
}

std::optional<HeldWrites::Held> HeldWrites::Next(std::chrono::steady_clock::time_point until) {
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
        // The deadline is checked before each wait, so retries never extend it.
        if (left <= 0 || listener_ < 0) return std::nullopt;
        pollfd p{listener_, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0 || (p.revents & POLLIN) == 0) return std::nullopt;
        seccomp_notif notification{};
        if (::ioctl(listener_, SECCOMP_IOCTL_NOTIF_RECV, &notification) != 0) {
            // The writer died meanwhile: its write is gone with it.
            if (errno == ENOENT || errno == EINTR) continue;
            return std::nullopt;
        }
        // The writer's first argument is its descriptor; the write stays held until Let answers
        // this id.
        return Held{notification.id, FileOf(static_cast<pid_t>(notification.pid), notification.data.args[0])};
    }
}

void HeldWrites::Let(std::uint64_t id) {
    seccomp_notif_resp response{};
    response.id = id;
    // CONTINUE has the kernel run the write as the program asked for it.
    response.flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
    ::ioctl(listener_, SECCOMP_IOCTL_NOTIF_SEND, &response);
}

bool HeldWrites::HoldAtWrite(const std::string& path, int n, int ms) {
    std::error_code error;
    // Canonical so that it can equal the target /proc gives for the writer's descriptor; a path
    // that does not exist yet keeps its unresolved tail.
    const std::string file = std::filesystem::weakly_canonical(path, error).string();
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (auto held = Next(until)) {
        // Counts persist across calls: with n 4, writes one to three of this file are let go and
        // the fourth returns still held. Writes to other files pass uncounted, and on timeout none
        // stays held.
        if (held->path == file && ++writes_[file] == n) return true;
        Let(held->id);
    }
    return false;
}

}  // namespace qvtest
