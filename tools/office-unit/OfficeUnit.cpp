/*
 * Drives a simulated caller-ID unit from a single poll loop. The loop watches stdin for the day's
 * control lines and watches either the UDP socket or the pseudo-terminal for the PC's commands. It
 * fires timed actions kept in due_, sorted by due time. A call sits in underWay_ from "call" or
 * "dial" until "end". It is then copied to kept_ for downloads and written to the ledger. Every
 * record it produces goes out through Send to whichever of wire_ or cable_ Open created. Open must
 * succeed before Run, because Run and the handlers use model_ and the chosen transport without
 * checking them.
 */
#include "tools/office-unit/OfficeUnit.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <poll.h>
#include <sstream>
#include <unistd.h>

namespace officeunit {
namespace {

// Wall-clock milliseconds, the same clock the call times and the ledger columns use.
long long NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::tm LocalAt(long long ms) {
    const std::time_t t = static_cast<std::time_t>(ms / 1000);
    std::tm local{};
    ::localtime_r(&t, &local);
    return local;
}

// Splits on any run of whitespace. For example, "call c1 2 555  Ann Lee" gives six words, and the
// double space disappears from the name.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

}  // namespace

// model_ is null when no row matches. reader_ then falls back to Whozz so construction still
// works, and Open reports the missing model.
OfficeUnit::OfficeUnit(UnitOptions options)
    : options_(std::move(options)),
      model_(FindModel(options_.model, options_.ethernet)),
      reader_(model_ ? model_->family : Family::Whozz) {}

// The checks run in a fixed order: model first, then the optional ledger, then either the Ethernet
// socket or the serial cable. whyNot is written only when false is returned.
bool OfficeUnit::Open(std::string& whyNot) {
    if (model_ == nullptr) {
        whyNot = "no such unit with a memory: model " + std::to_string(options_.model);
        return false;
    }
    if (!options_.ledger.empty() && !ledger_.Open(options_.ledger)) {
        whyNot = "cannot write the ledger " + options_.ledger;
        return false;
    }
    if (options_.ethernet) {
        wire_ = std::make_unique<EthernetWire>(options_.own, options_.to);
        if (!wire_->Open()) {
            whyNot = "cannot bind the units' UDP port";
            return false;
        }
        return true;
    }
    if (options_.port.empty()) {
        whyNot = "a serial unit needs --port";
        return false;
    }
    cable_ = std::make_unique<SerialCable>(options_.port);
    if (!cable_->Plug()) {
        whyNot = "cannot open a pseudo-terminal at " + options_.port;
        return false;
    }
    return true;
}

void OfficeUnit::Tell(const std::string& text) {
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
}

void OfficeUnit::Send(const std::string& record) {
    if (wire_)
        wire_->Send(record);
    else if (cable_)
        cable_->Write(record + "\r\n");
}

// The stable sort keeps actions with the same due time in the order they were added. Download
// records scheduled for one instant therefore still go out in order.
void OfficeUnit::After(long long ms, std::function<void()> action) {
    due_.push_back({NowMs() + ms, std::move(action)});
    std::stable_sort(due_.begin(), due_.end(), [](const Due& a, const Due& b) { return a.at < b.at; });
}

// Each action is moved out and erased before it runs. An action that calls After, which re-sorts
// due_, therefore never disturbs the entry being run. The clock is read again for every entry.
void OfficeUnit::RunDue() {
    while (!due_.empty() && due_.front().at <= NowMs()) {
        const std::function<void()> action = std::move(due_.front().action);
        due_.erase(due_.begin());
        action();
    }
}

// Examples: nothing due gives 1000 ms, and an action due 250 ms from now gives 250. With the PC's
// port closed the timeout is capped at 10 ms.
int OfficeUnit::PollTimeout() const {
    long long timeout = 1000;
    if (!due_.empty()) timeout = std::max(0LL, due_.front().at - NowMs());
    // A closed port is looked at again shortly: no event says it opened.
    if (cable_ && !pcListening_) timeout = std::min(timeout, 10LL);
    return static_cast<int>(timeout);
}

// The PC's port opened or closed since the last look.
void OfficeUnit::WatchPc() {
    // Acts only on a change. When the PC closes its port, a half-read command is dropped and
    // "pc-closed" is told.
    if (!cable_) return;
    const bool now = cable_->PcListening();
    if (now == pcListening_) return;
    pcListening_ = now;
    if (!now) reader_.Forget();
    Tell(now ? "pc-open" : "pc-closed");
}

void OfficeUnit::ReadPc() {
    if (wire_) {
        const std::string command = wire_->Read();
        if (!command.empty()) OnEthernetCommand(command);
        return;
    }
    // One read can complete several commands, and each is handled in order.
    for (const std::string& command : reader_.Take(cable_->Read())) OnPcCommand(command);
}

bool OfficeUnit::ReadControl() {
    char buffer[1024];
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    // A zero-byte read is the end of stdin and returns false, which ends Run. A read cut off by a
    // signal keeps the loop going.
    if (n <= 0) return n < 0 && errno == EINTR;
    control_.append(buffer, static_cast<std::size_t>(n));
    // Bytes after the last newline stay in control_ until a later read completes the line.
    for (std::size_t end; (end = control_.find('\n')) != std::string::npos;) {
        const std::string line = control_.substr(0, end);
        control_.erase(0, end + 1);
        OnControl(line);
    }
    return true;
}

int OfficeUnit::Run() {
    // Ignoring SIGPIPE makes a write to a closed peer fail with an error instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);
    Tell("ready");
    while (!quit_) {
        WatchPc();
        // fds[1] stays at -1, which poll skips, for a serial unit whose PC has the port closed.
        // Only stdin and the timeout then wake the loop.
        pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {-1, POLLIN, 0}};
        if (wire_) fds[1].fd = wire_->Descriptor();
        if (cable_ && pcListening_) fds[1].fd = cable_->Descriptor();
        const int ready = ::poll(fds, 2, PollTimeout());
        if (ready < 0 && errno != EINTR) return 1;
        // POLLHUP on stdin also goes to ReadControl. There a zero-byte read returns false and the
        // loop stops.
        if (ready > 0 && (fds[0].revents & (POLLIN | POLLHUP)) && !ReadControl()) break;
        if (ready > 0 && fds[1].fd >= 0 && (fds[1].revents & POLLIN)) ReadPc();
        RunDue();
    }
    return 0;
}

// call ID LINE NUMBER NAME... | dial ID LINE NUMBER | answer ID | end ID |
// unplug | plug | quit
void OfficeUnit::OnControl(const std::string& line) {
    const std::vector<std::string> words = Words(line);
    if (words.empty()) return;
    const std::string& verb = words[0];
    if (verb == "call" || verb == "dial") {
        StartCall(words, verb == "dial");
    } else if (verb == "answer" && words.size() == 2) {
        AnswerCall(words[1]);
    } else if (verb == "end" && words.size() == 2) {
        EndCall(words[1]);
    } else if (verb == "unplug" && cable_) {
        cable_->Unplug();
        WatchPc();
    } else if (verb == "plug" && cable_) {
        cable_->Plug();
    } else if (verb == "quit") {
        quit_ = true;
    } else {
        Tell("error " + line);
        return;
    }
    Tell("ok " + line);
}

UnitCall* OfficeUnit::CallNamed(const std::string& id) {
    const auto found = underWay_.find(id);
    return found == underWay_.end() ? nullptr : &found->second;
}

void OfficeUnit::StartCall(const std::vector<std::string>& words, bool outgoing) {
    // At least ID, LINE and NUMBER are needed. Words from the fifth on are joined with single
    // spaces into the name, so "call c1 2 5551234 Ann Lee" gives the name "Ann Lee". An incoming
    // call starts with one ring.
    if (words.size() < 4) return Tell("error " + words[0] + " needs ID LINE NUMBER");
    UnitCall call;
    call.id = words[1];
    call.line = std::atoi(words[2].c_str());
    call.number = words[3];
    for (std::size_t i = 4; i < words.size(); ++i) call.name += (i > 4 ? " " : "") + words[i];
    call.outgoing = outgoing;
    call.rings = outgoing ? 0 : 1;
    call.startMs = NowMs();
    // The start records go out before the call is stored. A repeated id replaces the earlier entry
    // in underWay_.
    for (const std::string& record : MomentRecords(*model_, call, CallMoment::Start, LocalAt(call.startMs)))
        Send(record);
    underWay_[call.id] = call;
}

void OfficeUnit::AnswerCall(const std::string& id) {
    UnitCall* call = CallNamed(id);
    // Ignored for an unknown id, for a call out and for a call already answered, so only the first
    // "answer" counts.
    if (call == nullptr || call->outgoing || call->answerMs != 0) return;
    call->answerMs = NowMs();
    for (const std::string& record : MomentRecords(*model_, *call, CallMoment::Answer, LocalAt(call->answerMs)))
        Send(record);
}

// The call is kept and written in the ledger the moment it ends, whoever
// hears its last record.
void OfficeUnit::EndCall(const std::string& id) {
    UnitCall* call = CallNamed(id);
    if (call == nullptr) return;
    call->endMs = NowMs();
    // The call is kept and written before it is erased. The copy in ended is needed because erase
    // destroys the map entry that call points to.
    kept_.push_back(*call);
    ledger_.Write(*call);
    const UnitCall ended = *call;
    underWay_.erase(id);
    for (const std::string& record : MomentRecords(*model_, ended, CallMoment::End, LocalAt(ended.endMs)))
        Send(record);
}

}  // namespace officeunit
