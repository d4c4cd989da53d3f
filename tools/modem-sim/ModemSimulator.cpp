/*
 * Acts as a modem on a raw pseudo-terminal. Open creates the pty and prints its path, and Run must
 * follow it: Run polls the master end and passes each byte to OnByte. OnByte builds a line until
 * CR and hands it to OnCommand, or counts a "+++" that CheckEscape answers once the guard time
 * passes. Each answer is printed to stdout for the test to read and written to the pty framed by
 * CR LF.
 */
#include "tools/modem-sim/ModemSimulator.h"
#include "tools/support/RawPty.h"

#include <cctype>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace modemsim {
namespace {

// Written by the signal handler and read by Run's loop; a volatile sig_atomic_t is the type the C
// standard lets a handler write.
volatile std::sig_atomic_t stopRequested = 0;
void OnSignal(int) { stopRequested = 1; }

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

ModemSimulator::ModemSimulator(Options options)
    : options_(std::move(options)), start_(std::chrono::steady_clock::now()) {}

ModemSimulator::~ModemSimulator() {
    // The symlink to the pty is removed when the simulator is destroyed.
    if (!options_.link.empty()) ::unlink(options_.link.c_str());
    if (log_) std::fclose(log_);
    if (master_ >= 0) ::close(master_);
}

long long ModemSimulator::NowMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_).count();
}

bool ModemSimulator::Open() {
    std::string slave;
    master_ = simtools::OpenRawPty(options_.link, slave);
    if (master_ < 0) return false;
    if (!options_.log.empty() && (log_ = std::fopen(options_.log.c_str(), "w")) == nullptr) return false;
    std::printf("%s\n", slave.c_str());
    std::fflush(stdout);
    return true;
}

int ModemSimulator::Run() {
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGINT, OnSignal);
    while (!stopRequested) {
        pollfd p{master_, POLLIN, 0};
        // The 20 ms timeout lets CheckEscape run even when no byte arrives.
        const int ready = ::poll(&p, 1, 20);
        if (ready > 0 && (p.revents & POLLIN)) {
            char buffer[256];
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            for (ssize_t i = 0; i < n; ++i) OnByte(buffer[i]);
        } else if (ready > 0) {
            // Nobody holds the other end (the port is closed between dials).
            ::usleep(20000);
        }
        CheckEscape();
    }
    return 0;
}

void ModemSimulator::OnByte(char c) {
    if (log_) {
        std::fprintf(log_, "%lld %02X\n", NowMs(), static_cast<unsigned char>(c));
        std::fflush(log_);
    }
    if (options_.echo) Send(std::string(1, c));
    // "+++" counts only on its own: anything else breaks the escape.
    if (c == '+' && command_.empty()) {
        // The pluses count only while no command is being typed. For example, "+++" sets escapeAt_
        // on the third '+', and any other byte clears both the count and escapeAt_.
        if (++pluses_ == 3) escapeAt_ = NowMs();
        return;
    }
    pluses_ = 0;
    escapeAt_ = -1;
    if (c == '\r') {
        OnCommand(command_);
        command_.clear();
    } else if (c != '\n') {
        command_ += c;
    }
}

void ModemSimulator::CheckEscape() {
    // With guardMs 500 and the third '+' at 1000 ms, OK is sent on the first check at or after
    // 1500 ms, provided no byte came in between.
    if (escapeAt_ < 0 || NowMs() - escapeAt_ < options_.guardMs) return;
    escapeAt_ = -1;
    pluses_ = 0;
    std::printf("%lld < +++\n", NowMs());
    std::fflush(stdout);
    Answer("OK");
}

void ModemSimulator::OnCommand(const std::string& line) {
    if (line.empty()) return;
    std::printf("%lld < %s\n", NowMs(), line.c_str());
    std::fflush(stdout);
    // Commands are uppercased, so "at" and "AT" are treated alike; a line that does not start with
    // AT gets ERROR.
    const std::string command = Upper(line);
    if (command.rfind("AT", 0) != 0) {
        Answer("ERROR");
        return;
    }
    if (command.rfind("ATD", 0) == 0) {
        // A voice dial (";" at its end) comes back to commands at once; a
        // data dial waits for a carrier that never comes on a voice line.
        offHook_ = true;
        // "ATDT123;" gets OK at once, while "ATDT123" gets no answer and the modem stays off hook.
        if (!command.empty() && command.back() == ';') Answer("OK");
        return;
    }
    // Only ATH puts the modem back on hook; all other AT commands just get OK.
    if (command.rfind("ATH", 0) == 0) offHook_ = false;
    Answer("OK");
}

void ModemSimulator::Answer(const std::string& text) {
    std::printf("%lld > %s%s\n", NowMs(), text.c_str(), offHook_ ? " (off hook)" : "");
    std::fflush(stdout);
    Send("\r\n" + text + "\r\n");
}

void ModemSimulator::Send(const std::string& bytes) { simtools::WriteAll(master_, bytes); }

}  // namespace modemsim
