// The mail client and the MX query against real servers started on this
// machine: aiosmtpd (plain, AUTH LOGIN, STARTTLS, TLS at once), dovecot for
// POP3 before SMTP, dnsmasq answering MX questions. The message a server
// receives is compared byte for byte with the fixture.
#include "monitor/core/logs/DiagnosticLogs.h"
#include "monitor/mainwindow/fMain.h"
#include "monitor/core/settings/AppSettings.h"
#include "common/DataFolders.h"
#include "monitor/notify/mail/MailParts.h"
#include "monitor/notify/mail/window/MailSeams.h"
#include "monitor/notify/mail/StoredPassword.h"
#include "monitor/notify/mail/modMXQuery.h"
#include "monitor/notify/settings/window/Config.h"
#include "platform/ProfileFile.h"
#include "platform/StreamSocket.h"
#include "platform/UserStore.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "platform/testing/TableProbe.h"
#include "tests/monitor/notify/mail/MailTestSupport.h"
#include "tests/monitor/notify/mail/RealServers.h"
#include "tests/support/PlantedFiles.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>

namespace {

using realservers::SmtpServer;
using realservers::TestAuthority;

constexpr const char* kFrom = "L2.Mary.Jones.5551234567@example.com";

// The notification of the fixture, to a server on this machine.
void Notification(mail::clsSendMail& c, int port) {
    c.Delimiter(",");
    c.SMTPHost("localhost");
    c.SMTPPort(port);
    c.from(kFrom);
    c.Recipient("desk@example.com");
    c.Subject("Caller");
    c.Message("Line2\r\nMary Jones\r\n(555) 123-4567\r\nMarch 05, 2026 - 2:07PM");
    c.MaxRecipients(15);
}

void LogIn(mail::clsSendMail& c) {
    c.UseAuthentication(true);
    c.Username("desk");
    c.Password("Open Sesame 1");
}

// The fixture as a server named "localhost" receives it.
std::string Expected() {
    std::string text = qvtest::DataFile("mail/notification.eml");
    const std::string scripted = "@smtp.example.com>";
    text.replace(text.find(scripted), scripted.size(), "@localhost>");
    return text;
}

class RealServersTest : public ::testing::Test {
protected:
    RealServersTest() : clock(mailtest::StampTime()) {
        std::remove(platform::userstore::StorePath(DataFolders::kApplicationTitle).c_str());
        mailtest::FixIdentifiers(client);
        mailtest::Record(client, events);
    }
    ~RealServersTest() override { modMain::SetLogFolder(""); }
    void StartSmtp(const std::string& mode, const TestAuthority* tls = nullptr, const std::string& host = "127.0.0.1",
                   int port = 0) {
        std::string why;
        if (!smtp.Start(mode, dir.path(), tls, "desk", "Open Sesame 1", &why, host, port)) FAIL() << why;
    }
    // The notification to a plain server, after a POP3 login as "desk".
    void SendAfterPop3(int pop3Port) {
        StartSmtp("plain");
        Notification(client, smtp.port());
        client.POP3Host("localhost");
        client.POP3Port(pop3Port);
        client.UsePopAuthentication(true);
        client.Username("desk");
        client.Password("Open Sesame 1");
        client.Send();
    }
    TestAuthority Authority(const std::string& name, const std::vector<std::string>& ips = {}) {
        TestAuthority ca;
        std::string why;
        std::filesystem::create_directories(dir / name);
        EXPECT_TRUE(ca.Make(dir / name, ips, &why)) << why;
        return ca;
    }

    // The data folder's settings file with the mail of a call on line 2
    // to localhost:port, logged in over STARTTLS as "desk", the password
    // stored as typed in the settings for that server.
    std::string MailSettings(int port) {
        QDir().mkpath(QString::fromStdString(DataFolders::DataPath()));
        const std::string ini = DataFolders::DataPath() + "/Quorvane.ini";
        const std::string server = "localhost:" + std::to_string(port);
        const auto stored = mail::StoredFormOf("Open Sesame 1", mail::BindingNamed(server, "desk"));
        EXPECT_TRUE(stored.has_value());
        Set(ini, "Email", "MailOnlyLines", "|2|");
        Set(ini, "Email", "SMTPSERVER", server);
        Set(ini, "Email", "TOIDS", "desk@example.com");
        Set(ini, "Email", "REPLYTO", "[CID]@example.com");
        Set(ini, "Email", "Authenticate", "1");
        Set(ini, "Email", "Login", "desk");
        Set(ini, "Email", "Password", stored.value_or(""));
        Set(ini, "Email", "CIDisSubject", "1");
        modMain::SetLogFolder(dir.path());
        return ini;
    }
    static void Set(const std::string& ini, const char* section, const char* key, const std::string& value) {
        ASSERT_TRUE(platform::profile::WriteString(ini, section, key, value));
    }
    // The data folder as the install step makes it, root:office 2775, on a
    // path the office group can walk.
    static void ShareDataFolder() {
        QDir().mkpath(QString::fromStdString(DataFolders::DataPath()));
        for (std::string folder = DataFolders::DataPath(); folder.size() > qvtest::ProcessRoot().size();
             folder = folder.substr(0, folder.rfind('/')))
            ASSERT_EQ(::chmod(folder.c_str(), 0755), 0) << folder;
        ASSERT_EQ(::chmod(qvtest::ProcessRoot().c_str(), 0755), 0);
        ASSERT_TRUE(qvtest::ShareWithOfficeGroup(DataFolders::DataPath()));
    }
    // What another member of the data folder's group writes into the shared
    // settings file, as his own user (as this user where there is no
    // other: a run without root).
    static void SetAsGroupMember(const std::string& ini, const char* section, const char* key,
                                 const std::string& value) {
        if (!qvtest::SecondUserSkipReason().empty()) return Set(ini, section, key, value);
        const int written = qvtest::ExitCodeOf(qvtest::StartAsUser(
            qvtest::kOtherUser, [&] { return platform::profile::WriteString(ini, section, key, value); }));
        ASSERT_EQ(written, 0) << "the other user's write of the settings failed";
        struct stat st {};
        ASSERT_EQ(::stat(ini.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, qvtest::kOtherUser) << "the settings are not the other user's file now";
    }
    std::unique_ptr<mainwindow::fMain> WindowOn(const std::string& ini) {
        mainwindow::fMainSeams seams;
        mail::InstallMailSeams(seams);
        seams.CreateSerialDriver = [](devices::DriverEvents&) { return nullptr; };
        auto window = std::make_unique<mainwindow::fMain>(ini, seams);
        window->Form_Load();
        EXPECT_NE(mail::MailPartsOf(*window), nullptr);
        if (mail::MailPartsOf(*window) != nullptr) mailtest::FixIdentifiers(mail::MailPartsOf(*window)->poSendMail);
        return window;
    }
    // A call's mail queued by the alert dispatch's hand-off and sent by
    // what the e-mail timer runs.
    static void MailACall(mainwindow::fMain& window) {
        mail::MailThis(window, "2", "(555) 123-4567", "Mary Jones");
        EXPECT_TRUE(window.EmailTimer().isActive());
        EXPECT_EQ(window.EmailTimer().interval(), 5000);
        window.StopEmailTimer();  // as the timer's handler does before sending
        mail::MailNow(window);
    }
    settingsdialog::ConfigSeams DialogSeams() {
        settingsdialog::ConfigSeams seams;
        seams.LocalIP = [] { return std::string("127.0.0.1"); };
        seams.Ports = &noPorts_;
        return seams;
    }

    qvtest::TempDir dir;
    mailtest::FixedWallClock clock;
    mail::clsSendMail client;
    mailtest::Recorded events;
    SmtpServer smtp;
    platform::testing::ScriptedMessageBoxes boxes;
    platform::testing::TableProbe noPorts_{std::map<int, platform::PortState>()};
};

TEST_F(RealServersTest, PlainServerReceivesTheFixture) {
    StartSmtp("plain");
    Notification(client, smtp.port());
    client.Send();
    EXPECT_EQ(events.failures, std::vector<std::string>{});
    EXPECT_EQ(events.successes, 1);
    ASSERT_EQ(smtp.Messages().size(), 1u);
    EXPECT_EQ(smtp.Messages()[0], Expected());
    EXPECT_EQ(smtp.Envelopes()[0], std::string(kFrom) + "\ndesk@example.com\n");
    EXPECT_TRUE(client.SocketClosed());
}

// The login goes only inside TLS, to this machine too: whoever listens
// first on a port of this machine that the settings name may ask for it.
TEST_F(RealServersTest, NoLoginInClearToAServerOnThisMachine) {
    StartSmtp("auth");
    Notification(client, smtp.port());
    LogIn(client);
    client.Send();
    EXPECT_EQ(events.failures,
              std::vector<std::string>{"The server offers no encrypted connection: the login was not sent\r\n"});
    EXPECT_FALSE(events.HasStatus("[tx] AUTH LOGIN"));
    EXPECT_TRUE(smtp.Messages().empty());
    EXPECT_TRUE(client.SocketClosed());
}

TEST_F(RealServersTest, StartTlsWithTheTestAuthority) {
    const TestAuthority ca = Authority("ca");
    ASSERT_TRUE(platform::TrustAuthoritiesFrom(ca.caPem));
    StartSmtp("starttls", &ca);
    Notification(client, smtp.port());
    LogIn(client);
    client.Send();
    EXPECT_EQ(events.failures, std::vector<std::string>{});
    EXPECT_TRUE(events.HasStatus("[tx] STARTTLS"));
    ASSERT_EQ(smtp.Messages().size(), 1u);
    EXPECT_EQ(smtp.Messages()[0], Expected());
    EXPECT_FALSE(events.AnyHolds("Open Sesame"));

    client.Password("wrong");
    client.Send();
    ASSERT_EQ(events.failures.size(), 1u);
    EXPECT_EQ(events.failures[0].substr(0, 4), "535 ");
    EXPECT_TRUE(events.HasStatus("Host Login Failed!"));
    EXPECT_EQ(smtp.Messages().size(), 1u);
}

TEST_F(RealServersTest, CertificateOfAnUnknownAuthorityIsRefused) {
    const TestAuthority trusted = Authority("trusted");
    const TestAuthority stranger = Authority("stranger");
    ASSERT_TRUE(platform::TrustAuthoritiesFrom(trusted.caPem));
    StartSmtp("starttls", &stranger);
    Notification(client, smtp.port());
    LogIn(client);
    client.Send();
    ASSERT_EQ(events.failures.size(), 1u);
    EXPECT_NE(events.failures[0].find("TLS certificate refused"), std::string::npos) << events.failures[0];
    EXPECT_TRUE(smtp.Messages().empty());
    EXPECT_TRUE(client.SocketClosed());
}

TEST_F(RealServersTest, TlsFromTheFirstByteOnPort465) {
    if (::geteuid() != 0) GTEST_SKIP() << "port 465 needs root to listen on";
    // An address of the loopback range of its own, so no other server's
    // port 465 is in the way.
    const std::string address = "127.46.5." + std::to_string(1 + ::getpid() % 250);
    const TestAuthority ca = Authority("ca", {address});
    ASSERT_TRUE(platform::TrustAuthoritiesFrom(ca.caPem));
    StartSmtp("tls", &ca, address, 465);
    Notification(client, 465);
    client.SMTPHost(address);
    LogIn(client);
    client.Send();
    EXPECT_EQ(events.failures, std::vector<std::string>{});
    ASSERT_EQ(smtp.Messages().size(), 1u);
    std::string expected = qvtest::DataFile("mail/notification.eml");
    const std::string scripted = "@smtp.example.com>";
    expected.replace(expected.find(scripted), scripted.size(), "@" + address + ">");
    EXPECT_EQ(smtp.Messages()[0], expected);
    EXPECT_FALSE(events.HasStatus("[tx] STARTTLS"));
}

TEST_F(RealServersTest, Pop3BeforeSmtpWithDovecot) {
    const TestAuthority ca = Authority("ca");
    ASSERT_TRUE(platform::TrustAuthoritiesFrom(ca.caPem));
    realservers::Pop3Server pop3;
    std::string why;
    if (!pop3.Start("desk", "Open Sesame 1", &why, &ca)) GTEST_SKIP() << "dovecot cannot run here: " << why;
    SendAfterPop3(pop3.port());
    EXPECT_EQ(events.failures, std::vector<std::string>{});
    EXPECT_TRUE(events.HasStatus("[tx] STLS"));
    EXPECT_TRUE(events.HasStatus("POP3 Authentication Successful..."));
    EXPECT_TRUE(events.HasStatus("[tx] PASS ********"));
    ASSERT_EQ(smtp.Messages().size(), 1u);
    EXPECT_EQ(smtp.Messages()[0], Expected());

    client.Password("wrong");
    client.Send();
    ASSERT_EQ(events.failures.size(), 1u);
    EXPECT_EQ(events.failures[0], "-ERR [AUTH] Authentication failed.\r\n");
    EXPECT_EQ(smtp.Messages().size(), 1u);
}

// A POP3 server on this machine without TLS gets no user name and no
// password, and no message goes out after it.
TEST_F(RealServersTest, NoPop3LoginInClearToAServerOnThisMachine) {
    realservers::Pop3Server pop3;
    std::string why;
    if (!pop3.Start("desk", "Open Sesame 1", &why)) GTEST_SKIP() << "dovecot cannot run here: " << why;
    SendAfterPop3(pop3.port());
    EXPECT_EQ(events.failures,
              std::vector<std::string>{"The POP3 server offers no encrypted connection: the login was not sent\r\n"});
    EXPECT_FALSE(events.HasStatus("[tx] USER desk"));
    EXPECT_FALSE(events.HasStatus("POP3 Authentication Successful..."));
    EXPECT_TRUE(smtp.Messages().empty());
}

// A call's mail through the main window's seams: queued by the alert
// dispatch's hand-off, sent by what the e-mail timer runs, with login over
// STARTTLS; neither the log nor the settings file ever holds the password.
TEST_F(RealServersTest, QueuedCallReachesTheServerThroughTheWindow) {
    const TestAuthority ca = Authority("ca");
    ASSERT_TRUE(platform::TrustAuthoritiesFrom(ca.caPem));
    StartSmtp("starttls", &ca);
    const std::string ini = MailSettings(smtp.port());
    Set(ini, "Debug", "SMTP", "1");
    const std::unique_ptr<mainwindow::fMain> window = WindowOn(ini);

    MailACall(*window);
    ASSERT_EQ(smtp.Messages().size(), 1u);
    const std::string message = smtp.Messages()[0];
    EXPECT_NE(message.find("From: \"L2.Mary.Jones.5551234567@example.com\" <L2.Mary.Jones.5551234567@example.com>\r\n"),
              std::string::npos);
    EXPECT_NE(message.find("Subject: [L2] Mary Jones (555) 123-4567 \r\n"), std::string::npos);
    EXPECT_NE(message.find("\r\n\r\nMarch 05, 2026 - 2:07PM\r\n"), std::string::npos);
    EXPECT_EQ(window->PanelText(1), "Monitoring Calls");

    const std::string log = qvtest::ReadFile(dir / "LogSMTP.txt");
    EXPECT_NE(log.find("[tx] STARTTLS"), std::string::npos);
    EXPECT_NE(log.find("[tx] ********"), std::string::npos);
    EXPECT_EQ(log.find("Open Sesame"), std::string::npos);
    EXPECT_EQ(log.find("T3BlbiBTZXNhbWUgMQ"), std::string::npos);  // its Base64
    EXPECT_EQ(qvtest::ReadFile(ini).find("T3BlbiBTZXNhbWUgMQ"), std::string::npos);
}

// Whoever may write the shared settings file names his own server there,
// one with a certificate the monitor trusts: the password stays with the
// server it was typed for. His server is not even connected to; the mail
// log says why at each alert, a box once; the password typed again in the
// settings is for the server named there.
TEST_F(RealServersTest, ThePasswordGoesOnlyToTheServerItWasTypedFor) {
    const TestAuthority ca = Authority("ca");
    ASSERT_TRUE(platform::TrustAuthoritiesFrom(ca.caPem));
    StartSmtp("starttls", &ca);
    SmtpServer other;
    std::filesystem::create_directories(dir / "other");
    std::string why;
    ASSERT_TRUE(other.Start("starttls", dir / "other", &ca, "desk", "Open Sesame 1", &why)) << why;
    if (qvtest::SecondUserSkipReason().empty()) ShareDataFolder();
    const std::string ini = MailSettings(smtp.port());
    const std::unique_ptr<mainwindow::fMain> window = WindowOn(ini);
    MailACall(*window);
    ASSERT_EQ(smtp.Messages().size(), 1u);
    EXPECT_EQ(smtp.Logins(), "desk Open Sesame 1\n");

    const std::string named = "localhost:" + std::to_string(other.port());
    SetAsGroupMember(ini, "Email", "SMTPSERVER", named);
    MailACall(*window);
    MailACall(*window);
    EXPECT_EQ(other.Connections(), "");
    EXPECT_EQ(other.Logins(), "");
    EXPECT_TRUE(other.Messages().empty());
    const std::string said = "The stored e-mail password was entered for the server localhost:" +
                             std::to_string(smtp.port()) + " and the user desk, not for the server " + named +
                             " and the user desk, which the settings name now: no login was sent. To send it "
                             "there, type the password again in the settings (E-mail page).";
    const std::string log = qvtest::ReadFile(dir / "LogSMTP.txt");
    const std::size_t first = log.find(said);
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_NE(log.find(said, first + said.size()), std::string::npos) << log;
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].title, "E-mail Alerts");
    EXPECT_EQ(boxes.shown()[0].text, said);

    settingsdialog::Config* settings = settingsdialog::Config::Open(*window, DialogSeams());
    settings->SelectTab("Email");
    EXPECT_EQ(settings->tPassword->text(), "");
    QTest::keyClicks(settings->tPassword, "Open Sesame 1");
    settings->OkButton_Click();
    MailACall(*window);
    EXPECT_EQ(other.Logins(), "desk Open Sesame 1\n");
    EXPECT_EQ(other.Messages().size(), 1u);
    EXPECT_EQ(smtp.Messages().size(), 1u);
    EXPECT_EQ(boxes.shown().size(), 1u);
}

TEST(RealDnsServer, MxOfADomainFromDnsmasq) {
    qvtest::TempDir dir;
    realservers::DnsServer dns;
    std::string why;
    ASSERT_TRUE(dns.Start(dir.path(), {"example.test,mx1.example.test,10", "example.test,mx0.example.test,5"}, &why))
        << why;
    qvtest::WriteFile(dir / "resolv.conf", "nameserver 127.0.0.1\ndomain office.example.test\n");
    namespace mx = mail::modMXQuery;
    mx::SetResolvConfPath(dir / "resolv.conf");
    mx::SetServerPort(dns.port());
    mx::SetReplyTimeoutMs(1000);
    // dnsmasq answers once it listens.
    std::string best;
    for (int i = 0; i < 50 && best.empty(); ++i) {
        best = mx::MXQuery("example.test");
        if (best.empty()) ::usleep(100000);
    }
    EXPECT_EQ(best, "mx0.example.test");
    ASSERT_EQ(mx::Result().count, 2);
    EXPECT_EQ(mx::Result().list[0].exchanger, "mx0.example.test");
    EXPECT_EQ(mx::Result().list[1].exchanger, "mx1.example.test");
    EXPECT_EQ(mx::Result().list[1].preference, 10);
    // A machine of the office's own domain has no exchanger: its parent's.
    EXPECT_EQ(mx::MXQuery("pc.office.example.test"), "mx0.example.test");
    EXPECT_EQ(mx::MXQuery("example.invalid"), "");
    mx::SetResolvConfPath("/etc/resolv.conf");
    mx::SetServerPort(53);
}

}  // namespace
