#pragma once
// What a PC is on the office's LAN, and the two ports its LAN sockets use.
// The server hears the clients on 12311 and they hear it on 12310; a PC
// with an Ethernet unit hears the units itself and opens no LAN socket.
#include <cstdint>

namespace lan {

enum class LanRole { None, Server, Client, EthernetPc };

// A PC marked both server and client by its settings is the server.
LanRole RoleOf(int netServer, bool netClient, bool isEthernet);

inline constexpr std::uint16_t kServerPort = 12310;
inline constexpr std::uint16_t kClientPort = 12311;

// in: the port the listening socket is bound to (and the send socket sends
// to); out: the port the send socket is bound to, the one the other side
// sends to.
struct LanPorts {
    std::uint16_t in = 0;
    std::uint16_t out = 0;
};
// Server 12310/12311, client 12311/12310; none (0/0) for other roles.
LanPorts PortsOf(LanRole role);

}  // namespace lan
