/*
 * Gives the Ethernet unit one non-blocking UDP socket, bound to the units' port on every interface
 * and allowed to broadcast. Read passes on only datagrams that begin "^^Id", with that prefix
 * removed. Send and SendConfiguration put the unit header in front of their bytes and hand them to
 * SendRaw, which addresses them to to_. SetDestination can replace to_ at any time, so later sends
 * follow the PC's choice. Open must succeed before Read or any send uses socket_.
 */
#include "tools/office-unit/EthernetWire.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

namespace officeunit {
namespace {

// The port is used both for binding and as the destination port. SendConfiguration also reports it
// as two bytes, high byte first: 3520 is 0x0DC0, so 0x0D then 0xC0.
constexpr int kUnitPort = 3520;
// The unit's id and hardware address; no byte of them is a "$".
const std::string kUnitId = "\x0A\x1B\x2C";
const std::string kHardware = std::string("\x00\x20\x4A", 3) + kUnitId;

std::string AddressBytes(const std::string& dotted) {
    in_addr address{};
    ::inet_pton(AF_INET, dotted.c_str(), &address);
    return std::string(reinterpret_cast<const char*>(&address.s_addr), 4);
}

}  // namespace

EthernetWire::~EthernetWire() {
    if (socket_ >= 0) ::close(socket_);
}

bool EthernetWire::Open() {
    // Non-blocking, so recv in Read returns at once when nothing is queued instead of stalling the
    // unit's poll loop.
    socket_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socket_ < 0) return false;
    const int on = 1;
    ::setsockopt(socket_, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(kUnitPort);
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    return ::bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

std::string EthernetWire::Read() {
    char buffer[2048];
    const ssize_t n = ::recv(socket_, buffer, sizeof buffer, 0);
    // An empty datagram, a would-block return and an error all give "", which callers treat as no
    // command.
    if (n <= 0) return "";
    const std::string datagram(buffer, static_cast<std::size_t>(n));
    // The unit's own broadcasts come back to it; only the PCs' commands count.
    return datagram.rfind("^^Id", 0) == 0 ? datagram.substr(4) : "";
}

// The header is 16 bytes: three tags of three bytes each, the three-byte id, the six-byte hardware
// address and "$".
std::string EthernetWire::Header() const { return "<U>" + kUnitId + "<S>" + kHardware + "$"; }

void EthernetWire::Send(const std::string& record) { SendRaw(Header() + record + "\r\n"); }

void EthernetWire::SendConfiguration() {
    const std::string port{static_cast<char>(kUnitPort >> 8), static_cast<char>(kUnitPort & 0xFF)};
    SendRaw(Header() + "CALLID<I>" + AddressBytes(own_) + "<D>" + AddressBytes(to_) + "<P>" + port + "<C>" +
            std::string(6, '\xFF') + "<O>\r\n");
}

void EthernetWire::SetDestination(const std::string& hex) {
    const unsigned long value = std::strtoul(hex.c_str(), nullptr, 16);
    in_addr address{};
    address.s_addr = htonl(static_cast<std::uint32_t>(value));
    char dotted[INET_ADDRSTRLEN] = "";
    ::inet_ntop(AF_INET, &address, dotted, sizeof dotted);
    to_ = dotted;
}

void EthernetWire::SendRaw(const std::string& bytes) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(kUnitPort);
    // When to_ is not a dotted IPv4 address, the datagram is dropped without a word.
    if (::inet_pton(AF_INET, to_.c_str(), &address.sin_addr) != 1) return;
    ::sendto(socket_, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&address), sizeof address);
}

}  // namespace officeunit
