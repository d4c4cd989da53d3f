/*
 * Plays one caller-ID unit on a pseudo-terminal. Pump is the single loop: it reads bytes from the
 * pty, logs each one and hands it to the Whozz Calling letter parser or to the CR-ended command
 * parser for models 1 and 2, which reply through Send. Outgoing bytes are written at once unless
 * the due_ queue holds timed entries (echoes and download pauses); then they queue behind them to
 * keep their order, and Pump writes them once due. The script drives the simulator through its
 * ScriptTarget overrides. A cut-short download marks the unit unplugged, which ends Pump and the
 * run.
 */
#include "tools/unit-sim/UnitSimulator.h"
#include "tools/support/RawPty.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace unitsim {
namespace {

// Models 3, 4, 5 and 7 take the Whozz Calling one-letter commands; model 6 answers nothing.
bool IsWhozz(int model) { return model == 3 || model == 4 || model == 5 || model == 7; }

}  // namespace

// Echoing starts on only when an echo delay is set.
UnitSimulator::UnitSimulator(Options options)
    : options_(std::move(options)),
      start_(std::chrono::steady_clock::now()),
      echoing_(options_.echoMs >= 0),
      memory_(options_.model) {}

// Removes the symlink made to the pty, when one was requested.
UnitSimulator::~UnitSimulator() {
    if (!options_.link.empty()) ::unlink(options_.link.c_str());
    if (log_) std::fclose(log_);
    if (master_ >= 0) ::close(master_);
}

long long UnitSimulator::NowMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start_)
        .count();
}

bool UnitSimulator::Open() {
    master_ = simtools::OpenRawPty(options_.link, slave_);
    if (master_ < 0) return false;
    if (!options_.log.empty()) {
        log_ = std::fopen(options_.log.c_str(), "w");
        if (log_ == nullptr) return false;
    }
    std::printf("%s\n", slave_.c_str());
    std::fflush(stdout);
    return true;
}

// With nothing queued the bytes are written at once; otherwise they take the last entry's time, so
// they go out right after it and in order.
void UnitSimulator::Send(const std::string& bytes) {
    if (due_.empty())
        Write(bytes);
    else
        due_.emplace_back(due_.back().first, bytes);
}

// Nothing goes out for ms; what is sent meanwhile waits behind.
void UnitSimulator::Pause(int ms) {
    // Starts from the later of now and the last queued time: now 1000, last due 1200 and ms 500
    // give 1700, and nothing sent afterwards leaves before then.
    const long long at = std::max(NowMs(), due_.empty() ? 0 : due_.back().first) + ms;
    due_.emplace_back(at, "");
}

// A modem's echo: the command as it came, CR and all, a moment later.
void UnitSimulator::Echo(const std::string& command) {
    // Never earlier than what is already queued, so an echo cannot overtake a pause or an earlier
    // echo.
    const long long at = std::max(NowMs() + options_.echoMs, due_.empty() ? 0 : due_.back().first);
    due_.emplace_back(at, command + "\r");
    // ATE0 is itself still echoed, because the flag drops only after its echo is queued.
    if (command == "ATE0") echoing_ = false;
}

void UnitSimulator::SendDueEchoes() {
    // Pause entries carry no bytes; they only hold back what follows them.
    while (!due_.empty() && due_.front().first <= NowMs()) {
        Write(due_.front().second);
        due_.pop_front();
    }
}

void UnitSimulator::Write(const std::string& bytes) { simtools::WriteAll(master_, bytes); }

// Handles what arrives for up to timeoutMs.
void UnitSimulator::Pump(int timeoutMs) {
    const long long until = NowMs() + timeoutMs;
    for (;;) {
        FinishEraseWhenDue();
        SendDueEchoes();
        long long left = until - NowMs();
        if (left < 0 || Stopping()) return;
        // Sleeps no longer than until a running erase finishes or the next queued bytes are due,
        // so both go out on time.
        if (eraseDoneAt_ >= 0) left = std::min(left, eraseDoneAt_ - NowMs());
        if (!due_.empty()) left = std::max(0LL, std::min(left, due_.front().first - NowMs()));
        pollfd p{master_, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left));
        if (ready <= 0) {
            // The poll may have ended for a due erase, not for the timeout.
            if (ready == 0 && NowMs() >= until) return;
            continue;
        }
        if (p.revents & POLLIN) {
            unsigned char buffer[256];
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            // Bytes after an unplug are dropped, even ones already read.
            for (ssize_t i = 0; i < n && !unplugged_; ++i) OnByte(buffer[i]);
        } else if (p.revents & (POLLHUP | POLLERR)) {
            ::usleep(5000);
        }
    }
}

void UnitSimulator::OnByte(unsigned char c) {
    if (log_) {
        // One line per byte: milliseconds since start and the byte in hex.
        std::fprintf(log_, "%lld %02X\n", NowMs(), c);
        std::fflush(log_);
    }
    // Every byte is kept for the script's wait, even when the unit is silent.
    received_ += static_cast<char>(c);
    if (options_.silent) return;
    if (IsWhozz(options_.model)) {
        OnWhozzByte(static_cast<char>(c));
    } else if (options_.model == 1 || options_.model == 2) {
        // Commands end at CR and LF is ignored, so CRLF and CR endings act the same.
        if (c == '\r') {
            // The echo is queued before the command is handled, so it comes ahead of the reply.
            if (echoing_) Echo(command_);
            OnCommaCommand(command_);
            command_.clear();
        } else if (c != '\n') {
            command_ += static_cast<char>(c);
        }
    }
}

// Unknown commands get no reply.
void UnitSimulator::OnCommaCommand(const std::string& command) {
    if (command == "AT_C1") {
        SendRecord(options_.modelReply);
    } else if (command == "AT_L2" || command == "ATL2,1") {
        // A Rochelle unit that is no 2802 sends its newest call first.
        const bool newestFirst = options_.model == 1 && options_.modelReply != "2802";
        SendDownload(memory_.Records(newestFirst));
    } else if (command == "AT_L3" || command == "ATL3,1") {
        memory_.Erase();
        SendRecord("OK");
    }
}

// A letter and its other case are one toggle in two states: the opposite case is removed and the
// letter is added once. With "cdoAEXu", C gives "doAEXuC".
void UnitSimulator::SetToggle(char letter) {
    const char other = static_cast<char>(std::islower(static_cast<unsigned char>(letter))
                                             ? std::toupper(letter)
                                             : std::tolower(letter));
    std::string& t = options_.toggles;
    for (std::size_t at; (at = t.find(other)) != std::string::npos;) t.erase(at, 1);
    if (t.find(letter) == std::string::npos) t += letter;
}

// Whozz Calling units take one-letter commands; Z, W and N run to a CR.
void UnitSimulator::OnWhozzByte(char c) {
    if (!command_.empty()) {
        if (c != '\r') {
            command_ += c;
            return;
        }
        // Only N keeps its text, the number after the letter; text after Z or W is read and
        // dropped.
        if (command_[0] == 'N') blockList_.push_back(command_.substr(1));
        command_.clear();
        return;
    }
    switch (c) {
    case 'Z': case 'W': case 'N':
        command_ = std::string(1, c);
        return;
    case 'V':
        // With the defaults the reply is "V4.2 cdoAEXu 01 4".
        SendRecord(options_.version + " " + options_.toggles + " 01 " + std::to_string(options_.lines));
        return;
    case 'J': {
        // An empty line before and after, with each blocked number on its own CRLF line.
        std::string list = "\r\n";
        for (const std::string& n : blockList_) list += n + "\r\n";
        Send(list + "\r\n");
        return;
    }
    case 'Q':
        blockList_.clear();
        return;
    case '@':
        // @ arms a download only when no erase sequence is under way, and it resets that sequence
        // either way.
        if (erasePhase_ == 0) downloadArmed_ = true;
        erasePhase_ = 0;
        return;
    case 'F':
        // F downloads only right after an armed @, and disarms in every case.
        if (downloadArmed_) SendDownload(memory_.Records());
        downloadArmed_ = false;
        return;
    case 'Y':
        // The first Y asks "Erase?" and the second starts a timed erase that FinishEraseWhenDue
        // completes; further Y's do nothing while that erase runs.
        if (++erasePhase_ == 1) {
            SendRecord("Erase?");
        } else if (eraseDoneAt_ < 0) {
            // The unit goes on reporting calls (the script plays on) while
            // it erases.
            eraseDoneAt_ = NowMs() + options_.eraseMs;
            erasePhase_ = 3;
        }
        return;
    case '\r': case '\n':
        return;
    default:
        // Any other letter sets a toggle; other characters are ignored.
        if (std::isalpha(static_cast<unsigned char>(c))) SetToggle(c);
    }
}

// Sends all records or only the first unplugAfter. A pause goes in before record index pauseAfter,
// so pauseAfter 2 sends two records, waits pauseMs, then sends the rest. Only a download cut short
// unplugs the unit.
void UnitSimulator::SendDownload(const std::vector<std::string>& records) {
    const std::size_t sent = options_.unplugAfter < 0
                                 ? records.size()
                                 : std::min(records.size(), static_cast<std::size_t>(options_.unplugAfter));
    for (std::size_t i = 0; i < sent; ++i) {
        if (static_cast<int>(i) == options_.pauseAfter) Pause(options_.pauseMs);
        SendRecord(records[i]);
    }
    if (sent < records.size()) UnplugOnceRead();
}

// The records sent before the unit went are the monitor's: the pty closes
// only once its other end has read them (a hang-up drops what is unread).
// The kernel hands written bytes to the reading side a moment later, so
// an empty input queue counts once it stays empty for a while.
void UnitSimulator::UnplugOnceRead() {
    // The slave side is opened only to ask how much is unread; if the open fails there is no wait.
    const int slave = ::open(slave_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    constexpr long long kSettledMs = 100, kMostMs = 10000;
    const long long until = NowMs() + kMostMs;
    long long emptySince = -1;
    while (slave >= 0 && NowMs() < until && !StopRequested()) {
        int unread = 0;
        if (::ioctl(slave, FIONREAD, &unread) != 0) break;
        // Waits until the input queue has stayed empty for 100 ms, giving up after 10 s or on a
        // signal.
        if (unread > 0) emptySince = -1;
        else if (emptySince < 0) emptySince = NowMs();
        else if (NowMs() - emptySince >= kSettledMs) break;
        ::usleep(5000);
    }
    if (slave >= 0) ::close(slave);
    // From here on Stopping is true, so Pump returns and the run ends.
    unplugged_ = true;
}

void UnitSimulator::FinishEraseWhenDue() {
    // Only Pump calls this, so the OK goes out on the first pass after eraseMs.
    if (eraseDoneAt_ < 0 || NowMs() < eraseDoneAt_) return;
    eraseDoneAt_ = -1;
    memory_.Erase();
    SendRecord("OK");
}

bool UnitSimulator::StoreCall(const StoredCall& call) {
    // False for a model whose memory is not active; the script reports that as keeping no calls.
    if (!memory_.Active()) return false;
    memory_.Store(call);
    return true;
}

void UnitSimulator::Play(const CallEvent& event) {
    const std::time_t t = std::time(nullptr);
    // The call memory sees every event with the wall time before the records go out.
    memory_.Follow(event, t);
    std::tm now{};
    ::localtime_r(&t, &now);
    // A line seen for the first time gets a fresh LineState from the map.
    for (const std::string& record : RecordsFor(options_.model, event, lines_[event.line], now))
        SendRecord(record);
}

// The script and the answering run on this object through its ScriptTarget side.
int UnitSimulator::Run() { return RunUnit(*this, options_.script, options_.exitAfterScript); }

}  // namespace unitsim
