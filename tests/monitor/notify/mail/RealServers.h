#pragma once
// Real servers from Debian's packages, started by the tests on this
// machine's loopback addresses and ended when the test ends: an SMTP
// server (aiosmtpd), a POP3 server (dovecot, under its own configuration
// in a folder of its own), a DNS server (dnsmasq), and a certificate
// authority of the test's own made with openssl.
#include <QProcess>

#include <memory>
#include <string>
#include <vector>

namespace realservers {

// A server program, ended (terminated, then killed) when this goes.
class ServerProcess {
public:
    ~ServerProcess();
    // Starts program; false with *why when it cannot run or ends at once.
    bool Start(const std::string& program, const std::vector<std::string>& args, std::string* why);
    // The first line the program printed (waits up to ms for it).
    std::string FirstLine(int ms);
    std::string Output();
    void Stop();

private:
    std::unique_ptr<QProcess> process_;
};

// A fresh authority and a server certificate it signed for "localhost",
// 127.0.0.1 and the extra IP addresses given.
struct TestAuthority {
    std::string caPem, certPem, keyPem;
    bool Make(const std::string& folder, const std::vector<std::string>& ips, std::string* why);
};

// A port nobody listens on now (type: SOCK_STREAM or SOCK_DGRAM).
int FreePort(int type);
// Waits until something accepts TCP connections at host:port.
bool WaitForTcp(const std::string& host, int port, int ms);

class SmtpServer {
public:
    // mode: plain, auth, starttls, tls.
    bool Start(const std::string& mode, const std::string& folder, const TestAuthority* tls,
               const std::string& user, const std::string& password, std::string* why,
               const std::string& host = "127.0.0.1", int port = 0);
    int port() const { return port_; }
    // The messages received so far, as received; and their envelopes.
    std::vector<std::string> Messages() const;
    std::vector<std::string> Envelopes() const;
    // What reached it besides: a line for each connection taken, and
    // "user password" for each login offered ("" for none).
    std::string Connections() const;
    std::string Logins() const;

private:
    ServerProcess process_;
    std::string folder_;
    int port_ = 0;
};

class Pop3Server {
public:
    // With tls, STLS is offered and the login taken only after it.
    bool Start(const std::string& user, const std::string& password, std::string* why,
               const TestAuthority* tls = nullptr);
    ~Pop3Server();
    int port() const { return port_; }

private:
    ServerProcess process_;
    std::string folder_;
    int port_ = 0;
};

class DnsServer {
public:
    bool Start(const std::string& folder, const std::vector<std::string>& mxHosts, std::string* why);
    int port() const { return port_; }

private:
    ServerProcess process_;
    int port_ = 0;
};

}  // namespace realservers
