// Queuing notification mails for calls and sending them with the [Email]
// settings as they stand in the file, through a scripted server.
#include "monitor/notify/mail/MailParts.h"

#include "monitor/core/logs/DiagnosticLogs.h"
#include "monitor/core/settings/AppSettings.h"
#include "monitor/notify/mail/MailEncoding.h"
#include "monitor/notify/mail/StoredPassword.h"
#include "platform/ProfileFile.h"
#include "platform/SecretStore.h"
#include "platform/UserStore.h"
#include "platform/testing/FakeClock.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "platform/testing/ScriptedStreamSocket.h"
#include "tests/monitor/notify/mail/MailTestSupport.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using mail::MailOutbox;
using platform::testing::ScriptedStreamSocket;

// Each test gets its own settings file in a temporary folder, a fake clock, scripted message boxes
// and a scripted server that the MailParts under test own.
class MailOutboxTest : public ::testing::Test {
protected:
    // Removing the user store's file means no password state left from another run can change the
    // results.
    MailOutboxTest() {
        // What this user's store says of stored passwords counts too.
        std::remove(platform::userstore::StorePath(settings.AppTitle()).c_str());
        // 14:07 on 5 March 2026 is the time the items below are stamped with.
        clock.Set(2026, 3, 5, 14, 7, 3);
        Set("Email", "MailOnlyLines", "|1|2|3|");
        Set("Email", "SMTPSERVER", "localhost");
        Set("Email", "TOIDS", "desk@example.com");
        // A [CID] sender makes the sender address from the caller, which changes how items and
        // senders are built in the tests below.
        Set("Email", "REPLYTO", "[CID]@example.com");
        Set("Email", "SUBJECT", "Caller");
        // The SMTP log goes into the temporary folder, where SmtpLogNeverHoldsThePassword and
        // SmtpLogMasksTheServersControlBytes read LogSMTP.txt.
        modMain::SetLogFolder(dir.path());
        // The socket's ownership passes to MailParts. server keeps a plain pointer that stays
        // valid as long as parts lives.
        auto socket = std::make_unique<ScriptedStreamSocket>();
        server = socket.get();
        parts = std::make_unique<mail::MailParts>(settings, host, std::move(socket));
        mailtest::FixStamp(parts->poSendMail, clock);
        // Recorded beside what the window's handlers do with each event.
        const mail::SendMailEvents window = parts->poSendMail.Events;
        mailtest::Record(parts->poSendMail, events);
        const mail::SendMailEvents record = parts->poSendMail.Events;
        // The two lambdas capture both copies by value, so each Status and SendFailed goes to the
        // window's handler and then to the recorder. A test that assigns Status again, as
        // CallArrivingDuringASendIsSentByTheSameRun does, drops both.
        parts->poSendMail.Events.Status = [=](const std::string& s) {
            window.Status(s);
            record.Status(s);
        };
        parts->poSendMail.Events.SendFailed = [=](const std::string& s) {
            window.SendFailed(s);
            record.SendFailed(s);
        };
    }
    // Clears the log folder so later tests do not write into the folder that is being removed.
    ~MailOutboxTest() override { modMain::SetLogFolder(""); }

    // A failed ASSERT here returns only from this helper, not from the test.
    void Set(const char* section, const char* key, const std::string& value) {
        ASSERT_TRUE(platform::profile::WriteString(iniPath, section, key, value));
    }
    std::string Ini(const char* section, const char* key) {
        return platform::profile::ReadString(iniPath, section, key, "", 4096);
    }
    platform::testing::FakeClock clock;
    platform::testing::ScriptedMessageBoxes boxes;
    qvtest::TempDir dir;
    // dir is declared before iniPath and iniPath before settings, so the members are built in the
    // order each needs the one before.
    std::string iniPath = dir / "Quorvane.ini";
    settings::AppSettings settings{iniPath};
    ScriptedStreamSocket* server = nullptr;
    // The window's side: its e-mail timer's starts and its first panel.
    struct Host final : mail::MailHost {
        explicit Host(MailOutboxTest& test) : test(test) {}
        void EnableTimerEmail() override { ++test.timerStarts; }
        std::string StatusPanelText() const override { return test.panel; }
        void SetStatusPanel(const std::string& text) override { test.panel = text; }
        void SetBusyPointer(bool) override {}
        MailOutboxTest& test;
    } host{*this};
    std::unique_ptr<mail::MailParts> parts;
    mailtest::Recorded events;
    std::string panel;
    int timerStarts = 0;
};

// An item reads "Line<n>#;name;number;%DATE%date". A "Private" call becomes "Unknown Caller" with
// no number field, and each queued item starts the e-mail timer once.
TEST_F(MailOutboxTest, ItemForms) {
    MailOutbox& box = parts->lOutBox;
    box.MailThis("2", "(555) 123-4567", "Mary Jones");
    box.MailThis("1", "Private", "Private Name");
    // With the caller as sender, an unknown caller's name is left empty.
    box.MailThis("3", "(555) 765-4321", "Unknown Name");
    ASSERT_EQ(box.Items().size(), 3u);
    // 14:07 is written "2:07PM".
    EXPECT_EQ(box.Items()[0], "Line2#;Mary Jones;(555) 123-4567;%DATE%March 05, 2026 - 2:07PM");
    EXPECT_EQ(box.Items()[1], "Line1#;Unknown Caller;%DATE%March 05, 2026 - 2:07PM");
    EXPECT_EQ(box.Items()[2], "Line3#;;(555) 765-4321;%DATE%March 05, 2026 - 2:07PM");
    EXPECT_EQ(timerStarts, 3);

    // With a fixed sender, "Unknown Name" is kept. 00:05 is written "12:05AM".
    Set("Email", "REPLYTO", "calls@example.com");
    clock.Set(2026, 11, 1, 0, 5, 0);
    box.MailThis("3", "5551234567", "Unknown Name");
    EXPECT_EQ(box.Items()[3], "Line3#;Unknown Name;5551234567;%DATE%November 01, 2026 - 12:05AM");
}

TEST_F(MailOutboxTest, OnlyTheChosenLinesAndHours) {
    MailOutbox& box = parts->lOutBox;
    Set("Email", "MailOnlyLines", "|1|3|");
    box.MailThis("2", "5551234567", "A");
    box.MailThis("13", "5551234567", "A");
    EXPECT_TRUE(box.Items().empty());
    Set("Email", "MailOnlyLines", "");
    box.MailThis("1", "5551234567", "A");
    EXPECT_TRUE(box.Items().empty());
    // Nothing queued, so the timer never started.
    EXPECT_EQ(timerStarts, 0);

    // 22:00 to midnight: the end slot 0 reads as 23:59.
    Set("Email", "MailOnlyLines", "|1|");
    // Slot 44 is 22:00, at 44 half-hour slots. An end slot of 0 is read as 23:59, so 23:30 falls
    // inside the hours and 06:00 outside them.
    settings.Schedule.MailStartSlot = 44;
    settings.Schedule.MailEndSlot = 0;
    settings.Schedule.MailStart = "22:00";
    settings.Schedule.MailEnd = "23:59";
    clock.Set(2026, 3, 5, 23, 30, 0);
    box.MailThis("1", "5551234567", "A");
    clock.Set(2026, 3, 5, 6, 0, 0);
    box.MailThis("1", "5551234567", "B");
    ASSERT_EQ(box.Items().size(), 1u);
    EXPECT_EQ(box.Items()[0].substr(0, 9), "Line1#;A;");
}

// With the caller as subject, the head fields become the subject and the date becomes the body.
// Without it, the given subject is used and each field of the item goes on its own CR LF line of
// the body.
TEST_F(MailOutboxTest, SubjectAndBodyOfAnItem) {
    const std::string item = "Line2#;Mary Jones;(555) 123-4567;%DATE%March 05, 2026 - 2:07PM";
    const auto cid = MailOutbox::TextOfItem(item, true, "Caller");
    EXPECT_EQ(cid.subject, "[L2] Mary Jones (555) 123-4567 ");
    EXPECT_EQ(cid.body, "March 05, 2026 - 2:07PM");
    const auto plain = MailOutbox::TextOfItem(item, false, "Caller");
    EXPECT_EQ(plain.subject, "Caller");
    EXPECT_EQ(plain.body, "Line2\r\nMary Jones\r\n(555) 123-4567\r\nMarch 05, 2026 - 2:07PM");
    // The rules act on the whole head, the caller's name too.
    EXPECT_EQ(MailOutbox::TextOfItem("Line1#;Caroline #1;5;%DATE%d", true, "").subject, "[L1] Caro[L ]1 5 ");
    // Brackets, parentheses and hyphens are dropped and the words are joined by dots.
    EXPECT_EQ(mail::modMail::CallerLocalPart("[L2] Mary Jones (555) 123-4567 "), "L2.Mary.Jones.5551234567");
}

// CIDisSubject is set both in the file and in the in-memory settings. The two scripts expect the
// senders built from each caller, in the order the calls were queued.
TEST_F(MailOutboxTest, QueuedCallsAreSentOldestFirst) {
    Set("Email", "CIDisSubject", "1");
    settings.CIDisSubject = true;
    const std::string first = "L2.Mary.Jones.5551234567@example.com";
    const std::string second = "L1.Unknown.Caller@example.com";
    mailtest::ScriptPlainSend(*server, first, {"desk@example.com"});
    mailtest::ScriptPlainSend(*server, second, {"desk@example.com"});
    parts->lOutBox.MailThis("2", "(555) 123-4567", "Mary Jones");
    parts->lOutBox.MailThis("1", "Private", "Private");
    EXPECT_TRUE(parts->SendWhenIdle());
    // The streamed message is only built when the check fails, so front() is reached only when
    // there is a mismatch.
    EXPECT_TRUE(server->Mismatches().empty()) << server->Mismatches().front();
    EXPECT_EQ(events.successes, 2);
    EXPECT_TRUE(parts->lOutBox.Items().empty());
    ASSERT_EQ(server->Messages().size(), 2u);
    EXPECT_NE(server->Messages()[0].find("Subject: [L2] Mary Jones (555) 123-4567 \r\n"), std::string::npos);
    EXPECT_NE(server->Messages()[1].find("\r\n\r\nMarch 05, 2026 - 2:07PM\r\n"), std::string::npos);
    // After the run the panel is back to its resting text.
    EXPECT_EQ(panel, "Monitoring Calls");
}

// At DATA of the first mail, a third call is queued and the timer tries to send. It must get
// false, while the send already running picks up the new item.
TEST_F(MailOutboxTest, CallArrivingDuringASendIsSentByTheSameRun) {
    const std::string from = "Caller@example.com";
    // A fixed sender lets both scripted sends expect the same MAIL FROM.
    Set("Email", "REPLYTO", "Caller@example.com");
    mailtest::ScriptPlainSend(*server, from, {"desk@example.com"});
    mailtest::ScriptPlainSend(*server, from, {"desk@example.com"});
    bool queued = false;
    parts->poSendMail.Events.Status = [&](const std::string& s) {
        if (s == "[tx] DATA" && !queued) {
            queued = true;
            parts->lOutBox.MailThis("3", "5559876543", "Late Caller");
            // The timer firing now finds the client busy and sends nothing.
            EXPECT_FALSE(parts->SendWhenIdle());
        }
    };
    parts->lOutBox.MailThis("1", "5551234567", "First");
    parts->SendWhenIdle();
    EXPECT_EQ(events.successes, 2);
    EXPECT_TRUE(parts->lOutBox.Items().empty());
    ASSERT_EQ(server->Messages().size(), 2u);
    EXPECT_NE(server->Messages()[1].find("Late Caller"), std::string::npos);
}

// A port after the colon is used in place of the default. SendMail sends a subject and body
// directly, without the outbox.
TEST_F(MailOutboxTest, ServerAndPortFromTheSetting) {
    Set("Email", "SMTPSERVER", "localhost:587");
    Set("Email", "REPLYTO", "calls@example.com");
    mailtest::ScriptPlainSend(*server, "calls@example.com", {"desk@example.com"});
    parts->mailer.SendMail("Caller", "Line1");
    EXPECT_EQ(server->ConnectTargets(), std::vector<std::string>{"localhost:587"});
    EXPECT_EQ(events.successes, 1);
}

TEST_F(MailOutboxTest, SenderFromACallerNameWithForeignCharacters) {
    mailtest::ScriptPlainSend(*server, "L4.Smith.Ren.5551234567@example.com", {"desk@example.com"});
    // The comma and the 8-bit letter are dropped, leaving the sender "L4.Smith.Ren.5551234567".
    parts->mailer.SendMail("[L4] Smith, Ren\xE9 (555) 123-4567 ", "x");
    EXPECT_TRUE(server->Mismatches().empty()) << server->Mismatches().front();
    EXPECT_EQ(events.successes, 1);
}

// A sender with no domain raises error 5 before any connection. Retry runs the send again and
// fails again, so the box shows twice; Abort ends it.
TEST_F(MailOutboxTest, BadSettingsShowTheErrorBox) {
    Set("Email", "REPLYTO", "[CID]");
    boxes.Queue(platform::Answer::Retry);
    boxes.Queue(platform::Answer::Abort);
    parts->mailer.SendMail("[L1] A 5", "x");
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[0].title, "Error");
    EXPECT_EQ(boxes.shown()[0].text,
              "Error 5: Invalid procedure call or argument\r\nin Module modMail procedure SendMail.\r\n"
              "The error occured at line: 4\r\n\r\nPress Ctrl-C to copy this error to the clipboard and\r\n"
              "press Ctrl-V to paste error into email for support.");
    EXPECT_EQ(server->Connects(), 0);

    boxes.Clear();
    Set("Email", "REPLYTO", "calls@example.com");
    // A port that is not a number gives error 13, also before connecting.
    Set("Email", "SMTPSERVER", "localhost:smtp");
    boxes.Queue(platform::Answer::Abort);
    parts->mailer.SendMail("Caller", "x");
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_NE(boxes.shown()[0].text.find("Error 13: Type mismatch"), std::string::npos);
    EXPECT_EQ(server->Connects(), 0);
}

// A password kept in the older Base64 form is still used to log in. After the login succeeds, it
// is stored again in the protected form, and the Base64 text is gone from the file.
TEST_F(MailOutboxTest, OlderPasswordIsReadAndStoredProtected) {
    Set("Email", "Authenticate", "1");
    Set("Email", "Login", "desk");
    Set("Email", "Password", mail::Base64SingleLine("old secret"));
    Set("Email", "REPLYTO", "calls@example.com");
    server->OnConnect("220 ok")
        .Expect("EHLO example.com", "250-x\r\n250 STARTTLS")
        .Expect("STARTTLS", "220 go ahead")
        .Expect("EHLO example.com", "250-x\r\n250 AUTH LOGIN")
        .Expect("AUTH LOGIN", "334 VXNlcm5hbWU6")
        .Expect(mail::Base64SingleLine("desk"), "334 UGFzc3dvcmQ6")
        .Expect(mail::Base64SingleLine("old secret"), "235 ok")
        .Expect("MAIL FROM: <calls@example.com>", "250 ok")
        .Expect("RCPT TO: <desk@example.com>", "250 ok")
        .Expect("DATA", "354 go")
        .Expect(".", "250 ok")
        .Expect("QUIT", "221 bye");
    parts->mailer.SendMail("Caller", "x");
    EXPECT_TRUE(server->Mismatches().empty()) << server->Mismatches().front();
    EXPECT_EQ(events.successes, 1);
    const std::string stored = Ini("Email", "Password");
    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(stored[0], mail::kProtectedMarker);
    EXPECT_EQ(mail::PasswordFromStored(stored).clear, "old secret");
    EXPECT_EQ(qvtest::ReadFile(iniPath).find(mail::Base64SingleLine("old secret")), std::string::npos);

    // Stored again for the server it was read for: not sent to another one
    // the file names later, nor as an older form put back into the file.
    const std::optional<mail::PasswordBinding> binding = mail::PasswordFromStored(stored).binding;
    ASSERT_TRUE(binding.has_value());
    EXPECT_TRUE(*binding == mail::BindingNamed("localhost", "desk")) << binding->Described();
    // Three more sends, each refused before connecting. The first uses another server name. The
    // second puts the older form back while the other server is named. The third goes back to
    // localhost, where the unbound older form is still refused. That is why only one connection is
    // counted.
    Set("Email", "SMTPSERVER", "mail.elsewhere.example");
    parts->mailer.SendMail("Caller", "x");
    Set("Email", "Password", mail::Base64SingleLine("old secret"));
    parts->mailer.SendMail("Caller", "x");
    Set("Email", "SMTPSERVER", "localhost");
    parts->mailer.SendMail("Caller", "x");
    EXPECT_EQ(server->Connects(), 1);
    ASSERT_EQ(events.failures.size(), 3u);
    EXPECT_EQ(events.failures[0].find("The stored e-mail password was entered for the server localhost:25 and "
                                      "the user desk, not for the server mail.elsewhere.example:25"),
              0u)
        << events.failures[0];
    EXPECT_EQ(events.failures[1].find("The stored e-mail password was not entered for the server "
                                      "mail.elsewhere.example:25 and the user desk"),
              0u)
        << events.failures[1];
    EXPECT_EQ(events.failures[2].find("The stored e-mail password was not entered for the server localhost:25"), 0u)
        << events.failures[2];
    ASSERT_EQ(boxes.shown().size(), 1u);
    // Only the first refusal shows a box, and its text is the start of that failure's message.
    EXPECT_EQ(boxes.shown()[0].text, events.failures[0].substr(0, boxes.shown()[0].text.size()));
}

TEST_F(MailOutboxTest, PasswordThatCannotBeOpenedStopsTheMail) {
    Set("Email", "Authenticate", "1");
    // The protected marker before Base64 that was never sealed here cannot be opened, so the mail
    // stops before any connection.
    Set("Email", "Password", std::string(1, mail::kProtectedMarker) + mail::Base64SingleLine("not sealed by us"));
    parts->mailer.SendMail("Caller", "x");
    ASSERT_EQ(events.failures.size(), 1u);
    EXPECT_NE(events.failures[0].find("The stored e-mail password cannot be used"), std::string::npos);
    EXPECT_EQ(server->Connects(), 0);
}

// A password under the machine's key that cannot be opened (a key with
// the wrong mode here; a user outside the data folder's group alike) is
// said in a box, once a run, not only in the mail log.
TEST_F(MailOutboxTest, PasswordKeyThatCannotBeReadIsSaidInABoxOnce) {
    // The machine store is pointed into a temporary folder so the shared key is written there and
    // not in the system's own place.
    qvtest::TempDir etc;
    ::setenv("QUORVANE_MACHINE_STORE", (etc / "machine-registry.ini").c_str(), 1);
    // The key is sealed with while its mode is 0640. Changing it to 0644 afterwards makes the key
    // readable by others, and opening the password is then refused.
    const std::string key = platform::secrets::SharedKeyPath();
    qvtest::WriteFile(key, std::string(32, 'k'));
    ::chmod(key.c_str(), 0640);
    const auto stored = mail::StoredFormOf("pw", mail::BindingNamed("localhost", ""));
    ::chmod(key.c_str(), 0644);
    ASSERT_TRUE(stored.has_value());
    Set("Email", "Authenticate", "1");
    Set("Email", "Password", *stored);
    parts->mailer.SendMail("Caller", "x");
    parts->mailer.SendMail("Caller", "x");
    ::unsetenv("QUORVANE_MACHINE_STORE");
    // Both sends fail, yet the box is shown once and names the key file's path.
    EXPECT_EQ(events.failures.size(), 2u);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].title, "E-mail Alerts");
    EXPECT_NE(boxes.shown()[0].text.find("The stored e-mail password cannot be used: The key file " + key +
                                         " may be read by other users"),
              std::string::npos)
        << boxes.shown()[0].text;
    EXPECT_EQ(server->Connects(), 0);
}

// A password with a blank is sealed for localhost and desk. With DebugSMTP on, the exchange is
// logged to LogSMTP.txt in the temporary folder, and the server rejects the login.
TEST_F(MailOutboxTest, SmtpLogNeverHoldsThePassword) {
    const std::string password = "Tr1cky pass";
    const auto stored = mail::StoredFormOf(password, mail::BindingNamed("localhost", "desk"));
    ASSERT_TRUE(stored.has_value());
    Set("Email", "Authenticate", "1");
    Set("Email", "Login", "desk");
    Set("Email", "Password", *stored);
    Set("Email", "REPLYTO", "calls@example.com");
    settings.DebugSMTP = true;
    server->OnConnect("220 ok")
        .Expect("EHLO example.com", "250-x\r\n250 STARTTLS")
        .Expect("STARTTLS", "220 go ahead")
        .Expect("EHLO example.com", "250-x\r\n250 AUTH LOGIN")
        .Expect("AUTH LOGIN", "334 VXNlcm5hbWU6")
        .Expect(mail::Base64SingleLine("desk"), "334 UGFzc3dvcmQ6")
        .Expect(mail::Base64SingleLine(password), "535 5.7.8 authentication failed")
        .Expect("QUIT", "221 bye");
    parts->mailer.SendMail("Caller", "x");
    const std::string log = qvtest::ReadFile(dir / "LogSMTP.txt");
    EXPECT_NE(log.find("Connecting to SMTP Server (localhost)..."), std::string::npos);
    // The line carrying the password is logged as asterisks. Neither the clear text nor its Base64
    // form appears in the log or in the settings file.
    EXPECT_NE(log.find("[tx] ********"), std::string::npos);
    EXPECT_NE(log.find("535 5.7.8 authentication failed"), std::string::npos);
    EXPECT_EQ(log.find(password), std::string::npos);
    EXPECT_EQ(log.find(mail::Base64SingleLine(password)), std::string::npos);
    const std::string ini = qvtest::ReadFile(iniPath);
    EXPECT_EQ(ini.find(password), std::string::npos);
    EXPECT_EQ(ini.find(mail::Base64SingleLine(password)), std::string::npos);
    EXPECT_EQ(panel, "Host Login Failed!");
}

// A server's NUL, escape sequences and DEL would reach whoever reads the
// log in a terminal; they are shown as "." as in the LAN error log.
TEST_F(MailOutboxTest, SmtpLogMasksTheServersControlBytes) {
    Set("Email", "REPLYTO", "calls@example.com");
    settings.DebugSMTP = true;
    // The length 27 is passed because of the embedded NUL.
    server->OnConnect(std::string("220 ok\0\x1b]0;owned\x07\x1b[2J\x7f\xff end", 27));
    server->Expect("EHLO example.com", "554 no\x1b[31m").Expect("QUIT", "221 bye");
    parts->mailer.SendMail("Caller", "x");
    const std::string log = qvtest::ReadFile(dir / "LogSMTP.txt");
    // Each control byte and each byte at or above DEL becomes ".": NUL and ESC give "..", BEL and
    // ESC give "..", and DEL and 0xFF give "..".
    EXPECT_NE(log.find("[rx] 220 ok..]0;owned..[2J.. end"), std::string::npos) << log;
    EXPECT_NE(log.find("554 no.[31m"), std::string::npos) << log;
    for (const char c : std::string("\0\x1b\x07\x7f\xff", 5)) EXPECT_EQ(log.find(c), std::string::npos);
}

TEST_F(MailOutboxTest, ErrorInTheStatusStaysFiveSeconds) {
    // With nothing queued and a resting panel, MailNow changes nothing.
    parts->lOutBox.MailNow();
    EXPECT_EQ(panel, "Monitoring Calls");
    const auto before = clock.TickMs();
    panel = "Mail Error";
    parts->lOutBox.MailNow();
    // An error text in the panel is held for 5000 ms on the fake clock before the resting text
    // returns.
    EXPECT_EQ(clock.TickMs() - before, 5000);
    EXPECT_EQ(panel, "Monitoring Calls");
}

}  // namespace
