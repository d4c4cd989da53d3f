#pragma once
// The mail exchanger of a domain, asked directly of the computer's first
// DNS server (the first "nameserver" of /etc/resolv.conf) over UDP: one MX
// question, the exchanger with the lowest preference kept. An answer
// without exchangers for a subdomain of the computer's own domain leads
// to a question for the parent domain.
#include "monitor/notify/mail/DnsMessage.h"

#include <string>
#include <vector>

namespace mail::modMXQuery {

// What the system says, read once at the first question.
struct DnsSettings {
    std::vector<std::string> servers;
    std::string domain;  // the computer's DNS domain
    std::string tail;    // its last two labels
};

// The answers of the last question.
struct MXResult {
    std::string best;
    std::vector<dns::MxRecord> list;  // by preference
    int count = 0;
};

// The best exchanger's name, or "" (no answer, no exchanger, no reply in
// time, no socket). An empty domain asks for the computer's own. Raises
// RuntimeError 20000 (source "MXQuery") for no DNS server, a domain of
// four characters or fewer, or a question that cannot be sent or whose
// reply cannot be received.
std::string MXQuery(const std::string& domain);
const MXResult& Result();
const DnsSettings& Settings();

// Where the DNS settings come from, the server's port and how long a
// reply is waited for (tests point these at their own server).
void SetResolvConfPath(const std::string& path);
void SetServerPort(int port);
void SetReplyTimeoutMs(int ms);
// Forgets the settings read, so the next question reads them again.
void ForgetSettings();

}  // namespace mail::modMXQuery
