#pragma once
// A stream socket for tests that plays a server from a script: a
// greeting when connected, then for each line the client sends the reply
// the script gives (whole, or in pieces to show that a reply split across
// network reads is put together again). What the client sent is kept, and
// so is the message text between DATA and the closing ".". Events come
// from the event loop, as the real socket's do.
#include "platform/StreamSocket.h"

#include <QObject>

#include <deque>
#include <string>
#include <vector>

namespace platform::testing {

class ScriptedStreamSocket final : public QObject, public platform::StreamSocket {
public:
    struct Step {
        enum class Kind { Connect, Line } kind = Kind::Line;
        std::string expect;               // Line: the line the client must send (no CR LF)
        std::vector<std::string> replies; // pieces sent back, in order (may be none: silence)
        bool closeAfter = false;          // the server hangs up after replying
        bool refuse = false;              // Connect: the connection is refused
    };

    ScriptedStreamSocket() = default;

    // A connection that succeeds and greets with greeting (none: silence).
    ScriptedStreamSocket& OnConnect(const std::string& greeting);
    ScriptedStreamSocket& RefuseConnect();
    // The next line the client must send and the reply (CR LF added to
    // each reply line when missing).
    ScriptedStreamSocket& Expect(const std::string& line, const std::string& reply);
    ScriptedStreamSocket& ExpectPieces(const std::string& line, std::vector<std::string> pieces);
    ScriptedStreamSocket& ExpectSilence(const std::string& line);
    // The server replies (unless reply is empty) and hangs up.
    ScriptedStreamSocket& ExpectThenClose(const std::string& line, const std::string& reply);

    // Every byte the client sent, in order, and the lines it sent outside
    // the message text.
    const std::string& Written() const { return written_; }
    const std::vector<std::string>& Lines() const { return lines_; }
    // The message text between DATA and "." as a server takes it: CR LF
    // kept, a doubled leading dot made one again.
    const std::vector<std::string>& Messages() const { return messages_; }
    // Lines that did not match the script (empty when the dialogue ran as written).
    const std::vector<std::string>& Mismatches() const { return mismatches_; }
    bool ScriptDone() const { return steps_.empty(); }
    int Connects() const { return connects_; }
    std::vector<std::string> ConnectTargets() const { return targets_; }
    bool TlsStarted() const { return encrypted_; }

    // StreamSocket
    void SetEvents(platform::StreamSocketEvents events) override { events_ = std::move(events); }
    platform::SocketState State() const override { return state_; }
    void Connect(const std::string& host, int port, bool implicitTls) override;
    void StartTls() override;
    bool IsEncrypted() const override { return encrypted_; }
    std::string RemoteHost() const override { return host_; }
    int RemotePort() const override { return port_; }
    void SendData(const std::string& bytes) override;
    std::int64_t BytesPending() const override { return 0; }
    void Close() override;

private:
    void Post(std::function<void()> event);
    void TakeLine(const std::string& line);
    void Answer(const Step& step);

    platform::StreamSocketEvents events_;
    platform::SocketState state_ = platform::SocketState::Closed;
    std::deque<Step> steps_;
    std::string host_;
    int port_ = 0;
    bool encrypted_ = false;
    bool inData_ = false;
    std::string pending_;
    std::string message_;
    std::string written_;
    std::vector<std::string> lines_;
    std::vector<std::string> messages_;
    std::vector<std::string> mismatches_;
    std::vector<std::string> targets_;
    int connects_ = 0;
    unsigned generation_ = 0;
};

}  // namespace platform::testing
