// The conversation with the servers: waits, opening (POP3 first, connect
// with retries, greeting, EHLO, STARTTLS, AUTH LOGIN), the replies, and
// the ending with QUIT.
#include "monitor/notify/mail/clsSendMail.h"

#include "monitor/notify/mail/MailAddress.h"
#include "monitor/notify/mail/MailEncoding.h"
#include "platform/Clock.h"
#include "platform/EventPump.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace mail {
namespace {

constexpr int kPollMs = 10;
constexpr int kLoginSeconds = 5;
constexpr int kQuitSeconds = 2;
constexpr const char* kClearLoginRefused =
    "The server offers no encrypted connection: the login was not sent";
constexpr const char* kPop3ClearLoginRefused =
    "The POP3 server offers no encrypted connection: the login was not sent";
constexpr const char* kPop3ControlText = "The POP3 user name or password holds a line break or control character";
constexpr const char* kSocketNotOpen = "Socket not Open";
constexpr const char* kUnaskedPrompt = "The server asked for the login without being asked to log in: nothing was sent";
constexpr const char* kUnaskedReply = "The server answered a command before it was sent: the dialogue was ended";

std::string Upper3(const std::string& text) {
    std::string code = text.substr(0, 3);
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::toupper(c); });
    return code;
}

}  // namespace

void clsSendMail::BindSocket() {
    platform::StreamSocketEvents events;
    events.connected = [this] { connected_ = true; };
    events.closed = [this] {
        connected_ = false;
        peerClosed_ = true;
    };
    events.error = [this](const std::string& description) {
        if (ending_) return;
        AddError(description);
        RaiseErrors();
    };
    events.dataArrival = [this](const std::string& bytes) { OnData(bytes); };
    events.sendProgress = [this](std::int64_t bytes) { OnSendProgress(bytes); };
    events.encrypted = [this] { OnEncrypted(); };
    socket_->SetEvents(std::move(events));
}

void clsSendMail::Status(const std::string& text) const {
    if (Events.Status) Events.Status(text);
}

bool clsSendMail::Wait(const bool& flag, int seconds, bool report) {
    // A time of nothing cannot be waited: with report it fails as a
    // time-out, so the caller never stops without an outcome.
    if (seconds < 1) {
        if (report && !failed_) {
            AddError(kTimeoutText);
            RaiseErrors();
        }
        return false;
    }
    // On the monotonic tick: a wait across midnight lasts its full time.
    const std::int64_t deadline = platform::clock().TickMs() + static_cast<std::int64_t>(seconds) * 1000;
    while (!flag) {
        if (failed_) return false;
        if (peerClosed_) {
            // The server hung up: no reply can come any more.
            if (report) {
                AddError(kSocketNotOpen);
                RaiseErrors();
            }
            return false;
        }
        if (platform::clock().TickMs() >= deadline) {
            if (report) {
                AddError(kTimeoutText);
                RaiseErrors();
            }
            return false;
        }
        platform::clock().WaitPumping(kPollMs);
    }
    // A failure raised meanwhile (the goodbye to the server may have set
    // the flag since) is no success.
    return !failed_;
}

void clsSendMail::RaiseErrors() {
    std::string explanation;
    for (const std::string& e : errors_) explanation += e + "\r\n";
    errors_.clear();
    keepOpen_ = false;
    if (Events.SendFailed) Events.SendFailed(explanation);
    if (socket_->State() != platform::SocketState::Closed) EndConversation();
    failed_ = true;
}

bool clsSendMail::FailOpening(const std::string& text) {
    if (!failed_) {
        AddError(text);
        RaiseErrors();
    }
    return false;
}

bool clsSendMail::Connect() {
    if (busy_) return false;
    busy_ = true;
    keepOpen_ = true;
    const bool open = OpenConversation();
    busy_ = false;
    return open;
}

void clsSendMail::Abort() {
    keepOpen_ = false;
    failed_ = true;
    CloseSocket();
}

void clsSendMail::Disconnect() {
    keepOpen_ = false;
    EndConversation();
}

bool clsSendMail::OpenConversation() {
    try {
        return OpenSteps();
    } catch (const std::exception& e) {
        Status(std::string("Connect error: ") + e.what());
        return FailOpening(e.what());
    }
}

bool clsSendMail::OpenSteps() {
    if (socket_->State() == platform::SocketState::Connected && connected_) return true;
    if (socket_->State() != platform::SocketState::Closed) CloseSocket();
    platform::PumpPendingMessages();

    if (usePopAuthentication_ && !Pop3Login()) return false;

    reply_ = dataGoAhead_ = authOffered_ = tlsOffered_ = authAccepted_ = false;
    loginAsked_ = startTlsSent_ = tlsPending_ = false;
    failed_ = false;
    connected_ = false;
    CloseSocket();
    Status("Connecting to SMTP Server (" + smtpHost_ + ")...");
    // Port 465 speaks TLS from the first byte.
    if (!ConnectWithRetries(smtpHost_, smtpPort_, smtpPort_ == 465)) return FailOpening(kTimeoutText);
    if (!Wait(reply_, connectTimeout_, false)) return FailOpening(kTimeoutText);
    if (socket_->State() != platform::SocketState::Connected || !connected_)
        return FailOpening(kTimeoutText);
    if (!Hello(false)) return false;
    if (tlsOffered_ && !socket_->IsEncrypted()) {
        reply_ = false;
        startTlsSent_ = true;
        SendLine("STARTTLS");
        if (!Wait(reply_, connectTimeout_, true)) return false;
        encrypted_ = false;
        reader_.Clear();
        socket_->StartTls();
        if (!Wait(encrypted_, connectTimeout_, true)) return false;
        if (!Hello(true)) return false;
    }
    return !useAuthentication_ || Login();
}

bool clsSendMail::ConnectWithRetries(const std::string& host, int port, bool implicitTls) {
    for (int attempt = 0; attempt < connectRetry_; ++attempt) {
        if (socket_->State() == platform::SocketState::Connected) {
            connected_ = true;
            break;
        }
        if (socket_->State() == platform::SocketState::Closed) {
            peerClosed_ = false;
            socket_->Connect(host, port, implicitTls);
        }
        if (Wait(connected_, connectTimeout_, false)) break;
        if (failed_) return false;
        if (socket_->State() == platform::SocketState::Error) CloseSocket();
        platform::PumpPendingMessages();
    }
    return connected_;
}

bool clsSendMail::Hello(bool afterTls) {
    // EHLO always, so the server can offer TLS; a server that knows only
    // HELO is greeted with it when no login is needed.
    const std::string domain = DomainPartFrom(from_).empty() ? from_ : DomainPartFrom(from_).substr(1);
    reply_ = false;
    tlsOffered_ = authOffered_ = false;
    helloRefused_ = false;
    helloMayFallBack_ = !useAuthentication_ && !afterTls;
    SendLine("EHLO " + domain);
    const bool answered = Wait(reply_, connectTimeout_, true);
    helloMayFallBack_ = false;
    if (!answered) return false;
    if (!helloRefused_) return true;
    reply_ = false;
    SendLine("HELO " + domain);
    return Wait(reply_, connectTimeout_, true);
}

bool clsSendMail::Login() {
    if (!authOffered_) {
        Status("Login Not Supported by Host, Continuing...");
        return true;
    }
    // Not even to this machine: whoever listens first on the port the
    // settings name may be another user of it.
    if (!socket_->IsEncrypted()) {
        Status("Host Login Failed!");
        return FailOpening(kClearLoginRefused);
    }
    authAccepted_ = false;
    loginPrompts_ = 0;
    loginAsked_ = true;
    SendLine("AUTH LOGIN");
    const bool accepted = Wait(authAccepted_, kLoginSeconds, false);
    loginAsked_ = false;
    if (!accepted) {
        Status("Host Login Failed!");
        return FailOpening("Host Login Failed!");
    }
    return true;
}

bool clsSendMail::Pop3Login() {
    Status("Connecting to POP3 Server (" + pop3Host_ + ")...");
    failed_ = connected_ = pop3Done_ = tlsPending_ = false;
    pop3Step_ = Pop3Step::Greeting;
    if (pop3Host_.empty()) return FailOpening("Invalid or Missing POP3 Host Name");
    pop3Mode_ = true;
    reader_.Clear();
    reader_.SetFraming(ReplyReader::Framing::Pop3);
    const bool connected = ConnectWithRetries(pop3Host_, pop3Port_, pop3Port_ == 995);
    const bool done = connected && Wait(pop3Done_, connectTimeout_, false);
    CloseSocket();
    pop3Mode_ = false;
    reader_.SetFraming(ReplyReader::Framing::Smtp);
    platform::PumpPendingMessages();
    if (failed_) return false;
    if (!done) return FailOpening(kTimeoutText);
    Status("POP3 Authentication Successful...");
    return true;
}

void clsSendMail::EndConversation() {
    if (socket_->State() == platform::SocketState::Connected && !ending_) {
        ending_ = true;
        reply_ = false;
        SendLine("QUIT");
        Wait(reply_, kQuitSeconds, false);
        ending_ = false;
    }
    CloseSocket();
    platform::PumpPendingMessages();
}

void clsSendMail::CloseSocket() {
    socket_->Close();
    connected_ = false;
    reader_.Clear();
}

void clsSendMail::SendLine(const std::string& line, const std::string& shown) {
    ++linesSent_;
    socket_->SendData(line + "\r\n");
    Status("[tx] " + shown);
}

// ---- replies

void clsSendMail::OnData(const std::string& bytes) {
    if (socket_->State() != platform::SocketState::Connected) return;
    // Between the server's go-ahead for TLS and the handshake nothing is
    // encrypted yet: whoever sits on the path may have put it there.
    if (tlsPending_) return;
    std::vector<std::string> replies;
    const bool fits = reader_.Add(bytes, replies);
    for (std::size_t i = 0; i < replies.size(); ++i) {
        if (socket_->State() != platform::SocketState::Connected) return;
        const int sentBefore = linesSent_;
        HandleReply(replies[i]);
        if (tlsPending_) {
            reader_.Clear();
            return;
        }
        // What came with the reply to which a line was just sent was read
        // before that line went out, so it cannot answer it: a server that
        // answers ahead would have the login follow its own script.
        const bool readAhead = i + 1 < replies.size() || !reader_.Empty();
        if (linesSent_ != sentBefore && readAhead && !failed_ && !ending_) {
            AddError(kUnaskedReply);
            RaiseErrors();
            return;
        }
    }
    if (!fits && !ending_) {
        AddError("The server sent a reply line longer than any reply can be");
        RaiseErrors();
    }
}

void clsSendMail::HandleReply(const std::string& reply) {
    Status("[rx] " + reply);
    if (ending_) {
        reply_ = true;
        return;
    }
    const std::string code = Upper3(reply);
    if (pop3Mode_ && (code == "+OK" || code == "-ER")) {
        Pop3Reply(reply);
        return;
    }
    if (helloMayFallBack_ && (code == "500" || code == "501" || code == "502")) {
        helloRefused_ = true;
        reply_ = true;
        return;
    }
    if (code == "220" || code == "221" || code == "251") {
        if (code == "220" && startTlsSent_) {
            startTlsSent_ = false;
            tlsPending_ = true;
        }
        reply_ = true;
    } else if (code == "250") {
        const Extensions extensions = ParseExtensions(reply);
        authOffered_ = authOffered_ || extensions.authLogin;
        tlsOffered_ = tlsOffered_ || extensions.startTls;
        reply_ = true;
    } else if (code == "235") {
        authAccepted_ = true;
    } else if (code == "334") {
        LoginChallenge();
    } else if (code == "354") {
        dataGoAhead_ = true;
    } else if (code == "211" || code == "214") {
        // help and status texts change nothing
    } else {
        AddError(reply);
        RaiseErrors();
    }
}

void clsSendMail::LoginChallenge() {
    // Only our own AUTH LOGIN, sent where the login may go, is answered:
    // a prompt at any other time is a server fishing for the password.
    if (!loginAsked_) {
        AddError(kUnaskedPrompt);
        RaiseErrors();
        return;
    }
    // The prompts are told apart by their order, not by their wording
    // (servers word them as they like): user name first, then password.
    ++loginPrompts_;
    if (loginPrompts_ == 1) {
        const std::string user = Base64SingleLine(username_);
        SendLine(user, user);
    } else if (loginPrompts_ == 2) {
        SendLine(Base64SingleLine(password_), kMaskedPassword);
    } else {
        SendLine("*");
    }
}

void clsSendMail::Pop3Reply(const std::string& reply) {
    if (Upper3(reply) == "-ER") {
        // A server that cannot encrypt gets no login, wherever it runs.
        const bool stls = pop3Step_ == Pop3Step::StlsSent;
        pop3Done_ = false;
        pop3Step_ = Pop3Step::Greeting;
        failed_ = true;
        AddError(stls ? std::string(kPop3ClearLoginRefused) : reply);
        RaiseErrors();
        return;
    }
    switch (pop3Step_) {
        case Pop3Step::Greeting:
            if (socket_->IsEncrypted()) {
                Pop3SendUser();
            } else {
                pop3Step_ = Pop3Step::StlsSent;
                SendLine("STLS");
            }
            break;
        case Pop3Step::StlsSent:
            pop3Step_ = Pop3Step::TlsStarting;
            tlsPending_ = true;
            reader_.Clear();
            socket_->StartTls();
            break;
        case Pop3Step::TlsStarting:
            break;
        case Pop3Step::UserSent:
            pop3Step_ = Pop3Step::PassSent;
            SendLine("PASS " + password_, std::string("PASS ") + kMaskedPassword);
            break;
        case Pop3Step::PassSent:
            pop3Step_ = Pop3Step::QuitSent;
            SendLine("QUIT");
            break;
        case Pop3Step::QuitSent:
            pop3Done_ = true;
            pop3Step_ = Pop3Step::Greeting;
            break;
    }
}

void clsSendMail::Pop3SendUser() {
    if (HasControl(username_) || HasControl(password_)) {
        failed_ = true;
        AddError(kPop3ControlText);
        RaiseErrors();
        return;
    }
    pop3Step_ = Pop3Step::UserSent;
    SendLine("USER " + username_);
}

void clsSendMail::OnEncrypted() {
    encrypted_ = true;
    tlsPending_ = false;
    if (pop3Mode_ && pop3Step_ == Pop3Step::TlsStarting) Pop3SendUser();
}

void clsSendMail::OnSendProgress(std::int64_t bytes) {
    sentBytes_ += bytes;
    int percent = 0;
    if (estimatedSize_ > 0)
        percent = static_cast<int>(std::min<std::int64_t>(100, (sentBytes_ * 100 + estimatedSize_ / 2) / estimatedSize_));
    if (percent != lastPercent_ && socket_->State() == platform::SocketState::Connected) {
        lastPercent_ = percent;
        if (Events.Progress) Events.Progress(percent);
    }
    pendingBytes_ = socket_->BytesPending();
    progressSeen_ = true;
}

}  // namespace mail
