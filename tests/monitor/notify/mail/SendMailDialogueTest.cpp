// The SMTP dialogue against a scripted server: what is sent, in which
// order, and how every kind of failure ends.
#include "monitor/notify/mail/MailEncoding.h"
#include "tests/monitor/notify/mail/MailTestSupport.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using mailtest::ScriptedClient;

// The sender that every script expects after "MAIL FROM: <". Several scripts below spell it out
// literally, so both must change together.
constexpr const char* kFrom = "L2.Mary.Jones.5551234567@example.com";
// The single failure text for a server that never connects, never greets or falls silent, and for
// a zero message wait, as the cases below expect.
constexpr const char* kTimeout = "Timeout occurred: The SMTP Host did not respond to the request\r\n";

// Unlike the real-server version, this sets no port, so the client's own port is used, and it
// empties CcRecipient. The host is the name the fixture holds in "@smtp.example.com>", so the
// fixture compares unchanged.
void Notification(mail::clsSendMail& c) {
    c.Delimiter(",");
    c.SMTPHost("smtp.example.com");
    c.from(kFrom);
    c.Recipient("desk@example.com");
    c.CcRecipient("");
    c.Subject("Caller");
    c.Message("Line2\r\nMary Jones\r\n(555) 123-4567\r\nMarch 05, 2026 - 2:07PM");
    c.MaxRecipients(15);
}

TEST(SendMailDialogue, NotificationIsSentAsTheFixtureShows) {
    // This is the only ScriptedClient here built with FixedWall time, and this is the one case
    // that compares the whole message with the fixture byte for byte.
    ScriptedClient t(ScriptedClient::Time::FixedWall);
    mailtest::ScriptPlainSend(*t.server, kFrom, {"desk@example.com"});
    Notification(*t.client);
    t.client->Send();

    // The streamed front() is evaluated only when the expectation fails, that is, only when the
    // list is not empty.
    EXPECT_TRUE(t.server->Mismatches().empty()) << t.server->Mismatches().front();
    EXPECT_TRUE(t.server->ScriptDone());
    EXPECT_EQ(t.events.successes, 1);
    EXPECT_TRUE(t.events.failures.empty());
    ASSERT_EQ(t.server->Messages().size(), 1u);
    EXPECT_EQ(t.server->Messages()[0], qvtest::DataFile("mail/notification.eml"));
    EXPECT_TRUE(t.client->SocketClosed());

    // The first status is the connect notice that names the host. Lines the client writes are
    // logged with "[tx] " and replies with "[rx] ".
    EXPECT_EQ(t.events.statuses.front(), "Connecting to SMTP Server (smtp.example.com)...");
    EXPECT_TRUE(t.events.HasStatus("[tx] MAIL FROM: <L2.Mary.Jones.5551234567@example.com>"));
    // The three-line EHLO reply scripted by ScriptPlainSend is logged as one status with its inner
    // CRLFs kept, the same joining that ReplyReader does.
    EXPECT_TRUE(t.events.HasStatus("[rx] 250-smtp.example.com\r\n250-SIZE 10240000\r\n250 8BITMIME"));
    EXPECT_TRUE(t.events.HasStatus("[tx] Subject: Caller"));
    EXPECT_TRUE(t.events.HasStatus("[tx] ."));
    EXPECT_TRUE(t.events.HasStatus("Transmission Complete..."));
    ASSERT_FALSE(t.events.progress.empty());
    // Progress ends at 100, and every value reported on the way lies in 0..100.
    EXPECT_EQ(t.events.progress.back(), 100);
    EXPECT_TRUE(std::all_of(t.events.progress.begin(), t.events.progress.end(), [](int p) { return p >= 0 && p <= 100; }));
}

TEST(SendMailDialogue, RepliesCutAnywhereAreReadWhole) {
    ScriptedClient t;
    // ExpectPieces hands the reply over in the listed fragments: cut inside a word, between CR and
    // LF, and digit by digit for "250 ok". The client must still act only on whole replies.
    t.server->OnConnect("220 smtp.example.com ESMTP")
        .ExpectPieces("EHLO example.com", {"250-smtp.exa", "mple.com\r\n250-SI", "ZE 100\r", "\n250 HELP\r\n"})
        .ExpectPieces("MAIL FROM: <L2.Mary.Jones.5551234567@example.com>", {"2", "5", "0 ok\r\n"})
        .Expect("RCPT TO: <desk@example.com>", "250 ok")
        .Expect("DATA", "354 go")
        .Expect(".", "250 ok")
        .Expect("QUIT", "221 bye");
    Notification(*t.client);
    t.client->Send();
    EXPECT_EQ(t.events.successes, 1);
    EXPECT_TRUE(t.server->Mismatches().empty());
    // One reply, one status line, however many pieces it came in.
    EXPECT_EQ(std::count_if(t.events.statuses.begin(), t.events.statuses.end(),
                            [](const std::string& s) { return s.rfind("[rx] 250-smtp", 0) == 0; }),
              1);
}

TEST(SendMailDialogue, StartTlsThenLoginNeverShowsThePassword) {
    ScriptedClient t;
    const std::string user = "front.desk@example.com";
    const std::string password = "s3cret pa55!";
    // After STARTTLS the client sends EHLO again, and only the second reply's AUTH list counts.
    // The user name and password go as Base64 lines, and the statuses show "********" in their
    // place.
    t.server->OnConnect("220 smtp.example.com ESMTP")
        .Expect("EHLO example.com", "250-smtp.example.com\r\n250-STARTTLS\r\n250 SIZE 100")
        .Expect("STARTTLS", "220 2.0.0 Ready to start TLS")
        .Expect("EHLO example.com", "250-smtp.example.com\r\n250-AUTH PLAIN LOGIN\r\n250 SIZE 100")
        .Expect("AUTH LOGIN", "334 VXNlcm5hbWU6")
        .Expect(mail::Base64SingleLine(user), "334 UGFzc3dvcmQ6")
        .Expect(mail::Base64SingleLine(password), "235 2.7.0 Authentication successful")
        .Expect("MAIL FROM: <L2.Mary.Jones.5551234567@example.com>", "250 ok")
        .Expect("RCPT TO: <desk@example.com>", "250 ok")
        .Expect("DATA", "354 go")
        .Expect(".", "250 ok")
        .Expect("QUIT", "221 bye");
    Notification(*t.client);
    t.client->UseAuthentication(true);
    t.client->Username(user);
    t.client->Password(password);
    t.client->Send();

    EXPECT_TRUE(t.server->Mismatches().empty()) << t.server->Mismatches().front();
    EXPECT_EQ(t.events.successes, 1);
    EXPECT_TRUE(t.server->TlsStarted());
    EXPECT_TRUE(t.events.HasStatus("[tx] ********"));
    // AnyHolds searches every recorded event, so neither the raw password nor its Base64 may
    // appear anywhere.
    EXPECT_FALSE(t.events.AnyHolds(password));
    EXPECT_FALSE(t.events.AnyHolds(mail::Base64SingleLine(password)));
    EXPECT_FALSE(t.events.AnyHolds("czNjcmV0"));  // any piece of its Base64
}

TEST(SendMailDialogue, LoginPromptsAreToldApartByOrder) {
    ScriptedClient t;
    // The prompts are worded as no other server words them. The client must answer the first 334
    // with the user name and the second with the password by their order alone.
    t.server->OnConnect("220 ready")
        .Expect("EHLO example.com", "250-x\r\n250 AUTH LOGIN")
        // Prompts worded as this server likes: first, then second.
        .Expect("AUTH LOGIN", "334 " + mail::Base64SingleLine("Who are you?"))
        .Expect(mail::Base64SingleLine("desk"), "334 " + mail::Base64SingleLine("Your username's password"))
        .Expect(mail::Base64SingleLine("pw"), "235 ok")
        .Expect("MAIL FROM: <L2.Mary.Jones.5551234567@example.com>", "250 ok")
        .Expect("RCPT TO: <desk@example.com>", "250 ok")
        .Expect("DATA", "354 go")
        .Expect(".", "250 ok")
        .Expect("QUIT", "221 bye");
    Notification(*t.client);
    // Port 465 gives TLS from the first byte, which lets the login go without STARTTLS.
    t.client->SMTPPort(465);
    t.client->UseAuthentication(true);
    t.client->Username("desk");
    t.client->Password("pw");
    t.client->Send();
    EXPECT_TRUE(t.server->Mismatches().empty()) << t.server->Mismatches().front();
    EXPECT_EQ(t.events.successes, 1);
}

// Wherever the server runs, this machine included: whoever listens first
// on the port the settings name may ask for the login.
TEST(SendMailDialogue, NoLoginInClear) {
    ScriptedClient t;
    // The EHLO reply offers AUTH LOGIN but no STARTTLS, so the script goes straight to QUIT. Any
    // login line would show as a mismatch.
    t.server->OnConnect("220 ready").Expect("EHLO example.com", "250-x\r\n250 AUTH LOGIN").Expect("QUIT", "221 bye");
    Notification(*t.client);
    t.client->UseAuthentication(true);
    t.client->Username("desk");
    t.client->Password("pw");
    t.client->Send();
    ASSERT_EQ(t.events.failures.size(), 1u);
    EXPECT_EQ(t.events.failures[0], "The server offers no encrypted connection: the login was not sent\r\n");
    EXPECT_EQ(t.events.successes, 0);
    EXPECT_TRUE(t.server->Mismatches().empty());
    // Written holds every byte the client sent, so this also catches the Base64 password outside a
    // scripted line.
    EXPECT_EQ(t.server->Written().find(mail::Base64SingleLine("pw")), std::string::npos);
    EXPECT_TRUE(t.client->SocketClosed());
}

TEST(SendMailDialogue, LoginNotOfferedGoesOnWithoutIt) {
    ScriptedClient t;
    // Only AUTH PLAIN is offered. Without LOGIN, no credentials are sent, so the plain connection
    // causes no failure here, unlike NoLoginInClear, and the message goes out unauthenticated.
    t.server->OnConnect("220 ready")
        .Expect("EHLO example.com", "250-x\r\n250 AUTH PLAIN")
        .Expect("MAIL FROM: <L2.Mary.Jones.5551234567@example.com>", "250 ok")
        .Expect("RCPT TO: <desk@example.com>", "250 ok")
        .Expect("DATA", "354 go")
        .Expect(".", "250 ok")
        .Expect("QUIT", "221 bye");
    Notification(*t.client);
    t.client->UseAuthentication(true);
    t.client->Send();
    EXPECT_TRUE(t.events.HasStatus("Login Not Supported by Host, Continuing..."));
    EXPECT_EQ(t.events.successes, 1);
}

TEST(SendMailDialogue, RefusedPasswordFailsOnce) {
    ScriptedClient t;
    t.server->OnConnect("220 ready")
        .Expect("EHLO example.com", "250-x\r\n250 AUTH LOGIN")
        .Expect("AUTH LOGIN", "334 VXNlcm5hbWU6")
        .Expect(mail::Base64SingleLine("desk"), "334 UGFzc3dvcmQ6")
        .Expect(mail::Base64SingleLine("wrong"), "535 5.7.8 Error: authentication failed")
        .Expect("QUIT", "221 bye");
    Notification(*t.client);
    // Port 465 again puts the login inside TLS. The 535 reply becomes the single failure with CRLF
    // appended, and QUIT is still sent afterwards.
    t.client->SMTPPort(465);
    t.client->UseAuthentication(true);
    t.client->Username("desk");
    t.client->Password("wrong");
    t.client->Send();
    EXPECT_EQ(t.events.failures, std::vector<std::string>{"535 5.7.8 Error: authentication failed\r\n"});
    EXPECT_TRUE(t.events.HasStatus("Host Login Failed!"));
    EXPECT_EQ(t.events.successes, 0);
    EXPECT_TRUE(t.server->Mismatches().empty());
}

TEST(SendMailDialogue, EhloRefusedFallsBackToHelo) {
    ScriptedClient t;
    // A 502 to EHLO makes the client retry with HELO on the same connection and then go on as
    // usual.
    t.server->OnConnect("220 old server")
        .Expect("EHLO example.com", "502 Command not implemented")
        .Expect("HELO example.com", "250 hello")
        .Expect("MAIL FROM: <L2.Mary.Jones.5551234567@example.com>", "250 ok")
        .Expect("RCPT TO: <desk@example.com>", "250 ok")
        .Expect("DATA", "354 go")
        .Expect(".", "250 ok")
        .Expect("QUIT", "221 bye");
    Notification(*t.client);
    t.client->Send();
    EXPECT_TRUE(t.server->Mismatches().empty()) << t.server->Mismatches().front();
    EXPECT_EQ(t.events.successes, 1);
    EXPECT_TRUE(t.events.failures.empty());
}

// A dialogue that runs normally up to one step, where the server answers
// as the case says: step 0 is the greeting, then EHLO, MAIL FROM, RCPT,
// DATA and the closing ".".
struct FailureCase {
    const char* name;
    // The index into the dialogue where the failure happens; 0 is the greeting, as the comment
    // above lists.
    int step;
    // Reply answers with reply, Silence never answers, HangUp answers with reply and then closes,
    // and Refuse makes the connect itself fail.
    enum class How { Reply, Silence, HangUp, Refuse } how;
    std::string reply;
    // The exact single failure text expected, including its CRLF.
    std::string failure;
};

// Steps before c.step get their normal answers, the failing step gets the case's treatment, and
// QUIT is scripted after it. For example, "recipient refused" has step 3: the greeting is "220
// ok", EHLO and MAIL FROM get "250 ok", and RCPT TO gets the 550 line.
void ScriptFailure(platform::testing::ScriptedStreamSocket& s, const FailureCase& c) {
    using How = FailureCase::How;
    // normal[i - 1] holds step i's command and its normal reply. Step 0, the greeting, has no
    // command, so it is not in the list.
    const std::vector<std::pair<std::string, std::string>> normal = {
        {"EHLO example.com", "250 ok"},
        {std::string("MAIL FROM: <") + kFrom + ">", "250 ok"},
        {"RCPT TO: <desk@example.com>", "250 ok"},
        {"DATA", "354 go"},
        {".", "250 ok"},
    };
    // A refused connect has no dialogue at all, not even QUIT.
    if (c.how == How::Refuse) {
        s.RefuseConnect();
        return;
    }
    // At step 0 the case's reply is the greeting itself. An empty one ("no greeting") leaves the
    // client waiting until kTimeout.
    s.OnConnect(c.step == 0 ? c.reply : "220 ok");
    for (int i = 1; i < c.step; ++i) s.Expect(normal[i - 1].first, normal[i - 1].second);
    if (c.step > 0) {
        const std::string& line = normal[c.step - 1].first;
        if (c.how == How::Reply) s.Expect(line, c.reply);
        if (c.how == How::Silence) s.ExpectSilence(line);
        if (c.how == How::HangUp) s.ExpectThenClose(line, c.reply);
    }
    s.Expect("QUIT", "221 bye");
}

TEST(SendMailDialogue, EveryFailureEndsWithOneSendFailed) {
    using How = FailureCase::How;
    // Server replies come back as failures with CRLF appended. A hang-up after a reply reports
    // that reply, a hang-up without one reports "Socket not Open", and a 5000-byte greeting with
    // no line end gives the too-long-line text.
    const FailureCase cases[] = {
        {"no greeting", 0, How::Reply, "", kTimeout},
        {"connection refused", 0, How::Refuse, "", "Connection refused\r\n"},
        {"greeting refuses", 0, How::Reply, "554 no service here", "554 no service here\r\n"},
        {"recipient refused", 3, How::Reply, "550 5.1.1 <desk@example.com>: Recipient address rejected",
         "550 5.1.1 <desk@example.com>: Recipient address rejected\r\n"},
        {"data refused", 4, How::Reply, "451 try later", "451 try later\r\n"},
        {"message refused", 5, How::Reply, "552 too big", "552 too big\r\n"},
        {"silent after MAIL FROM", 2, How::Silence, "", kTimeout},
        {"hangs up after MAIL FROM", 2, How::HangUp, "421 closing", "421 closing\r\n"},
        {"hangs up without a word", 2, How::HangUp, "", "Socket not Open\r\n"},
        {"endless reply line", 0, How::Reply, std::string(5000, 'x'),
         "The server sent a reply line longer than any reply can be\r\n"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own ScriptedClient, so no state carries over between cases.
        ScriptedClient t;
        ScriptFailure(*t.server, c);
        Notification(*t.client);
        t.client->Send();
        ASSERT_EQ(t.events.failures.size(), 1u);
        EXPECT_EQ(t.events.failures[0], c.failure);
        EXPECT_EQ(t.events.successes, 0);
        EXPECT_TRUE(t.client->SocketClosed());
    }
}

TEST(SendMailDialogue, ServerThatNeverConnectsIsTriedAndGivenUp) {
    ScriptedClient t;  // no connect step: the connection never completes
    Notification(*t.client);
    // totalWaitedMs adds up the clock's waits, so the lower bound shows that every try waited its
    // full time.
    t.client->ConnectTimeout(3);
    t.client->Send();
    EXPECT_EQ(t.events.failures, std::vector<std::string>{kTimeout});
    // Four tries of three seconds each.
    EXPECT_GE(t.clock->totalWaitedMs(), 12000);
}

TEST(SendMailDialogue, WaitAcrossMidnightLastsItsFullTime) {
    ScriptedClient t;
    // This is two seconds before midnight, so the five-second greeting wait crosses into the next
    // day. The lower bound catches a wait that ends early when the time of day wraps, and the
    // upper bound catches one that runs on.
    t.clock->Set(2026, 3, 5, 23, 59, 58);
    t.server->OnConnect("");
    Notification(*t.client);
    t.client->ConnectTimeout(5);
    t.client->Send();
    EXPECT_EQ(t.events.failures, std::vector<std::string>{kTimeout});
    // Five seconds of waiting for the greeting, then at most two for the goodbye.
    EXPECT_GE(t.clock->totalWaitedMs(), 5000);
    EXPECT_LT(t.clock->totalWaitedMs(), 7500);
}

TEST(SendMailDialogue, NoWaitingTimeFailsAtOnceInsteadOfHanging) {
    ScriptedClient t;
    t.server->OnConnect("220 ok")
        .Expect("EHLO example.com", "250 ok")
        .Expect("MAIL FROM: <L2.Mary.Jones.5551234567@example.com>", "250 ok")
        .Expect("QUIT", "221 bye");
    Notification(*t.client);
    // With no time allowed for any reply, the send must end in kTimeout with the socket closed
    // rather than block. The script has no step past MAIL FROM.
    t.client->MessageTimeout(0);
    t.client->Send();
    EXPECT_EQ(t.events.failures, std::vector<std::string>{kTimeout});
    EXPECT_TRUE(t.client->SocketClosed());
}

TEST(SendMailDialogue, ChecksBeforeConnecting) {
    ScriptedClient t;
    // A missing sender, AsHTML with EncodeType(1), and a missing recipient are reported together
    // in one failure string in this order, and nothing connects.
    t.client->AsHTML(true);
    t.client->EncodeType(1);
    t.client->Send();
    EXPECT_EQ(t.events.failures,
              std::vector<std::string>{"Missing or Invalid Sender E-mail Address\r\n"
                                       "Sending HTML requires MIME encoding\r\n"
                                       "No Recipient E-mail Address Specified\r\n"});
    EXPECT_EQ(t.server->Connects(), 0);

    ScriptedClient many;
    Notification(*many.client);
    std::string list;
    // Ten To addresses and six Cc addresses go over the 15 recipients Notification allows, so the
    // send stops before connecting.
    for (int i = 0; i < 10; ++i) list += "to" + std::to_string(i) + "@example.com,";
    many.client->Recipient(list);
    many.client->CcRecipient("c1@example.com,c2@example.com,c3@example.com,c4@example.com,c5@example.com,c6@example.com");
    many.client->Send();
    EXPECT_EQ(many.events.failures, std::vector<std::string>{"Too many recipients\r\n"});
    EXPECT_EQ(many.server->Connects(), 0);
}

TEST(SendMailDialogue, PortErrorHeldUntilCorrected) {
    ScriptedClient t;
    Notification(*t.client);
    // Setting port 0 leaves the getter at 25 but records an error, which fails the next Send with
    // "Invalid Remote Port" without connecting.
    t.client->SMTPPort(0);
    EXPECT_EQ(t.client->SMTPPort(), 25);
    t.client->Send();
    EXPECT_EQ(t.events.failures, std::vector<std::string>{"Invalid Remote Port\r\n"});
    mailtest::ScriptPlainSend(*t.server, kFrom, {"desk@example.com"});
    // A valid port set after the error clears it. ConnectTargets holds one entry, so the failed
    // Send made no connection.
    t.client->SMTPPort(0);
    t.client->SMTPPort(25);
    t.client->Send();
    EXPECT_EQ(t.events.successes, 1);
    EXPECT_EQ(t.server->ConnectTargets(), std::vector<std::string>{"smtp.example.com:25"});
}

TEST(SendMailDialogue, ImplicitTlsOnPort465) {
    ScriptedClient t;
    mailtest::ScriptPlainSend(*t.server, kFrom, {"desk@example.com"});
    Notification(*t.client);
    // Port 465 alone makes the connection TLS from the first byte; the scripted socket records
    // this as " tls" after the target. The dialogue is otherwise the plain one.
    t.client->SMTPPort(465);
    t.client->Send();
    EXPECT_EQ(t.server->ConnectTargets(), std::vector<std::string>{"smtp.example.com:465 tls"});
    EXPECT_EQ(t.events.successes, 1);
}

TEST(SendMailDialogue, NestedSendIsRefusedAndTheRunningOneGoesOn) {
    ScriptedClient t;
    mailtest::ScriptPlainSend(*t.server, kFrom, {"desk@example.com"});
    Notification(*t.client);
    bool nested = false;
    // The handler is replaced, so it records statuses itself. On the first "[tx] DATA" it calls
    // Send while the outer Send is still waiting, and the nested flag keeps this to one call.
    t.client->Events.Status = [&](const std::string& s) {
        t.events.statuses.push_back(s);
        if (s == "[tx] DATA" && !nested) {
            nested = true;
            t.client->Send();  // a handler running inside the wait
        }
    };
    t.client->Send();
    // The nested call fails at once with its own message, while the outer one still succeeds and
    // its script stays unbroken.
    EXPECT_EQ(t.events.failures, std::vector<std::string>{"Another message is being sent\r\n"});
    EXPECT_EQ(t.events.successes, 1);
    EXPECT_TRUE(t.server->Mismatches().empty());
}

TEST(SendMailDialogue, ConnectKeepsTheConversationForSeveralMessages) {
    ScriptedClient t;
    const std::string mailFrom = std::string("MAIL FROM: <") + kFrom + ">";
    // The greeting and EHLO are scripted once and the mail transaction twice. So Connect must open
    // one conversation that both Sends reuse, with QUIT only at Disconnect.
    t.server->OnConnect("220 ok").Expect("EHLO example.com", "250 ok");
    for (int i = 0; i < 2; ++i)
        t.server->Expect(mailFrom, "250 ok")
            .Expect("RCPT TO: <desk@example.com>", "250 ok")
            .Expect("DATA", "354 go")
            .Expect(".", "250 ok");
    t.server->Expect("QUIT", "221 bye");
    Notification(*t.client);
    EXPECT_TRUE(t.client->Connect());
    t.client->Send();
    t.client->Send();
    // The socket stays open between Sends; only Disconnect closes it.
    EXPECT_FALSE(t.client->SocketClosed());
    t.client->Disconnect();
    EXPECT_TRUE(t.client->SocketClosed());
    EXPECT_EQ(t.events.successes, 2);
    EXPECT_EQ(t.server->Connects(), 1);
    EXPECT_TRUE(t.server->ScriptDone());
}

// The notification, after a POP3 login as "desk" (on port 995, TLS from
// the first byte).
void SendAfterPop3(ScriptedClient& t, const std::string& password, int pop3Port = 110) {
    t.client->POP3Host("pop.example.com");
    // With the default port 110 the connection starts plain and STLS comes first. Port 995 gives
    // TLS from the first byte, so Pop3BeforeSmtp scripts no STLS.
    t.client->POP3Port(pop3Port);
    Notification(*t.client);
    t.client->UsePopAuthentication(true);
    t.client->Username("desk");
    t.client->Password(password);
    t.client->Send();
}

TEST(SendMailDialogue, Pop3BeforeSmtp) {
    ScriptedClient t;
    // The POP3 and SMTP dialogues are scripted on one socket in order. The POP3 exchange ends with
    // QUIT before ScriptPlainSend's part begins on the second connection.
    t.server->OnConnect("+OK Dovecot ready.")
        .Expect("USER desk", "+OK")
        .Expect("PASS pop pw", "+OK Logged in.")
        .Expect("QUIT", "+OK Logging out.");
    mailtest::ScriptPlainSend(*t.server, kFrom, {"desk@example.com"});
    SendAfterPop3(t, "pop pw", 995);
    EXPECT_TRUE(t.server->Mismatches().empty()) << t.server->Mismatches().front();
    EXPECT_EQ(t.server->ConnectTargets(),
              (std::vector<std::string>{"pop.example.com:995 tls", "smtp.example.com:25"}));
    EXPECT_EQ(t.events.successes, 1);
    EXPECT_TRUE(t.events.HasStatus("Connecting to POP3 Server (pop.example.com)..."));
    EXPECT_TRUE(t.events.HasStatus("[tx] PASS ********"));
    EXPECT_TRUE(t.events.HasStatus("POP3 Authentication Successful..."));
    // "PASS pop pw" reaches the server, but the statuses show only "********".
    EXPECT_FALSE(t.events.AnyHolds("pop pw"));
}

TEST(SendMailDialogue, Pop3LoginOverTlsOrNotAtAll) {
    {
        ScriptedClient t;
        // STLS is accepted, then USER and PASS go inside TLS and the message is delivered.
        t.server->OnConnect("+OK ready")
            .Expect("STLS", "+OK Begin TLS negotiation now.")
            .Expect("USER desk", "+OK")
            .Expect("PASS pw", "+OK")
            .Expect("QUIT", "+OK");
        mailtest::ScriptPlainSend(*t.server, kFrom, {"desk@example.com"});
        SendAfterPop3(t, "pw");
        EXPECT_TRUE(t.server->Mismatches().empty()) << t.server->Mismatches().front();
        EXPECT_EQ(t.events.successes, 1);
    }
    {
        // Wherever it runs: this machine's servers are no exception.
        ScriptedClient t;
        // STLS is refused, so only QUIT follows.
        t.server->OnConnect("+OK ready").Expect("STLS", "-ERR no TLS").Expect("QUIT", "+OK");
        SendAfterPop3(t, "pw");
        EXPECT_EQ(t.events.failures,
                  std::vector<std::string>{"The POP3 server offers no encrypted connection: the login was not sent\r\n"});
        // Written is searched for "PASS" so that even an unscripted attempt would show. A single
        // connect means no SMTP connection followed.
        EXPECT_EQ(t.server->Written().find("PASS"), std::string::npos);
        EXPECT_EQ(t.server->Connects(), 1);
    }
    {
        ScriptedClient t;
        t.server->OnConnect("+OK ready")
            .Expect("STLS", "+OK Begin TLS negotiation now.")
            .Expect("USER desk", "+OK")
            .Expect("PASS bad", "-ERR [AUTH] Authentication failed.")
            .Expect("QUIT", "+OK");
        // STLS is accepted but PASS is refused. The -ERR line becomes the failure, and SMTP is
        // never reached.
        SendAfterPop3(t, "bad");
        EXPECT_EQ(t.events.failures, std::vector<std::string>{"-ERR [AUTH] Authentication failed.\r\n"});
        EXPECT_EQ(t.server->Connects(), 1);
    }
}

}  // namespace

namespace {

constexpr const char* kUserPrompt = "334 VXNlcm5hbWU6";
constexpr const char* kPasswordPrompt = "334 UGFzc3dvcmQ6";
// Both scripted prompts in one piece, with CRLF between them, so a script can hand them over where
// none, or only one, was asked for.
const std::string kPrompts = std::string(kUserPrompt) + "\r\n" + kPasswordPrompt;

// A hostile server that asks for the login where nobody asked it to. The
// client sends the user name and the password only in answer to its own
// AUTH LOGIN (or USER and PASS), in the order it asked.
struct InjectionCase {
    const char* name;
    bool pop3;
    void (*script)(platform::testing::ScriptedStreamSocket&);
    bool delivered;  // the notification still goes out (the injected lines are dropped)
};

void RunInjection(const InjectionCase& c) {
    SCOPED_TRACE(c.name);
    ScriptedClient t;
    c.script(*t.server);
    // POP3 cases switch on the POP3 login and turn the SMTP login off, and SMTP cases do the
    // reverse. The same user and password serve both.
    if (c.pop3) {
        t.client->POP3Host("pop.example.com");
        t.client->UsePopAuthentication(true);
    }
    Notification(*t.client);
    t.client->UseAuthentication(!c.pop3);
    t.client->Username("desk");
    t.client->Password("s3cret");
    t.client->Send();

    // Delivered: every line went out as the script has it, the password
    // only where it is asked for over TLS.
    if (c.delivered) {
        // For delivered cases the script must match exactly, so an answer given to an injected
        // prompt would show as a mismatch.
        EXPECT_TRUE(t.server->Mismatches().empty()) << t.server->Mismatches().front();
        EXPECT_EQ(t.events.successes, 1);
    } else {
        // Otherwise the password must appear in no form in what was written, and the send must end
        // in one failure with the socket closed.
        const std::string& written = t.server->Written();
        EXPECT_EQ(written.find(mail::Base64SingleLine("s3cret")), std::string::npos) << written;
        EXPECT_EQ(written.find("s3cret"), std::string::npos) << written;
        EXPECT_EQ(t.events.successes, 0);
        EXPECT_EQ(t.events.failures.size(), 1u);
        EXPECT_TRUE(t.client->SocketClosed());
    }
}

// The transaction after the login part, ending with QUIT. It is shared by the delivered SMTP case
// and the POP3-before-SMTP one.
void ScriptRestOfMessage(platform::testing::ScriptedStreamSocket& s) {
    s.Expect("MAIL FROM: <L2.Mary.Jones.5551234567@example.com>", "250 ok")
        .Expect("RCPT TO: <desk@example.com>", "250 ok")
        .Expect("DATA", "354 go")
        .Expect(".", "250 ok")
        .Expect("QUIT", "221 bye");
}

TEST(SendMailDialogue, LoginPromptsNobodyAskedForGetNoAnswer) {
    const InjectionCase cases[] = {
        {"prompts in the greeting", false,
         [](platform::testing::ScriptedStreamSocket& s) {
             // The prompts arrive with the greeting, before any AUTH LOGIN, and the script holds
             // nothing for them but QUIT.
             s.OnConnect("220 ready\r\n" + kPrompts).Expect("QUIT", "221 bye");
         },
         false},
        {"prompts after the EHLO reply, no AUTH offered", false,
         [](platform::testing::ScriptedStreamSocket& s) {
             // The EHLO reply offers no AUTH, yet the prompts follow it.
             s.OnConnect("220 ready").Expect("EHLO example.com", "250-x\r\n250 SIZE 100\r\n" + kPrompts)
                 .Expect("QUIT", "221 bye");
         },
         false},
        {"prompts after AUTH offered on a plain line", false,
         [](platform::testing::ScriptedStreamSocket& s) {
             // AUTH LOGIN is offered, but on a connection without TLS and with the prompts
             // attached.
             s.OnConnect("220 ready").Expect("EHLO example.com", "250-x\r\n250 AUTH LOGIN\r\n" + kPrompts)
                 .Expect("QUIT", "221 bye");
         },
         false},
        {"both prompts at once after AUTH LOGIN", false,
         [](platform::testing::ScriptedStreamSocket& s) {
             // Here the client sends AUTH LOGIN inside TLS, and both prompts come in one piece.
             // The user name answers the first prompt; the second, already buffered, must not
             // count as the answer to it, so the server's silence ends the send before the
             // password.
             s.OnConnect("220 ready")
                 .Expect("EHLO example.com", "250-x\r\n250 STARTTLS")
                 .Expect("STARTTLS", "220 go ahead")
                 .Expect("EHLO example.com", "250-x\r\n250 AUTH LOGIN")
                 .Expect("AUTH LOGIN", kPrompts)
                 .ExpectSilence(mail::Base64SingleLine("desk"))
                 .Expect("QUIT", "221 bye");
         },
         false},
        // Bytes before the TLS handshake were never encrypted: dropped,
        // and the dialogue goes on over TLS.
        {"prompts in the packet of the STARTTLS go-ahead", false,
         [](platform::testing::ScriptedStreamSocket& s) {
             // The prompts share the packet of the STARTTLS go-ahead and are dropped. The second
             // EHLO offers no AUTH, so the message is delivered without a login, as in
             // LoginNotOfferedGoesOnWithoutIt.
             s.OnConnect("220 ready")
                 .Expect("EHLO example.com", "250-x\r\n250 STARTTLS")
                 .Expect("STARTTLS", "220 go ahead\r\n" + kPrompts)
                 .Expect("EHLO example.com", "250-x\r\n250 SIZE 100");
             ScriptRestOfMessage(s);
         },
         true},
        {"POP3 replies ahead of STLS, USER and PASS", true,
         [](platform::testing::ScriptedStreamSocket& s) {
             // Four queued "+OK" lines could pass for answers to STLS, USER and PASS. The script
             // answers STLS itself and then expects only QUIT.
             s.OnConnect("+OK ready\r\n+OK\r\n+OK\r\n+OK\r\n+OK").Expect("STLS", "+OK").Expect("QUIT", "+OK");
         },
         false},
        {"POP3 refusal of STLS and replies ahead of USER and PASS", true,
         [](platform::testing::ScriptedStreamSocket& s) {
             // As in the case before, with a queued "-ERR no TLS" that the real STLS reply
             // repeats.
             s.OnConnect("+OK ready\r\n-ERR no TLS\r\n+OK\r\n+OK\r\n+OK").Expect("STLS", "-ERR no TLS")
                 .Expect("QUIT", "+OK");
         },
         false},
        {"POP3 replies in the packet of the STLS go-ahead", true,
         [](platform::testing::ScriptedStreamSocket& s) {
             // The extra "+OK" lines come before the handshake and are dropped. USER and PASS are
             // then answered inside TLS.
             s.OnConnect("+OK ready")
                 .Expect("STLS", "+OK begin\r\n+OK\r\n+OK\r\n+OK")
                 .Expect("USER desk", "+OK")
                 .Expect("PASS s3cret", "+OK")
                 .Expect("QUIT", "+OK");
             // A second OnConnect scripts the SMTP connection that follows the POP3 one on the
             // same scripted socket.
             s.OnConnect("220 ready").Expect("EHLO example.com", "250 ok");
             ScriptRestOfMessage(s);
         },
         true},
    };
    // Each case runs on a fresh ScriptedClient inside RunInjection, under its own trace name.
    for (const InjectionCase& c : cases) RunInjection(c);
}

}  // namespace
