#pragma once
// One UDP socket: bound to a local port on every address of the PC, sends
// datagrams to an address (broadcasts allowed), and tells when datagrams
// arrived (delivered on the UI thread as an event, so it can run nested
// inside a pumping wait) and when the system dropped some because they
// came faster than they were read. The units and the PCs of the LAN speak
// through it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

struct Datagram {
    std::string bytes;
    std::string sender;  // dotted IPv4 address
    std::uint16_t senderPort = 0;
    // When it arrived, on the clock's tick, however long it then waited to
    // be read (the UI thread held up); 0 when not known.
    std::int64_t arrivalTick = 0;
};

class DatagramSocket {
public:
    virtual ~DatagramSocket() = default;

    // Binds the port on every local address, sharing it with other sockets
    // that listen for the same broadcasts, with a receive buffer that holds
    // a busy office's bursts; on failure says why.
    virtual bool Bind(std::uint16_t port, std::string& error) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // The port bound (the one the system chose for port 0); 0 when closed.
    virtual std::uint16_t LocalPort() const = 0;
    // One datagram to host:port; false when it could not be sent.
    virtual bool SendTo(std::string_view bytes, const std::string& host, std::uint16_t port) = 0;
    // The next datagram that arrived, if one is waiting.
    virtual bool Receive(Datagram& datagram) = 0;
    // This PC's address as the network sees it: its first IPv4 address that
    // is not a loopback one, else "127.0.0.1".
    virtual std::string LocalAddress() const = 0;

    void SetReceiveHandler(std::function<void()> handler) { onReceive_ = std::move(handler); }
    // Told, while the system drops datagrams sent to this socket (its
    // buffer full), how many it dropped since the last time it was told
    // and since the port was bound: at once the first time, then at most
    // every kDropReportMs, so the count costs a few lines a minute however
    // long datagrams are lost.
    using DropHandler = std::function<void(std::uint64_t dropped, std::uint64_t sinceBound)>;
    void SetDropHandler(DropHandler handler) { onDrop_ = std::move(handler); }
    static constexpr int kDropReportMs = 15000;

protected:
    void NotifyReceived() const {
        if (onReceive_) onReceive_();
    }
    void NotifyDropped(std::uint64_t dropped, std::uint64_t sinceBound) const {
        if (onDrop_) onDrop_(dropped, sinceBound);
    }

private:
    std::function<void()> onReceive_;
    DropHandler onDrop_;
};

// The real socket: QUdpSocket.
std::unique_ptr<DatagramSocket> MakeUdpSocket();

}  // namespace platform
