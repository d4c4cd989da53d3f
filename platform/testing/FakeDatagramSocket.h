#pragma once
// A UDP socket in memory. What the code sends is kept with the tick it was
// sent at; a responder may answer, and datagrams arrive at once or at the
// next pump of events.
#include "platform/DatagramSocket.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::testing {

class FakeDatagramSocket final : public DatagramSocket {
public:
    struct Sent {
        std::string bytes;
        std::string host;
        std::uint16_t port = 0;
        std::int64_t tick = 0;
    };

    bool Bind(std::uint16_t port, std::string& error) override;
    void Close() override { open = false; }
    bool IsOpen() const override { return open; }
    std::uint16_t LocalPort() const override { return open ? boundPort : 0; }
    bool SendTo(std::string_view bytes, const std::string& host, std::uint16_t port) override;
    bool Receive(Datagram& datagram) override;
    std::string LocalAddress() const override { return localAddress; }

    // A datagram arrives now: the arrival handler runs at once. It arrived
    // at arrivalTick when given, else now.
    void Deliver(const std::string& bytes, const std::string& sender = "192.168.1.20", std::int64_t arrivalTick = 0);
    // A datagram arrives now; the handler runs when events are pumped.
    void DeliverLater(const std::string& bytes, const std::string& sender = "192.168.1.20");

    // The system dropped datagrams: the drop handler is told at once.
    void Drop(std::uint64_t dropped, std::uint64_t sinceBound) { NotifyDropped(dropped, sinceBound); }

    // Every datagram sent, only the bytes.
    std::vector<std::string> SentBytes() const;

    bool open = false;
    std::uint16_t boundPort = 0;
    std::string bindError;  // not empty: Bind fails with it
    std::string localAddress = "192.168.1.10";
    std::vector<Sent> sent;
    std::deque<Datagram> incoming;
    std::function<void(FakeDatagramSocket&, const Sent&)> responder;

private:
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace platform::testing
