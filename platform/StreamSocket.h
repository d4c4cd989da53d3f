#pragma once
// A TCP connection for the mail client, optionally encrypted with TLS
// (at once, or later on request as STARTTLS asks), as the client's
// dialogue needs it: events for connected, data, closed, errors and bytes
// handed to the network. Events are delivered from the event loop, in the
// order they happened, never from inside a call the owner made.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {

// The codes a mail dialogue looks at.
enum class SocketState { Closed = 0, Connecting = 6, Connected = 7, Closing = 8, Error = 9 };

struct StreamSocketEvents {
    std::function<void()> connected;                     // connected (and encrypted, for implicit TLS)
    std::function<void()> encrypted;                     // StartTls finished
    std::function<void(const std::string&)> dataArrival; // bytes as they came
    std::function<void()> closed;                        // the peer or the network closed it
    std::function<void(const std::string&)> error;       // description of a failure, TLS ones too
    std::function<void(std::int64_t)> sendProgress;      // bytes handed to the network
};

class StreamSocket {
public:
    virtual ~StreamSocket() = default;
    virtual void SetEvents(StreamSocketEvents events) = 0;
    virtual SocketState State() const = 0;
    // Starts connecting; with implicitTls the TLS handshake follows at once
    // and `connected` comes after it. Certificates are checked against the
    // system's trusted authorities and the host name given here.
    virtual void Connect(const std::string& host, int port, bool implicitTls) = 0;
    // Starts TLS on the open connection (after the peer agreed).
    virtual void StartTls() = 0;
    virtual bool IsEncrypted() const = 0;
    virtual std::string RemoteHost() const = 0;
    virtual int RemotePort() const = 0;
    virtual void SendData(const std::string& bytes) = 0;
    // Bytes given to SendData that the network has not taken yet.
    virtual std::int64_t BytesPending() const = 0;
    virtual void Close() = 0;
};

// The real connection (Qt's TLS socket).
std::unique_ptr<StreamSocket> MakeTcpSocket();

// Adds the authorities of a PEM file to those trusted by connections made
// from now on (a test's own authority). False when the file holds none.
bool TrustAuthoritiesFrom(const std::string& pemPath);

}  // namespace platform
