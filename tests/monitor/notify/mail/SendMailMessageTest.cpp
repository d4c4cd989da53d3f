// Whole message texts as the server receives them between DATA and ".",
// compared with fixtures byte for byte: attachments in MIME and in
// UUEncode, an HTML body with its picture, text beyond ASCII.
#include "tests/monitor/notify/mail/MailTestSupport.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

namespace {

using mailtest::ScriptedClient;

constexpr const char* kDesk = "desk@example.com";

// Sets only the host, the sender, its display name and one recipient; each test adds the
// properties it checks.
void Basics(mail::clsSendMail& c) {
    c.SMTPHost("smtp.example.com");
    c.from(kDesk);
    c.FromDisplayName("Front Desk");
    c.Recipient("mary@example.com");
}

// Runs one complete send and returns the first message the server got. gtest evaluates the
// streamed front() only when the check fails, so it is never called on an empty list.
std::string SentMessage(ScriptedClient& t) {
    t.client->Send();
    EXPECT_TRUE(t.server->Mismatches().empty()) << t.server->Mismatches().front();
    EXPECT_EQ(t.events.successes, 1);
    // An empty string stands in when nothing arrived, so the fixture comparison fails cleanly
    // instead of indexing an empty list.
    return t.server->Messages().empty() ? "" : t.server->Messages()[0];
}

// Bytes 0 to 255 and a text file: a binary attachment must arrive intact.
std::string AllBytes() {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
    return bytes;
}

// Both files travel in one string joined by ";". Each one must be reported by its own status line
// and appear in the fixture byte for byte.
TEST(SendMailMessage, MimeAttachments) {
    qvtest::TempDir dir;
    qvtest::WriteFile(dir / "notes.txt", "Call back Mary.\r\n");
    qvtest::WriteFile(dir / "bytes.bin", AllBytes());
    // Uses FixedWall, unlike the failure test below, because the whole message text is compared
    // with a stored fixture.
    ScriptedClient t(ScriptedClient::Time::FixedWall);
    mailtest::ScriptPlainSend(*t.server, kDesk, {"mary@example.com"});
    Basics(*t.client);
    t.client->Subject("Two files");
    t.client->Message("See the attachments.");
    t.client->Attachment(dir / "notes.txt" + ";" + dir / "bytes.bin");
    EXPECT_EQ(SentMessage(t), qvtest::DataFile("mail/attachments-mime.eml"));
    EXPECT_TRUE(t.events.HasStatus("Sending Attachment, notes.txt..."));
    EXPECT_TRUE(t.events.HasStatus("Sending Attachment, bytes.bin..."));
}

TEST(SendMailMessage, UUEncodeAttachment) {
    qvtest::TempDir dir;
    // 59 bytes: a full line of 45, then one of 14, whose length character
    // is "." and is doubled for the server.
    qvtest::WriteFile(dir / "calls.txt", std::string(59, 'x'));
    ScriptedClient t(ScriptedClient::Time::FixedWall);
    mailtest::ScriptPlainSend(*t.server, kDesk, {"mary@example.com"});
    Basics(*t.client);
    // EncodeType 1 selects the UUEncode form that this fixture holds, instead of the MIME form
    // above.
    t.client->EncodeType(1);
    t.client->Subject("Calls");
    t.client->Message("Attached.");
    t.client->Attachment(dir / "calls.txt");
    const std::string message = SentMessage(t);
    EXPECT_EQ(message, qvtest::DataFile("mail/attachment-uuencode.eml"));
    // Each group of three 'x' bytes (0x78) splits into the 6-bit values 30, 7, 33 and 56. Adding
    // 32 gives ">'AX". On the wire the leading "." is doubled, and the server removes one dot, so
    // the received message shows a single dot.
    EXPECT_NE(t.server->Written().find("\r\n..>'AX"), std::string::npos);
    EXPECT_NE(message.find("\r\n.>'AX"), std::string::npos);
}

TEST(SendMailMessage, HtmlWithEmbeddedPicture) {
    qvtest::TempDir dir;
    qvtest::WriteFile(dir / "logo.gif", "GIF89a");
    ScriptedClient t(ScriptedClient::Time::FixedWall);
    mailtest::ScriptPlainSend(*t.server, kDesk, {"mary@example.com"});
    Basics(*t.client);
    // In HTML mode the attachment that the img tag names is sent as an embedded file, with its own
    // status text, not as a plain attachment.
    t.client->AsHTML(true);
    t.client->ContentBase("www.example.com");
    // \xE9 and \xE8 are single bytes above 127, which exercise the handling of a subject and body
    // beyond ASCII.
    t.client->Subject("Caf\xE9 menu");
    t.client->Message("<html><body><img src=\"images\\logo.gif\"> Cr\xE8me</body></html>");
    t.client->Attachment(dir / "logo.gif");
    EXPECT_EQ(SentMessage(t), qvtest::DataFile("mail/html-embedded.eml"));
    EXPECT_TRUE(t.events.HasStatus("Sending Embedded File, logo.gif..."));
}

TEST(SendMailMessage, ReceiptPriorityAndCopies) {
    ScriptedClient t(ScriptedClient::Time::FixedWall);
    // The envelope must name all three addresses in this order: To, then Cc, then Bcc.
    mailtest::ScriptPlainSend(*t.server, kDesk, {"mary@example.com", "bob@example.com", "hidden@example.com"});
    Basics(*t.client);
    t.client->Delimiter(",");
    t.client->Recipient("mary@example.com");
    t.client->RecipientDisplayName("Mary Jones");
    t.client->CcRecipient("bob@example.com");
    t.client->BccRecipient("hidden@example.com");
    t.client->ReplyToAddress("calls@example.com");
    t.client->Priority(1);
    t.client->Receipt(true);
    t.client->Subject("Urgent");
    t.client->Message("Please call.");
    const std::string message = SentMessage(t);
    EXPECT_EQ(message, qvtest::DataFile("mail/copies-priority.eml"));
    // A blind copy is in the envelope only.
    EXPECT_EQ(message.find("hidden"), std::string::npos);
}

TEST(SendMailMessage, AttachmentGoneBeforeSending) {
    qvtest::TempDir dir;
    qvtest::WriteFile(dir / "gone.txt", "x");
    // No fixed clock is used, and the script ends after DATA's 354 reply. The missing file must
    // therefore fail the send only once the message body is being written.
    ScriptedClient t;
    t.server->OnConnect("220 ok")
        .Expect("EHLO example.com", "250 ok")
        .Expect("MAIL FROM: <desk@example.com>", "250 ok")
        .Expect("RCPT TO: <mary@example.com>", "250 ok")
        .Expect("DATA", "354 go");
    Basics(*t.client);
    t.client->Attachment(dir / "gone.txt");
    // The file is removed after Attachment has accepted it, so the existence check in the setter
    // has already passed.
    std::remove((dir / "gone.txt").c_str());
    t.client->Send();
    ASSERT_EQ(t.events.failures.size(), 1u);
    EXPECT_NE(t.events.failures[0].find("gone.txt"), std::string::npos);
    EXPECT_EQ(t.events.successes, 0);
    // A failed send must still close the socket and count no success.
    EXPECT_TRUE(t.client->SocketClosed());
}

}  // namespace
