/*
 * Finds a domain's mail exchanger by sending one MX question over UDP to the first nameserver read
 * from a resolv.conf-style file. All state lives in one module-wide ModuleState: the DNS settings,
 * read on demand and kept until ForgetSettings or SetResolvConfPath clears them, and the result of
 * the last question for Result(). MXQuery encodes the name and exchanges one datagram, whose reply
 * counts only when ParseMxReply accepts it with the question's identifier. When a subdomain of the
 * computer's own domain has no exchanger, it asks again for the parent.
 */
#include "monitor/notify/mail/modMXQuery.h"

#include "common/RuntimeError.h"
#include "platform/NetworkLookup.h"

#include <fstream>
#include <random>
#include <sstream>

namespace mail::modMXQuery {
namespace {

constexpr std::int64_t kError = 20000;
constexpr std::size_t kLongestReply = 2048;

struct ModuleState {
    std::string resolvConf = "/etc/resolv.conf";
    int port = 53;
    int timeoutMs = 5000;
    DnsSettings settings;
    bool discovered = false;
    MXResult result;
};

ModuleState& State() {
    static ModuleState state;
    return state;
}

RuntimeError MxError(const std::string& text) { return RuntimeError(kError, "MXQuery", text); }

// Keeps the last two labels, so "mail.corp.example.com" gives "example.com". A name with one dot,
// with no dot, or with only a leading dot comes back whole.
std::string LastTwoLabels(const std::string& domain) {
    const std::size_t last = domain.rfind('.');
    if (last == std::string::npos || last == 0) return domain;
    const std::size_t before = domain.rfind('.', last - 1);
    return before == std::string::npos ? domain : domain.substr(before + 1);
}

// The last domain line wins, and the first word of the first search line is used only when there
// is none. With neither, the first server's reverse name loses its first label:
// "ns1.corp.example.com" gives "corp.example.com".
void Discover() {
    ModuleState& s = State();
    s.settings = {};
    std::ifstream file(s.resolvConf);
    std::string searchDomain;
    for (std::string line; std::getline(file, line);) {
        std::istringstream words(line);
        std::string keyword, value;
        words >> keyword >> value;
        if (keyword == "nameserver" && !value.empty()) s.settings.servers.push_back(value);
        else if (keyword == "domain" && !value.empty()) s.settings.domain = value;
        else if (keyword == "search" && !value.empty() && searchDomain.empty()) searchDomain = value;
    }
    if (s.settings.domain.empty()) s.settings.domain = searchDomain;
    if (s.settings.domain.empty() && !s.settings.servers.empty()) {
        const std::string host = platform::net::ReverseLookup(s.settings.servers.front());
        const std::size_t dot = host.find('.');
        if (dot != std::string::npos) s.settings.domain = host.substr(dot + 1);
    }
    if (!s.settings.domain.empty() && s.settings.domain.back() == '.') s.settings.domain.pop_back();
    s.settings.tail = LastTwoLabels(s.settings.domain);
    s.discovered = true;
}

std::uint16_t RandomId() {
    std::random_device device;
    return static_cast<std::uint16_t>(std::uniform_int_distribution<int>(0, 0xFFFF)(device));
}

}  // namespace

std::string MXQuery(const std::string& domain) {
    ModuleState& s = State();
    // Cleared first, so after a failure or an empty reply Result() never shows an earlier
    // question's answer.
    s.result = {};
    // Discover runs whenever no server is held, so a file without nameserver lines is read again
    // at each question.
    if (s.settings.servers.empty()) Discover();
    if (s.settings.servers.empty()) throw MxError("No DNS entries found, MX Query cannot contine.");
    const std::string name = domain.empty() ? s.settings.domain : domain;
    // For example, "a.io" (four characters) is refused.
    if (name.size() <= 4) throw MxError("No Valid Domain Specified");
    const std::optional<std::string> encoded = dns::EncodeName(name);
    if (!encoded) throw MxError("No Valid Domain Specified");

    // A random identifier: a reply from anyone who did not see the
    // question is not taken for its answer.
    const std::uint16_t id = RandomId();
    std::optional<dns::MxReply> answer;
    const platform::net::DatagramResult exchange = platform::net::ExchangeDatagram(
        s.settings.servers.front(), s.port, dns::BuildMxQuery(id, *encoded), kLongestReply, s.timeoutMs,
        [&](const std::string& reply) {
            answer = dns::ParseMxReply(reply, id, name);
            return answer.has_value();
        });
    switch (exchange.outcome) {
        case platform::net::DatagramOutcome::SendFailed: throw MxError("Problem sending MX query");
        case platform::net::DatagramOutcome::ReceiveFailed: throw MxError("Problem receiving MX query");
        case platform::net::DatagramOutcome::SocketFailed:
        // No socket, or no reply in time, gives "" rather than an error.
        case platform::net::DatagramOutcome::TimedOut: return "";
        case platform::net::DatagramOutcome::Reply: break;
    }
    if (answer->answerCount > 0) {
        s.result.best = answer->best;
        s.result.list = answer->records;
        s.result.count = static_cast<int>(answer->records.size());
        return s.result.best;
    }
    // With tail "example.com", "a.b.example.com" is retried as "b.example.com" and then as
    // "example.com". There the tail starts at 0, so the search ends with "".
    const std::string& tail = s.settings.tail;
    const std::size_t found = tail.empty() ? std::string::npos : name.find(tail);
    if (found != std::string::npos && found > 0) {
        const std::size_t dot = name.find('.');
        if (dot != std::string::npos && dot + 1 < name.size()) return MXQuery(name.substr(dot + 1));
    }
    return "";
}

const MXResult& Result() { return State().result; }
const DnsSettings& Settings() { return State().settings; }

void SetResolvConfPath(const std::string& path) {
    State().resolvConf = path;
    ForgetSettings();
}

void SetServerPort(int port) { State().port = port; }
void SetReplyTimeoutMs(int ms) { State().timeoutMs = ms; }

void ForgetSettings() {
    State().settings = {};
    State().discovered = false;
}

}  // namespace mail::modMXQuery
