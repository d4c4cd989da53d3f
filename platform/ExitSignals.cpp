#include "platform/ExitSignals.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {
namespace {

// The handler may only write to a descriptor; the event loop reads it.
int g_wake[2] = {-1, -1};
// Lock-free, so the handler may set it.
std::atomic<bool> g_caught{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void OnSignal(int number) {
    const int saved = errno;
    g_caught.store(true, std::memory_order_relaxed);
    const char byte = static_cast<char>(number);
    [[maybe_unused]] const ssize_t written = ::write(g_wake[0], &byte, 1);
    // The next one is not caught: a stuck ending can still be ended.
    std::signal(number, SIG_DFL);
    errno = saved;
}

void Catch(int number, struct sigaction& previous) {
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(number, &action, &previous);
}

}  // namespace

ExitSignals::ExitSignals(std::function<void()> arrived, QObject* parent)
    : QObject(parent), arrived_(std::move(arrived)) {
    g_caught.store(false, std::memory_order_relaxed);
    if (g_wake[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_wake) != 0) return;
    notifier_ = new QSocketNotifier(g_wake[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &ExitSignals::Arrived);
    Catch(SIGTERM, previousTerm_);
    Catch(SIGINT, previousInt_);
}

ExitSignals::~ExitSignals() {
    g_caught.store(false, std::memory_order_relaxed);
    if (!notifier_) return;
    sigaction(SIGTERM, &previousTerm_, nullptr);
    sigaction(SIGINT, &previousInt_, nullptr);
}

void ExitSignals::Arrived() {
    char bytes[16];
    while (::read(g_wake[1], bytes, sizeof bytes) > 0) {
    }
    if (arrived_) arrived_();
}

bool ExitSignalCaught() { return g_caught.load(std::memory_order_relaxed); }

}  // namespace platform
