#pragma once
// The office's network in memory: each PC's sockets are fake sockets on one
// bus. What a socket sends reaches, at the next pump of events, every open
// socket bound to that port on the PC it is addressed to, or on every PC
// for the broadcast address (the sender's own sockets included, as on a
// real network). Every datagram is kept in the order sent.
#include "monitor/devices/lan/LanSharing.h"
#include "platform/testing/FakeDatagramSocket.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lantest {

class FakeLan {
public:
    struct Sent {
        std::string from;
        std::string bytes;
        std::string to;
        std::uint16_t port = 0;
    };

    // Sockets of the PC at address, for a LanSharing of that PC. The bus
    // must outlive them.
    lan::LanSharing::SocketFactory PC(const std::string& address);
    // A datagram from a PC the test plays (from is its source address).
    void Send(const std::string& from, const std::string& bytes, const std::string& to, std::uint16_t port);
    // Handles every datagram in flight, and the answers they bring.
    static void Pump();

    // The datagrams sent, and those of one kind ("/*" + kind), in order.
    std::vector<Sent> sent;
    std::vector<Sent> Of(const std::string& kind) const;
    // The sockets made so far, in order.
    std::vector<platform::testing::FakeDatagramSocket*> sockets;

private:
    struct Member {
        std::string address;
        platform::testing::FakeDatagramSocket* socket;
    };
    std::vector<Member> members_;
};

}  // namespace lantest
