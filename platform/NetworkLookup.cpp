/*
 * Blocking network helpers built on POSIX calls: the host name, forward and reverse lookups, a
 * single ICMP echo, and one UDP request that waits for its reply. Each waiting call fixes a
 * steady-clock deadline up front and polls with MsLeft of it, so skipped packets never stretch the
 * wait. Every socket is held by an Fd, which closes it on each return path. Resolve, Checksum and
 * SameEndpoint serve PingIPv4 and ExchangeDatagram.
 */
#include "platform/NetworkLookup.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform::net {
namespace {

using Steady = std::chrono::steady_clock;

int MsLeft(Steady::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Steady::now()).count();
    // The value is clamped to zero, so a passed deadline makes poll return at once instead of
    // getting a negative value, which would make it wait without end.
    return left > 0 ? static_cast<int>(left) : 0;
}

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { if (fd_ >= 0) ::close(fd_); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

std::uint16_t Checksum(const unsigned char* data, std::size_t size) {
    std::uint32_t sum = 0;
    // Big-endian 16-bit words are summed in 32 bits, and an odd last byte counts as the high byte
    // of a word, so bytes 01 02 03 add 0x0102 and 0x0300.
    for (std::size_t i = 0; i + 1 < size; i += 2) sum += static_cast<std::uint32_t>(data[i] << 8 | data[i + 1]);
    if (size % 2 != 0) sum += static_cast<std::uint32_t>(data[size - 1] << 8);
    while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<std::uint16_t>(~sum);
}

struct Resolved {
    sockaddr_storage address{};
    socklen_t length = 0;
    int family = AF_INET;
};

std::optional<Resolved> Resolve(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    // Only the first address the resolver lists is kept. With AF_UNSPEC it may be IPv6, and the
    // socket is then made for that family.
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || found == nullptr)
        return std::nullopt;
    Resolved r;
    std::memcpy(&r.address, found->ai_addr, found->ai_addrlen);
    r.length = found->ai_addrlen;
    r.family = found->ai_family;
    ::freeaddrinfo(found);
    return r;
}

bool SameEndpoint(const sockaddr_storage& a, const sockaddr_storage& b) {
    if (a.ss_family != b.ss_family) return false;
    if (a.ss_family == AF_INET) {
        const auto& x = reinterpret_cast<const sockaddr_in&>(a);
        const auto& y = reinterpret_cast<const sockaddr_in&>(b);
        return x.sin_port == y.sin_port && x.sin_addr.s_addr == y.sin_addr.s_addr;
    }
    // Any family other than IPv4 is compared as IPv6.
    const auto& x = reinterpret_cast<const sockaddr_in6&>(a);
    const auto& y = reinterpret_cast<const sockaddr_in6&>(b);
    return x.sin6_port == y.sin6_port && std::memcmp(&x.sin6_addr, &y.sin6_addr, sizeof x.sin6_addr) == 0;
}

}  // namespace

std::string LocalHostName() {
    char name[256] = {};
    // One byte is held back and the buffer is zeroed, so a truncated name still ends in a zero;
    // strnlen bounds the length in any case.
    if (::gethostname(name, sizeof name - 1) != 0) return "";
    return std::string(name, ::strnlen(name, sizeof name));
}

std::string ResolveIPv4(const std::string& name) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    // An empty name returns "" before the resolver is asked; otherwise the first IPv4 result comes
    // back as dotted text.
    if (name.empty() || ::getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) return "";
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr, text, sizeof text);
    ::freeaddrinfo(found);
    return text;
}

std::string ReverseLookup(const std::string& address) {
    sockaddr_storage sa{};
    socklen_t length = 0;
    if (::inet_pton(AF_INET, address.c_str(), &reinterpret_cast<sockaddr_in&>(sa).sin_addr) == 1) {
        sa.ss_family = AF_INET;
        length = sizeof(sockaddr_in);
    } else if (::inet_pton(AF_INET6, address.c_str(), &reinterpret_cast<sockaddr_in6&>(sa).sin6_addr) == 1) {
        sa.ss_family = AF_INET6;
        length = sizeof(sockaddr_in6);
    } else {
        return "";
    }
    char host[NI_MAXHOST] = {};
    // NI_NAMEREQD makes an address without a name fail, so the caller gets "" rather than the
    // address echoed back as text.
    if (::getnameinfo(reinterpret_cast<sockaddr*>(&sa), length, host, sizeof host, nullptr, 0, NI_NAMEREQD) != 0)
        return "";
    return host;
}

std::optional<PingReply> PingIPv4(const std::string& address, const std::string& data, int timeoutMs) {
    sockaddr_in target{};
    target.sin_family = AF_INET;
    if (::inet_pton(AF_INET, address.c_str(), &target.sin_addr) != 1) return std::nullopt;
    // An unprivileged echo socket where the system allows one, else a raw one.
    bool raw = false;
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (fd < 0) {
        fd = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
        raw = true;
    }
    if (fd < 0) return std::nullopt;
    Fd socket(fd);

    const std::uint16_t id = static_cast<std::uint16_t>(::getpid());
    // The eight-byte echo header holds the type, code 0, the checksum, an identifier from the
    // process id and sequence 1. The checksum is computed while its field is still zero, then
    // stored high byte first.
    std::string packet(8, '\0');
    packet[0] = static_cast<char>(ICMP_ECHO);
    packet[4] = static_cast<char>(id >> 8);
    packet[5] = static_cast<char>(id & 0xFF);
    packet[7] = 1;  // sequence
    packet += data;
    const std::uint16_t sum = Checksum(reinterpret_cast<const unsigned char*>(packet.data()), packet.size());
    packet[2] = static_cast<char>(sum >> 8);
    packet[3] = static_cast<char>(sum & 0xFF);

    const auto start = Steady::now();
    const auto deadline = start + std::chrono::milliseconds(timeoutMs);
    if (::sendto(fd, packet.data(), packet.size(), 0, reinterpret_cast<sockaddr*>(&target), sizeof target) < 0)
        return std::nullopt;
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, MsLeft(deadline));
        // A timeout or any poll failure, an interrupted one included, ends the ping with nullopt.
        if (ready <= 0) return std::nullopt;
        char buffer[278 + 60];
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        const ssize_t got = ::recvfrom(fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
        if (got <= 0) continue;
        std::size_t at = 0;
        if (raw) {
            if (got < 20) continue;
            // A raw socket delivers the IP header too. Its length is the low nibble of the first
            // byte times four, which is 20 bytes for 0x45.
            at = static_cast<std::size_t>(buffer[0] & 0x0F) * 4;
        }
        // Anything shorter than the IP header plus the eight-byte echo header is not a reply that
        // can be read.
        if (static_cast<std::size_t>(got) < at + 8) continue;
        const auto* icmp = reinterpret_cast<const unsigned char*>(buffer + at);
        // A raw socket sees every echo of the machine: only ours counts.
        if (icmp[0] != ICMP_ECHOREPLY) continue;
        // The identifier is checked only on the raw socket; the datagram socket gets no IP header,
        // and at stays 0.
        if (raw && (icmp[4] << 8 | icmp[5]) != id) continue;
        if (from.sin_addr.s_addr != target.sin_addr.s_addr) continue;
        PingReply reply;
        char text[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
        reply.from = text;
        // The round trip counts from before sendto, so it includes the send itself.
        reply.roundTripMs = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(Steady::now() - start).count());
        reply.data.assign(buffer + at + 8, static_cast<std::size_t>(got) - at - 8);
        return reply;
    }
}

DatagramResult ExchangeDatagram(const std::string& host, int port, const std::string& payload,
                                std::size_t maxBytes, int timeoutMs,
                                const std::function<bool(const std::string&)>& accept) {
    DatagramResult result;
    const std::optional<Resolved> server = Resolve(host, port);
    // A name that does not resolve reports SocketFailed, the same as a socket that cannot be made.
    if (!server) {
        result.outcome = DatagramOutcome::SocketFailed;
        return result;
    }
    const int fd = ::socket(server->family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        result.outcome = DatagramOutcome::SocketFailed;
        return result;
    }
    Fd socket(fd);
    if (::sendto(fd, payload.data(), payload.size(), 0, reinterpret_cast<const sockaddr*>(&server->address),
                 server->length) != static_cast<ssize_t>(payload.size())) {
        result.outcome = DatagramOutcome::SendFailed;
        return result;
    }
    const auto deadline = Steady::now() + std::chrono::milliseconds(timeoutMs);
    // recvfrom cuts a datagram longer than maxBytes to maxBytes, so the reply holds at most that
    // many bytes.
    std::string buffer(maxBytes, '\0');
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, MsLeft(deadline));
        if (ready == 0) {
            result.outcome = DatagramOutcome::TimedOut;
            return result;
        }
        if (ready < 0 && errno == EINTR) continue;
        sockaddr_storage from{};
        socklen_t fromLength = sizeof from;
        // A failed poll goes on as a receive of -1, so its errno meets the same test below.
        const ssize_t got = ready < 0 ? -1
                                      : ::recvfrom(fd, buffer.data(), buffer.size(), 0,
                                                   reinterpret_cast<sockaddr*>(&from), &fromLength);
        if (got < 0) {
            // A port that refuses (ICMP unreachable) ends the wait as a failed receive.
            if (errno == EINTR || errno == EAGAIN) continue;
            result.outcome = DatagramOutcome::ReceiveFailed;
            return result;
        }
        // Datagrams from any other address or port are dropped, and so are replies that accept
        // refuses, until the deadline gives TimedOut.
        if (!SameEndpoint(from, server->address)) continue;
        std::string reply(buffer.data(), static_cast<std::size_t>(got));
        if (!accept(reply)) continue;
        result.outcome = DatagramOutcome::Reply;
        result.reply = std::move(reply);
        return result;
    }
}

}  // namespace platform::net
