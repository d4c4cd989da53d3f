/*
 * Plays a scripted server behind the StreamSocket interface. The builder calls queue steps,
 * Connect consumes a Connect step, and SendData splits the client's bytes into CR LF lines that
 * TakeLine matches against the next Line step. Connection, reply and close events are never
 * delivered inside the call that caused them; they are posted through the Qt event loop. Close
 * raises a generation counter so events posted before it are dropped. Every byte, line, message
 * body and mismatch is kept for the test to inspect.
 */
#include "platform/testing/ScriptedStreamSocket.h"

#include <QMetaObject>

namespace platform::testing {
namespace {

std::string WithLineEnd(std::string reply) {
    // Adds CR LF unless the reply already ends in it, so "250 OK" and "250 OK\r\n" both become
    // "250 OK\r\n".
    if (reply.size() < 2 || reply.compare(reply.size() - 2, 2, "\r\n") != 0) reply += "\r\n";
    return reply;
}

}  // namespace

ScriptedStreamSocket& ScriptedStreamSocket::OnConnect(const std::string& greeting) {
    Step step;
    step.kind = Step::Kind::Connect;
    if (!greeting.empty()) step.replies.push_back(WithLineEnd(greeting));
    steps_.push_back(step);
    return *this;
}

ScriptedStreamSocket& ScriptedStreamSocket::RefuseConnect() {
    Step step;
    step.kind = Step::Kind::Connect;
    step.refuse = true;
    steps_.push_back(step);
    return *this;
}

ScriptedStreamSocket& ScriptedStreamSocket::Expect(const std::string& line, const std::string& reply) {
    return ExpectPieces(line, {WithLineEnd(reply)});
}

ScriptedStreamSocket& ScriptedStreamSocket::ExpectPieces(const std::string& line, std::vector<std::string> pieces) {
    Step step;
    step.expect = line;
    step.replies = std::move(pieces);
    steps_.push_back(step);
    return *this;
}

ScriptedStreamSocket& ScriptedStreamSocket::ExpectSilence(const std::string& line) {
    return ExpectPieces(line, {});
}

ScriptedStreamSocket& ScriptedStreamSocket::ExpectThenClose(const std::string& line, const std::string& reply) {
    // An empty reply means the server hangs up without answering; either way the step just pushed
    // is marked to close.
    ExpectPieces(line, reply.empty() ? std::vector<std::string>{} : std::vector<std::string>{WithLineEnd(reply)});
    steps_.back().closeAfter = true;
    return *this;
}

void ScriptedStreamSocket::Post(std::function<void()> event) {
    // The generation is captured now, and if Close runs before the event loop delivers the event,
    // the two differ and the event is dropped.
    const unsigned generation = generation_;
    QMetaObject::invokeMethod(
        this, [this, generation, event = std::move(event)] { if (generation == generation_) event(); },
        Qt::QueuedConnection);
}

void ScriptedStreamSocket::Connect(const std::string& host, int port, bool implicitTls) {
    host_ = host;
    port_ = port;
    ++connects_;
    targets_.push_back(host + ":" + std::to_string(port) + (implicitTls ? " tls" : ""));
    encrypted_ = false;
    inData_ = false;
    pending_.clear();
    state_ = platform::SocketState::Connecting;
    // A connect with no Connect step next is recorded as a mismatch, and the socket stays
    // Connecting.
    if (steps_.empty() || steps_.front().kind != Step::Kind::Connect) {
        mismatches_.push_back("connect to " + targets_.back());
        return;  // never answers: the client's wait runs out
    }
    const Step step = steps_.front();
    steps_.pop_front();
    if (step.refuse) {
        // The state turns to Error at once, but the error event only comes later from the event
        // loop.
        state_ = platform::SocketState::Error;
        Post([this] { if (events_.error) events_.error("Connection refused"); });
        return;
    }
    // The Connected state and its event are posted before the greeting, so the client sees
    // connected before any greeting piece arrives.
    Post([this, implicitTls] {
        state_ = platform::SocketState::Connected;
        encrypted_ = implicitTls;
        if (events_.connected) events_.connected();
    });
    Answer(step);
}

void ScriptedStreamSocket::StartTls() {
    Post([this] {
        encrypted_ = true;
        if (events_.encrypted) events_.encrypted();
    });
}

void ScriptedStreamSocket::SendData(const std::string& bytes) {
    // The state is Connecting until the posted connected event runs, so bytes sent before then are
    // dropped without a record.
    if (state_ != platform::SocketState::Connected) return;
    written_ += bytes;
    pending_ += bytes;
    // Only complete CR LF lines are taken, and a partial line waits in pending_ for later sends;
    // e.g. "EHLO a" then "\r\n" gives one line "EHLO a".
    for (std::size_t end; (end = pending_.find("\r\n")) != std::string::npos;) {
        const std::string line = pending_.substr(0, end);
        pending_.erase(0, end + 2);
        TakeLine(line);
    }
    // Progress reports the byte count of this send, posted after the replies to the lines it
    // completed.
    const auto sent = static_cast<std::int64_t>(bytes.size());
    Post([this, sent] { if (events_.sendProgress) events_.sendProgress(sent); });
}

void ScriptedStreamSocket::TakeLine(const std::string& line) {
    // While in message text, every line but a lone "." is body; the lone "." ends the body and is
    // then matched against the script like any other line.
    if (inData_ && line != ".") {
        // As a server takes it: the doubled leading dot loses one.
        message_ += (line.size() > 1 && line[0] == '.' ? line.substr(1) : line) + "\r\n";
        return;
    }
    if (inData_) {
        inData_ = false;
        messages_.push_back(message_);
        message_.clear();
    }
    lines_.push_back(line);
    // A line that does not match is recorded and gets no reply, and the step stays waiting for a
    // later line.
    if (steps_.empty() || steps_.front().kind != Step::Kind::Line || steps_.front().expect != line) {
        mismatches_.push_back(line);
        return;
    }
    const Step step = steps_.front();
    steps_.pop_front();
    // Message text starts only when the DATA step's first reply begins with "354", so a script
    // that rejects DATA keeps treating later lines as commands.
    if (line == "DATA" && !step.replies.empty() && step.replies.front().rfind("354", 0) == 0) inData_ = true;
    Answer(step);
}

void ScriptedStreamSocket::Answer(const Step& step) {
    for (const std::string& piece : step.replies)
        Post([this, piece] { if (events_.dataArrival) events_.dataArrival(piece); });
    // The close is posted after the reply pieces, so the client reads the reply before the closed
    // event.
    if (step.closeAfter) {
        Post([this] {
            state_ = platform::SocketState::Closed;
            if (events_.closed) events_.closed();
        });
    }
}

// No closed event is sent here; the state is Closed at once, and raising the generation drops
// every event still queued.
void ScriptedStreamSocket::Close() {
    state_ = platform::SocketState::Closed;
    inData_ = false;
    ++generation_;
}

}  // namespace platform::testing
