#pragma once
// The few network look-ups of the mail client and the MX query: the local
// host name, name resolution and its reverse, one ICMP echo, and one UDP
// question with its answer. Each call waits (without handling events) for
// at most the time it is given.
#include <functional>
#include <optional>
#include <string>

namespace platform::net {

// The machine's host name; "" when it has none.
std::string LocalHostName();
// The first IPv4 address of a name as dotted text; "" when it does not resolve.
std::string ResolveIPv4(const std::string& name);
// The name of an address (dotted IPv4 or IPv6 text); "" when it has none.
std::string ReverseLookup(const std::string& address);

struct PingReply {
    std::string from;      // the replying address, dotted
    int roundTripMs = 0;
    std::string data;      // the data that came back
};
// One echo request to a dotted IPv4 address; nullopt when no reply came in
// time, or the machine does not let this user send one.
std::optional<PingReply> PingIPv4(const std::string& address, const std::string& data, int timeoutMs);

enum class DatagramOutcome { Reply, SocketFailed, SendFailed, ReceiveFailed, TimedOut };
struct DatagramResult {
    DatagramOutcome outcome = DatagramOutcome::TimedOut;
    std::string reply;
};
// Sends one datagram to host:port (an address, or a name resolved first)
// and waits for the first datagram from exactly that address and port that
// accept() takes (others are dropped, so a stranger's datagram cannot end
// the wait); at most maxBytes of it are read.
DatagramResult ExchangeDatagram(const std::string& host, int port, const std::string& payload,
                                std::size_t maxBytes, int timeoutMs,
                                const std::function<bool(const std::string&)>& accept);

}  // namespace platform::net
