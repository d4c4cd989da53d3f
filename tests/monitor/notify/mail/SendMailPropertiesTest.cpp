// The client's properties: what each setter keeps, and the error texts
// they hold until a corrected value clears them.
#include "tests/monitor/notify/mail/MailTestSupport.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

namespace {

using mailtest::ScriptedClient;

// What Send reports before it talks to anyone (no server is scripted).
std::string ErrorsAtSend(ScriptedClient& t) {
    // Clearing first makes the returned text belong to this Send only. back() then takes its last
    // report, in which all the pending errors are joined.
    t.events.failures.clear();
    t.client->Send();
    return t.events.failures.empty() ? "" : t.events.failures.back();
}

// ConnectTimeout accepts 1 to 120, and ConnectRetry rejects 0 and 21; a rejected value leaves the
// held one unchanged. A negative count or timeout has its sign dropped, so -15 becomes 15. The
// delimiter keeps only its first character. A port above 65535 is refused.
TEST(SendMailProperties, RangesKeepThePreviousValue) {
    ScriptedClient t;
    mail::clsSendMail& c = *t.client;
    EXPECT_EQ(c.ConnectTimeout(), 40);
    c.ConnectTimeout(0);
    c.ConnectTimeout(121);
    EXPECT_EQ(c.ConnectTimeout(), 40);
    c.ConnectTimeout(120);
    EXPECT_EQ(c.ConnectTimeout(), 120);
    EXPECT_EQ(c.ConnectRetry(), 4);
    c.ConnectRetry(21);
    c.ConnectRetry(0);
    EXPECT_EQ(c.ConnectRetry(), 4);
    c.MaxRecipients(-15);
    EXPECT_EQ(c.MaxRecipients(), 15);
    c.MessageTimeout(-30);
    EXPECT_EQ(c.MessageTimeout(), 30);
    c.Delimiter(";,");
    EXPECT_EQ(c.Delimiter(), ";");
    c.Priority(1);
    c.Priority(2);
    EXPECT_EQ(c.Priority(), 2);
    EXPECT_EQ(c.SMTPPort(), 25);
    c.SMTPPort(70000);
    EXPECT_EQ(c.SMTPPort(), 25);
}

TEST(SendMailProperties, ContentBase) {
    ScriptedClient t;
    t.client->ContentBase("www.example.com/pics");
    EXPECT_EQ(t.client->ContentBase(), "http://www.example.com/pics/");
    t.client->ContentBase("HTTP://example.com/");
    EXPECT_EQ(t.client->ContentBase(), "HTTP://example.com/");
    t.client->ContentBase("");
    EXPECT_EQ(t.client->ContentBase(), "");
}

TEST(SendMailProperties, ListsAreCleanedAndJoined) {
    ScriptedClient t;
    t.client->Delimiter(",");
    // Spaces, CR/LF and tabs around each entry are trimmed, and the empty entry after the trailing
    // comma is dropped. The entries are rejoined with the delimiter alone.
    t.client->Recipient(" mary@example.com \r\n,\tbob@example.com,");
    EXPECT_EQ(t.client->Recipient(), "mary@example.com,bob@example.com");
    t.client->RecipientDisplayName("Mary Jones, Bob");
    EXPECT_EQ(t.client->RecipientDisplayName(), "Mary Jones,Bob");
    t.client->CcRecipient("");
    EXPECT_EQ(t.client->CcRecipient(), "");
}

// Each invalid address adds its own line ending in CRLF. The lines come in the order To, Cc, Bcc.
TEST(SendMailProperties, AddressErrorsComeAndGo) {
    ScriptedClient t;
    mail::clsSendMail& c = *t.client;
    c.SMTPHost("smtp.example.com");
    c.from("desk@example.com");
    c.Delimiter(",");
    c.Recipient("mary@example");
    c.CcRecipient("a@b@example.com");
    c.BccRecipient("x@example.c");
    EXPECT_EQ(ErrorsAtSend(t),
              "Missing or Invalid Recipient E-mail Address\r\n"
              "Invalid Cc: Recipient E-mail Address\r\n"
              "Invalid Bcc: Recipient E-mail Address\r\n");
    // Each corrected value clears its own text; the rest stay.
    c.Recipient("mary@example.com");
    // Cc is set to the same bad value, so its text stays. MaxRecipients(0) makes the three
    // recipients too many, and that text follows the Cc one.
    c.CcRecipient("a@b@example.com");
    c.BccRecipient("x@example.com");
    c.MaxRecipients(0);
    EXPECT_EQ(ErrorsAtSend(t), "Invalid Cc: Recipient E-mail Address\r\nToo many recipients\r\n");
}

TEST(SendMailProperties, WhatCannotStandInACommandIsRefusedWhateverTheValidation) {
    ScriptedClient t;
    mail::clsSendMail& c = *t.client;
    // Validation 0 still refuses CR/LF and ">" in a recipient, and a comma with a space in the
    // sender, because these would break the SMTP command they are placed in.
    c.EmailAddressValidation(0);
    c.SMTPHost("smtp.example.com");
    c.from("desk@example.com");
    c.Recipient("mary@example.com>\r\nRCPT TO:<evil@example.com");
    EXPECT_EQ(ErrorsAtSend(t), "Missing or Invalid Recipient E-mail Address\r\n");
    c.Recipient("mary@example.com");
    c.from("Smith, John@example.com");
    EXPECT_EQ(ErrorsAtSend(t), "Missing or Invalid Sender E-mail Address\r\n");
    c.from("anything-goes@nowhere");  // validation off: the domain is not tested
    // An empty greeting together with a one-second connect timeout makes Send end with the timeout
    // text once the address checks pass.
    t.server->OnConnect("");
    c.ConnectTimeout(1);
    EXPECT_EQ(ErrorsAtSend(t), "Timeout occurred: The SMTP Host did not respond to the request\r\n");
}

TEST(SendMailProperties, HostNamesAreTestedAsSet) {
    ScriptedClient t;
    mail::clsSendMail& c = *t.client;
    c.SMTPHost("smtp.example.com");
    c.SMTPHost("not a host");
    EXPECT_EQ(c.SMTPHost(), "smtp.example.com");  // a failing name is not kept
    // The 18-byte string ends in a NUL, which is dropped before the name is kept.
    c.SMTPHost(std::string("smtp2.example.com\0", 18));
    EXPECT_EQ(c.SMTPHost(), "smtp2.example.com");
    c.POP3Host("");
    EXPECT_EQ(c.POP3Host(), "");
    // By name resolution: this machine's own name resolves.
    c.SMTPHostValidation(3);
    c.SMTPHost("localhost");
    EXPECT_EQ(c.SMTPHost(), "localhost");
    c.SMTPHost("no-such-host.invalid");
    EXPECT_EQ(c.SMTPHost(), "localhost");
    // Changing the test tests the held name again.
    c.SMTPHostValidation(1);
    c.from("desk@example.com");
    c.Recipient("mary@example.com");
    EXPECT_EQ(ErrorsAtSend(t), "Invalid or Missing SMTP Host Name\r\n");
}

TEST(SendMailProperties, Attachments) {
    qvtest::TempDir dir;
    qvtest::WriteFile(dir / "a.txt", "hello");
    qvtest::WriteFile(dir / "b.bin", std::string(3000, '\x01'));
    ScriptedClient t;
    mail::clsSendMail& c = *t.client;
    c.Attachment(dir / "a.txt" + ";" + dir / "b.bin");
    EXPECT_EQ(c.Attachment(), dir / "a.txt" + ";" + dir / "b.bin");
    // A missing file stops the list at the entry before it, so b.bin after it is dropped too, and
    // Send reports that the file does not exist.
    c.Attachment(dir / "a.txt" + ";" + dir / "missing.txt" + ";" + dir / "b.bin");
    EXPECT_EQ(c.Attachment(), dir / "a.txt");
    c.from("desk@example.com");
    c.Recipient("mary@example.com");
    EXPECT_EQ(ErrorsAtSend(t), "The file you tried to attach does not exist\r\n");
    c.Attachment("");
    EXPECT_EQ(c.Attachment(), "");
}

TEST(SendMailProperties, LookUps) {
    ScriptedClient t;
    const mail::clsSendMail& c = *t.client;
    // The extension match ignores case. An unknown extension, or no extension, returns the default
    // that was passed in.
    EXPECT_EQ(c.GetContentType("report.pdf", "application/octet-stream"), "application/pdf");
    EXPECT_EQ(c.GetContentType("notes.TXT", "x"), "text/plain");
    EXPECT_EQ(c.GetContentType("data.zzqx", "application/octet-stream"), "application/octet-stream");
    EXPECT_EQ(c.GetContentType("noextension", "d"), "d");
    EXPECT_EQ(c.GetIPAddress("localhost"), "127.0.0.1");
    EXPECT_FALSE(c.GetIPHost().empty());
    EXPECT_EQ(c.DecodeBase64String("SGk="), "Hi");
    // A space inside the input makes the whole decode return an empty string.
    EXPECT_EQ(c.DecodeBase64String("S Gk="), "");
}

TEST(SendMailProperties, PingOfThisMachine) {
    // An echo needs a raw socket or the system's ping socket for this user.
    const int raw = ::socket(AF_INET, SOCK_RAW, IPPROTO_ICMP);
    // The ping socket is tried only when a raw socket cannot be opened. Whichever socket opened is
    // closed at once, because it served only as a permission probe.
    const int dgram = raw >= 0 ? -1 : ::socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP);
    if (raw < 0 && dgram < 0) GTEST_SKIP() << "this user may not send ICMP echo requests here";
    ::close(raw >= 0 ? raw : dgram);
    ScriptedClient t;
    std::string address = "127.0.0.1", rtt, size;
    bool match = false;
    // The address is an in/out argument. A 32-byte echo to the loopback address must match and
    // report a round-trip time, while a name that does not resolve returns false.
    ASSERT_TRUE(t.client->Ping(address, rtt, size, match));
    EXPECT_EQ(address, "127.0.0.1");
    EXPECT_EQ(size, "32 bytes");
    EXPECT_TRUE(match);
    EXPECT_FALSE(rtt.empty());
    std::string nowhere = "no-such-host.invalid";
    EXPECT_FALSE(t.client->Ping(nowhere, rtt, size, match));
}

}  // namespace
