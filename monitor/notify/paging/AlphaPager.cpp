/*
 * Runs one page as a state machine. Start opens the port, cuts the listed texts into blocks and
 * sends the modem init; each step then waits for its reply under the single-shot timer that Expect
 * arms. Received appends incoming bytes to rx_, Advance consumes the reply the current step
 * expects, and Timeout handles silence. Every ending, whether success, failure or Cancel, passes
 * through HangUp to Finish, which closes the port and reports PageComplete.
 */
#include "monitor/notify/paging/AlphaPager.h"

#include "monitor/notify/paging/DialString.h"
#include "monitor/notify/paging/TapBlock.h"

#include <cctype>

namespace notify {
namespace {

// A terminal that keeps answering NAK to one block or to the login gets
// it this many times before the page gives up on it.
constexpr int kTries = 3;
// Carriage returns sent to wake the terminal before the page gives up.
constexpr int kWakeTries = 5;
// How long a connected modem is given to report the carrier's end after
// the terminal said goodbye, before it is told to hang up.
constexpr int kCarrierEndMs = 3000;

const char* const kModemOk[] = {"OK", "ERROR", nullptr};
const char* const kDialResults[] = {"CONNECT", "BUSY", "NO CARRIER", "NO DIALTONE", "NO DIAL TONE",
                                    "NO ANSWER", "ERROR", nullptr};

// Cleans the configured init string and makes it an AT command: "&F E0" becomes "AT&F E0" plus CR,
// while " at&f" keeps its own prefix and becomes "at&f" plus CR.
std::string ModemInit(const std::string& init) {
    std::string command = TapField(init);
    while (!command.empty() && command.front() == ' ') command.erase(0, 1);
    const bool at = command.size() >= 2 && std::toupper(static_cast<unsigned char>(command[0])) == 'A' &&
                    std::toupper(static_cast<unsigned char>(command[1])) == 'T';
    return (at ? command : "AT" + command) + "\r";
}

}  // namespace

AlphaPager::Timing& AlphaPager::timing() {
    static Timing t;
    return t;
}

AlphaPager::AlphaPager(std::unique_ptr<devices::SerialLink> port) : link_(std::move(port)) {
    // Every Expect restarts this single-shot timer, so at most one wait is pending and arming a
    // new step replaces the old deadline.
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Timeout(); });
}

AlphaPager::~AlphaPager() {
    timer_.stop();
    if (link_) {
        link_->SetReceiveHandler(nullptr);
        link_->Close();
    }
}

void AlphaPager::Action(int operation) {
    if (operation == 1) Start();
    else if (operation == 2) Cancel();
}

void AlphaPager::Status(const std::string& tx, const std::string& message) {
    if (CallStatus) CallStatus(tx, message);
}

void AlphaPager::Send(const std::string& bytes, const std::string& what) {
    link_->Write(bytes);
    Status(VisibleBytes(bytes) + " ", what);
}

void AlphaPager::Expect(Step step, int ms) {
    step_ = step;
    timer_.start(ms);
}

void AlphaPager::Start() {
    if (step_ != Step::Idle || !link_) return;
    blocks_.clear();
    // The list is emptied as it is read, so texts queued while this page runs wait for the next
    // Start.
    if (list_) {
        for (const std::string& text : *list_)
            for (const std::string& block : TapBlocks(pagerId_, text)) blocks_.push_back(block);
        list_->clear();
    }
    block_ = 0;
    accepted_ = 0;
    connected_ = carrierLost_ = false;
    rx_.clear();
    std::string description;
    if (link_->Open(port_, description) != devices::SerialOpenError::None) {
        Status("", "Paging Port Error: " + (description.empty() ? "port " + std::to_string(port_) : description));
        // Finish still runs, so PageComplete is reported even when the port never opened.
        step_ = Step::HangUp;
        Finish();
        return;
    }
    link_->Configure(ParseCommSettings(settings_));
    // Input left over from before is dropped so it cannot be mistaken for the modem's reply.
    link_->ClearInput();
    link_->SetReceiveHandler([this] { Received(); });
    Send(ModemInit(init_), "Initializing Modem");
    Expect(Step::Init, timing().modemReplyMs);
}

void AlphaPager::Cancel() {
    if (step_ == Step::Idle) return;
    Status("", "Page Cancelled");
    // The logout goes out only over a live carrier, and not once hanging up has begun.
    if (connected_ && !carrierLost_ && step_ != Step::HangUp && step_ != Step::Escape)
        Send(std::string(1, kEOT) + kCR, "Logging Out");
    HangUp("Hanging Up");
}

bool AlphaPager::Take(const std::string& token) {
    // The token may sit anywhere in rx_, and everything up to and including it is discarded:
    // taking OK from "\r\nOK\r\n" leaves "\r\n".
    const auto at = rx_.find(token);
    if (at == std::string::npos) return false;
    rx_.erase(0, at + token.size());
    return true;
}

// The first word in list order that appears wins, not the earliest one in rx_, so with ERROR
// listed last an OK or CONNECT in the same buffer is preferred.
bool AlphaPager::TakeLine(const char* const* words, std::string& found) {
    for (; *words != nullptr; ++words)
        if (Take(*words)) {
            found = *words;
            return true;
        }
    return false;
}

void AlphaPager::Received() {
    char c = 0;
    std::string got;
    while (link_->ReadChar(c)) got.push_back(c);
    if (got.empty()) return;
    rx_ += got;
    Status(VisibleBytes(got) + " ", "Received");
    // One read can hold several replies, so Advance repeats while it makes progress. It stops once
    // the page has ended, or once both the buffer and the step are unchanged.
    while (step_ != Step::Idle) {
        const std::size_t before = rx_.size();
        const Step was = step_;
        Advance();
        if (step_ == Step::Idle || (rx_.size() == before && step_ == was)) break;
    }
}

void AlphaPager::Advance() {
    // A lost carrier is checked before any step once connected; during HangUp or Escape it is the
    // awaited end and raises no status.
    if (connected_ && !carrierLost_ && Take("NO CARRIER")) {
        carrierLost_ = true;
        if (step_ != Step::HangUp && step_ != Step::Escape) Status("", "Carrier Lost");
        HangUp("Hanging Up");
        return;
    }
    std::string found;
    switch (step_) {
        case Step::Init:
            if (!TakeLine(kModemOk, found)) return;
            if (found != "OK") return HangUp("Modem Error");
            // Only dialable characters of the service number reach the command, so the number
            // cannot end it early.
            Send("ATDT" + DialCharacters(service_) + "\r", "Dialing Paging Service");
            return Expect(Step::Dial, timing().dialMs);
        case Step::Dial:
            if (!TakeLine(kDialResults, found)) return;
            if (found != "CONNECT") return HangUp("Dial Failed: " + found);
            connected_ = true;
            tries_ = 0;
            Send(std::string(1, kCR), "Connected, Waiting For ID=");
            return Expect(Step::WaitId, timing().wakeIntervalMs);
        case Step::WaitId:
            if (!Take("ID=")) return;
            tries_ = 0;
            Send(TapLogin(), "Logging In");
            return Expect(Step::Login, timing().terminalReplyMs);
        case Step::Login:
        case Step::GoAhead:
            if (Take(std::string(1, kESC) + "[p")) {
                Status("", "Login Accepted");
                block_ = 0;
                tries_ = 0;
                return SendBlock();
            }
            if (Take(std::string(1, kESC) + kEOT)) return HangUp("Login Refused");
            if (step_ == Step::Login && Take(std::string(1, kACK))) return Expect(Step::GoAhead, timing().terminalReplyMs);
            if (step_ == Step::Login && Take(std::string(1, kNAK))) {
                // The login is sent three times in all, and the third NAK refuses it.
                if (++tries_ >= kTries) return HangUp("Login Refused");
                Send(TapLogin(), "Logging In Again");
                return Expect(Step::Login, timing().terminalReplyMs);
            }
            return;
        case Step::Block:
            if (Take(std::string(1, kESC) + kEOT)) return HangUp("Disconnected By Service");
            if (Take(std::string(1, kACK))) {
                ++accepted_;
                Status("", "Page Accepted");
                return NextBlock();
            }
            if (Take(std::string(1, kRS))) {
                Status("", "Page Rejected");
                return NextBlock();
            }
            if (Take(std::string(1, kNAK))) {
                // The same block goes out three times; after the third NAK it is skipped as not
                // accepted, and the page then ends as incomplete.
                if (++tries_ >= kTries) {
                    Status("", "Page Not Accepted");
                    return NextBlock();
                }
                return SendBlock();
            }
            return;
        case Step::Logout:
            if (Take(std::string(1, kESC) + kEOT))
                return HangUp(accepted_ == static_cast<int>(blocks_.size()) ? "Page Sent" : "Page Incomplete");
            return;
        case Step::Escape:
            // OK after the escape means the modem is back in command mode.
            if (!TakeLine(kModemOk, found)) return;
            Send("ATH\r", "Hanging Up");
            return Finish();
        case Step::HangUp:
        case Step::Idle:
            return;
    }
}

void AlphaPager::SendBlock() {
    // Past the last block, or with no blocks at all, the terminal is logged out.
    if (block_ >= blocks_.size()) {
        Send(std::string(1, kEOT) + kCR, "Logging Out");
        return Expect(Step::Logout, timing().terminalReplyMs);
    }
    Send(blocks_[block_], "Sending Page " + std::to_string(block_ + 1) + " of " + std::to_string(blocks_.size()));
    Expect(Step::Block, timing().terminalReplyMs);
}

void AlphaPager::NextBlock() {
    ++block_;
    tries_ = 0;
    SendBlock();
}

void AlphaPager::Timeout() {
    switch (step_) {
        case Step::Init: return HangUp("Modem Not Responding");
        case Step::Dial: return HangUp("No Answer From Paging Service");
        case Step::WaitId:
            // tries_ starts at 0 on CONNECT, so the fifth timeout hangs up after five CRs in all,
            // the one sent from Dial included.
            if (++tries_ >= kWakeTries) return HangUp("No ID= From Paging Service");
            Send(std::string(1, kCR), "Waiting For ID=");
            return Expect(Step::WaitId, timing().wakeIntervalMs);
        case Step::HangUp:
            // The carrier is still up: back to command mode, then hang up.
            Send("+++", "Hanging Up");
            // The wait covers the guard time plus one modem reply: 1100 + 5000 = 6100 ms with the
            // defaults.
            return Expect(Step::Escape, timing().guardMs + timing().modemReplyMs);
        case Step::Escape:
            Send("ATH\r", "Hanging Up");
            return Finish();
        case Step::Idle: return;
        default: return HangUp("Paging Service Not Responding");
    }
}

void AlphaPager::HangUp(const std::string& why) {
    if (step_ == Step::Idle) return;
    // A second HangUp while already hanging up reports nothing new and does not re-arm the carrier
    // wait.
    const bool hangingUp = step_ == Step::HangUp || step_ == Step::Escape;
    if (!hangingUp) Status("", why);
    if (connected_ && !carrierLost_) {
        // The modem reports the carrier's end once the terminal hangs up.
        if (!hangingUp) Expect(Step::HangUp, kCarrierEndMs);
        return;
    }
    // A dial in progress stops at any character.
    if (step_ == Step::Dial) link_->Write("\r");
    Send("ATH\r", "Hanging Up");
    Finish();
}

void AlphaPager::Finish() {
    timer_.stop();
    link_->SetReceiveHandler(nullptr);
    link_->Close();
    step_ = Step::Idle;
    connected_ = false;
    // The handler may release this object: it runs once the current event
    // is done with it.
    QTimer::singleShot(0, &timer_, [this] {
        if (PageComplete) PageComplete();
    });
}

}  // namespace notify
