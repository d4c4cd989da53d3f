/*
 * Runs real servers as child processes for mail tests: a Python SMTP server, dovecot for POP3,
 * dnsmasq serving MX records, and an openssl-made authority for TLS certificates. ServerProcess
 * holds one QProcess with merged output channels; each server class chooses or learns its port and
 * starts through it, the SMTP server reporting its port as its first output line and dovecot being
 * polled with TCP connects until it answers. Failures return false and, when why is given, a
 * reason. The SMTP server leaves each message in numbered files that Messages and Envelopes read
 * back.
 */
#include "tests/monitor/notify/mail/RealServers.h"

#include "tests/support/TestEnv.h"

#include <QStringList>

#include <arpa/inet.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace realservers {
namespace {

QStringList ToQt(const std::vector<std::string>& args) {
    QStringList list;
    for (const std::string& a : args) list << QString::fromStdString(a);
    return list;
}

// Run waits up to 60 s; a time-out, a crash or a nonzero exit code all count as failure, with the
// merged output put into why.
bool Run(const std::string& program, const std::vector<std::string>& args, std::string* why) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QString::fromStdString(program), ToQt(args));
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (why) *why = program + " failed: " + p.readAll().toStdString();
        return false;
    }
    return true;
}

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

ServerProcess::~ServerProcess() { Stop(); }

bool ServerProcess::Start(const std::string& program, const std::vector<std::string>& args, std::string* why) {
    // The existence check gives a clearer reason than a failed start would.
    if (!std::filesystem::exists(program)) {
        if (why) *why = program + " is not installed (scripts/install-deps.sh installs it)";
        return false;
    }
    process_ = std::make_unique<QProcess>();
    process_->setProcessChannelMode(QProcess::MergedChannels);
    process_->start(QString::fromStdString(program), ToQt(args));
    if (!process_->waitForStarted(10000)) {
        if (why) *why = program + " could not be started: " + process_->errorString().toStdString();
        // On failure process_ is dropped, so FirstLine and Output return empty strings and Stop
        // does nothing.
        process_.reset();
        return false;
    }
    return true;
}

// FirstLine polls in 100 ms steps until a whole line is waiting, the process stops or the deadline
// passes, and returns that line trimmed, or an empty string.
std::string ServerProcess::FirstLine(int ms) {
    if (!process_) return "";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!process_->canReadLine() && process_->state() == QProcess::Running &&
           std::chrono::steady_clock::now() < deadline)
        process_->waitForReadyRead(100);
    if (!process_->canReadLine()) return "";
    return process_->readLine().trimmed().toStdString();
}

std::string ServerProcess::Output() { return process_ ? process_->readAll().toStdString() : ""; }

// Stop asks the process to terminate, kills it if it has not ended within 5 s, waits up to 5 s
// more, and then drops it, so a second call does nothing.
void ServerProcess::Stop() {
    if (!process_) return;
    if (process_->state() != QProcess::NotRunning) {
        process_->terminate();
        if (!process_->waitForFinished(5000)) {
            process_->kill();
            process_->waitForFinished(5000);
        }
    }
    process_.reset();
}

// Make runs openssl three times, each step only if the one before succeeded: a self-signed
// authority, a key and request for CN localhost, and the server certificate signed by the
// authority with the names from ext.cnf; both certificates last two days and the keys are left
// unencrypted.
bool TestAuthority::Make(const std::string& folder, const std::vector<std::string>& ips, std::string* why) {
    const std::string openssl = "/usr/bin/openssl";
    caPem = folder + "/ca.pem";
    certPem = folder + "/server.pem";
    keyPem = folder + "/server.key";
    const std::string caKey = folder + "/ca.key", csr = folder + "/server.csr", ext = folder + "/ext.cnf";
    std::string names = "subjectAltName=DNS:localhost,IP:127.0.0.1";
    for (const std::string& ip : ips) names += ",IP:" + ip;
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // openssl reads it.
    std::ofstream(ext) << names << "\n";
    const std::vector<std::string> ec = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
    // with returns a copy of a with b appended.
    auto with = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    return Run(openssl,
               with(with({"req", "-x509"}, ec),
                    {"-keyout", caKey, "-out", caPem, "-days", "2", "-subj", "/CN=Quorvane Mail Test Authority"}),
               why) &&
           Run(openssl, with(with({"req"}, ec), {"-keyout", keyPem, "-out", csr, "-subj", "/CN=localhost"}), why) &&
           Run(openssl,
               {"x509", "-req", "-in", csr, "-CA", caPem, "-CAkey", caKey, "-CAcreateserial", "-out", certPem,
                "-days", "2", "-extfile", ext},
               why);
}

// Binding to port 0, as the zeroed address leaves it, lets the kernel choose a free loopback port
// for that socket type; getsockname reads it back and the socket is closed so the server can bind
// the port itself.
int FreePort(int type) {
    const int fd = ::socket(AF_INET, type, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

// A fresh socket is used for each attempt, every 50 ms until the deadline; host must be a dotted
// IPv4 address for inet_pton.
bool WaitForTcp(const std::string& host, int port, int ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < deadline) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<std::uint16_t>(port));
        ::inet_pton(AF_INET, host.c_str(), &a.sin_addr);
        const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        ::close(fd);
        if (ok) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// The script gets the mode, output folder, credentials, host and port, plus the certificate and
// key when tls is given, and announces the port it listens on as its first output line.
bool SmtpServer::Start(const std::string& mode, const std::string& folder, const TestAuthority* tls,
                       const std::string& user, const std::string& password, std::string* why,
                       const std::string& host, int port) {
    folder_ = folder;
    std::vector<std::string> args = {qvtest::SourceFolder() + "/tests/monitor/notify/mail/servers/smtp_server.py",
                                     "--mode", mode, "--out", folder, "--user", user, "--password", password,
                                     "--host", host, "--port", std::to_string(port)};
    if (tls) args.insert(args.end(), {"--cert", tls->certPem, "--key", tls->keyPem});
    // Debian's own interpreter, where the server's package is installed.
    if (!process_.Start("/usr/bin/python3", args, why)) return false;
    const std::string line = process_.FirstLine(15000);
    // A line such as "2525" gives port 2525; no line within 15 s, or text that is not a number,
    // gives 0, and the reason quotes the line and the remaining output.
    port_ = std::atoi(line.c_str());
    if (port_ <= 0) {
        if (why) *why = "the SMTP server did not start: " + line + process_.Output();
        return false;
    }
    return true;
}

// Files are read in order from 1 up to the first number with no .env file, and both readers test
// for .env, so Messages and Envelopes return the same count.
std::vector<std::string> SmtpServer::Messages() const {
    std::vector<std::string> messages;
    for (int n = 1; std::filesystem::exists(folder_ + "/" + std::to_string(n) + ".env"); ++n)
        messages.push_back(ReadWhole(folder_ + "/" + std::to_string(n) + ".eml"));
    return messages;
}

std::vector<std::string> SmtpServer::Envelopes() const {
    std::vector<std::string> envelopes;
    for (int n = 1; std::filesystem::exists(folder_ + "/" + std::to_string(n) + ".env"); ++n)
        envelopes.push_back(ReadWhole(folder_ + "/" + std::to_string(n) + ".env"));
    return envelopes;
}

std::string SmtpServer::Connections() const { return ReadWhole(folder_ + "/connections"); }

std::string SmtpServer::Logins() const { return ReadWhole(folder_ + "/logins"); }

bool Pop3Server::Start(const std::string& user, const std::string& password, std::string* why,
                       const TestAuthority* tls) {
    // A folder that dovecot's own users can reach (the test's folders are private).
    char pattern[] = "/tmp/qv-dovecot-XXXXXX";
    // mkdtemp replaces the XXXXXX in pattern with the name of the folder it created.
    if (::mkdtemp(pattern) == nullptr) {
        if (why) *why = "no folder for dovecot";
        return false;
    }
    folder_ = pattern;
    ::chmod(folder_.c_str(), 0755);
    std::filesystem::create_directories(folder_ + "/run");
    std::filesystem::create_directories(folder_ + "/state");
    std::filesystem::create_directories(folder_ + "/home");
    // The TCP port is written into the pop3 listener of the configuration below.
    port_ = FreePort(SOCK_STREAM);
    // As root, dovecot runs its parts as its own users; as anyone else,
    // every part runs as that user.
    const bool root = ::geteuid() == 0;
    const passwd* me = ::getpwuid(::geteuid());
    // When not root, the current user's name serves for both users, and me is read only in that
    // case.
    const std::string loginUser = root ? "dovenull" : me->pw_name;
    const std::string internalUser = root ? "dovecot" : me->pw_name;
    if (root) {
        // The home folder is handed to the dovecot user so its parts can make the users' maildirs
        // there.
        if (const passwd* dove = ::getpwnam("dovecot")) ::chown((folder_ + "/home").c_str(), dove->pw_uid, dove->pw_gid);
    }
    // The users file holds one entry, user:{PLAIN}password, read by the passwd-file passdb with
    // the PLAIN scheme.
    std::ofstream(folder_ + "/users") << user << ":{PLAIN}" << password << "\n";
    std::ofstream conf(folder_ + "/dovecot.conf");
    // With tls, SSL is required and plaintext login refused, certificate and key being read from
    // the files named after '<'; without tls, SSL is off and PLAIN login over the open connection
    // is allowed. Each user's home and maildir lie under the temporary folder.
    conf << "base_dir = " << folder_ << "/run\n"
         << "state_dir = " << folder_ << "/state\n"
         << "log_path = " << folder_ << "/dovecot.log\n"
         << "protocols = pop3\n"
         << "listen = 127.0.0.1\n"
         << (tls ? "ssl = required\nssl_cert = <" + tls->certPem + "\nssl_key = <" + tls->keyPem + "\n"
                 : std::string("ssl = no\n"))
         << "disable_plaintext_auth = " << (tls ? "yes" : "no") << "\n"
         << "auth_mechanisms = plain\n"
         << "first_valid_uid = 1\n"
         << "default_login_user = " << loginUser << "\n"
         << "default_internal_user = " << internalUser << "\n"
         << "passdb {\n  driver = passwd-file\n  args = scheme=PLAIN " << folder_ << "/users\n}\n"
         << "userdb {\n  driver = static\n  args = uid=" << internalUser << " gid=" << internalUser
         << " home=" << folder_ << "/home/%u\n}\n"
         << "mail_location = maildir:" << folder_ << "/home/%u/Maildir\n"
         << "service pop3-login {\n  inet_listener pop3 {\n    address = 127.0.0.1\n    port = " << port_
         << "\n  }\n}\n"
         << "service imap-login {\n  inet_listener imap {\n    port = 0\n  }\n}\n";
    conf.close();
    if (!process_.Start("/usr/sbin/dovecot", {"-F", "-c", folder_ + "/dovecot.conf"}, why)) return false;
    // Readiness is a successful TCP connect within 15 s; on failure the reason adds dovecot's log
    // to its output.
    if (!WaitForTcp("127.0.0.1", port_, 15000)) {
        if (why) *why = "dovecot did not start: " + process_.Output() + ReadWhole(folder_ + "/dovecot.log");
        return false;
    }
    return true;
}

Pop3Server::~Pop3Server() {
    // The process is stopped first so that the folder is no longer in use when it is removed.
    process_.Stop();
    // folder_ stays empty when mkdtemp failed, and then nothing is removed.
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
}

bool DnsServer::Start(const std::string& folder, const std::vector<std::string>& mxHosts, std::string* why) {
    port_ = FreePort(SOCK_DGRAM);
    std::vector<std::string> args = {"--keep-in-foreground", "--conf-file=/dev/null", "--port=" + std::to_string(port_),
                                     "--listen-address=127.0.0.1", "--bind-interfaces", "--no-resolv", "--no-hosts",
                                     "--pid-file=" + folder + "/dnsmasq.pid"};
    for (const std::string& mx : mxHosts) args.push_back("--mx-host=" + mx);
    return process_.Start("/usr/sbin/dnsmasq", args, why);
}

}  // namespace realservers
