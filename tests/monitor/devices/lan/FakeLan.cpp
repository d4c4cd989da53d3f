/*
 * Carries datagrams between fake sockets in memory. PC hands out socket factories, and each socket
 * it makes registers as a member and routes what it sends back through Send. Send records each
 * datagram and queues it on every matching open socket, and Pump runs the event loop so those
 * deliveries, and any answers they trigger, are handled.
 */
#include "tests/monitor/devices/lan/FakeLan.h"

#include "platform/PortMap.h"

#include <QCoreApplication>

namespace lantest {

using platform::testing::FakeDatagramSocket;

lan::LanSharing::SocketFactory FakeLan::PC(const std::string& address) {
    return [this, address] {
        auto socket = std::make_unique<FakeDatagramSocket>();
        socket->localAddress = address;
        // The sending socket's own address becomes the datagram's sender, just as a real network
        // reports the source.
        socket->responder = [this, address](FakeDatagramSocket&, const FakeDatagramSocket::Sent& datagram) {
            Send(address, datagram.bytes, datagram.host, datagram.port);
        };
        // The socket is owned by the caller; the bus keeps only a raw pointer, so the LanSharing
        // must be gone before the bus.
        members_.push_back({address, socket.get()});
        sockets.push_back(socket.get());
        return socket;
    };
}

void FakeLan::Send(const std::string& from, const std::string& bytes, const std::string& to, std::uint16_t port) {
    sent.push_back({from, bytes, to, port});
    const bool broadcast = to == platform::BroadcastAddress();
    // Members are matched when Send runs, so a socket made after a datagram was sent never
    // receives it.
    for (const Member& member : members_)
        if (member.socket->open && member.socket->boundPort == port && (broadcast || member.address == to))
            member.socket->DeliverLater(bytes, from);
}

void FakeLan::Pump() {
    // Twenty rounds give a datagram, its answer and the answer to that time to arrive, since each
    // delivery is only queued.
    for (int round = 0; round < 20; ++round) QCoreApplication::processEvents();
}

std::vector<FakeLan::Sent> FakeLan::Of(const std::string& kind) const {
    std::vector<Sent> found;
    for (const Sent& s : sent)
        if (s.bytes.rfind("/*" + kind, 0) == 0) found.push_back(s);
    return found;
}

}  // namespace lantest
