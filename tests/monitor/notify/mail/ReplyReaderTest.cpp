// Replies put together whole, however the network cuts them.
#include "monitor/notify/mail/ReplyReader.h"

#include <gtest/gtest.h>

namespace {

// Replies come back without their final CRLF, with inner line breaks kept. The first piece ends
// inside "AUTH PLAIN", so no reply is complete yet. The second piece finishes the reply at "250
// STARTTLS", where the space after the code marks the last line, and leaves "220 next" buffered
// until the lone CRLF of the third piece arrives.
TEST(ReplyReader, MultiLineReplyEndsAtItsLastLine) {
    mail::ReplyReader reader;
    std::vector<std::string> replies;
    ASSERT_TRUE(reader.Add("250-mail.example.com\r\n250-AUTH PLA", replies));
    EXPECT_TRUE(replies.empty());
    ASSERT_TRUE(reader.Add("IN LOGIN\r\n250 STARTTLS\r\n220 next", replies));
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0], "250-mail.example.com\r\n250-AUTH PLAIN LOGIN\r\n250 STARTTLS");
    ASSERT_TRUE(reader.Add("\r\n", replies));
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(replies[1], "220 next");
}

// Add appends to replies and never clears it, so the count grows across calls: one reply after the
// fourteen single bytes, and three after the piece that holds two replies.
TEST(ReplyReader, OneByteAtATimeAndTwoRepliesInOnePiece) {
    mail::ReplyReader reader;
    std::vector<std::string> replies;
    for (char c : std::string("354 go ahead\r\n")) reader.Add(std::string(1, c), replies);
    ASSERT_EQ(replies.size(), 1u);
    reader.Add("250 ok\r\n221 bye\r\n", replies);
    ASSERT_EQ(replies.size(), 3u);
    EXPECT_EQ(replies[2], "221 bye");
    // A bare code and a bare LF end a reply too.
    reader.Add("250\n", replies);
    EXPECT_EQ(replies.back(), "250");
}

// Under Pop3 framing each line is a reply of its own, so three lines give three replies.
TEST(ReplyReader, Pop3RepliesAreSingleLines) {
    mail::ReplyReader reader;
    reader.SetFraming(mail::ReplyReader::Framing::Pop3);
    std::vector<std::string> replies;
    reader.Add("+OK Dovecot ready.\r\n+OK\r\n-ERR [AUTH] Authentication failed.\r\n", replies);
    ASSERT_EQ(replies.size(), 3u);
    EXPECT_EQ(replies[2], "-ERR [AUTH] Authentication failed.");
}

// A piece longer than kLongestLine with no line end makes Add return false and yield nothing. The
// next Add still returns true with exactly one reply.
TEST(ReplyReader, EndlessLineIsRefused) {
    mail::ReplyReader reader;
    std::vector<std::string> replies;
    EXPECT_FALSE(reader.Add(std::string(mail::ReplyReader::kLongestLine + 1, 'x'), replies));
    EXPECT_TRUE(replies.empty());
    // What follows is read afresh.
    EXPECT_TRUE(reader.Add("250 ok\r\n", replies));
    ASSERT_EQ(replies.size(), 1u);
}

TEST(ReplyReader, Extensions) {
    struct Case {
        const char* reply;
        bool login;
        bool tls;
    } cases[] = {
        {"250-mail.example.com\r\n250-AUTH PLAIN LOGIN\r\n250 SIZE 100", true, false},
        {"250-mail.example.com\r\n250-AUTH PLAIN\r\n250 STARTTLS", false, true},
        {"250-mail.example.com\r\n250 AUTH=LOGIN", true, false},
        {"250-mail.example.com\r\n250 auth cram-md5 login", true, false},
        // Words in the greeting line or inside other keywords do not count.
        {"250-login.example.com says AUTH LOGIN\r\n250 XLOGIN", false, false},
        {"250 ok", false, false},
    };
    // Each case checks authLogin and startTls separately, so an AUTH list without LOGIN leaves
    // authLogin false.
    for (const Case& c : cases) {
        const mail::Extensions found = mail::ParseExtensions(c.reply);
        EXPECT_EQ(found.authLogin, c.login) << c.reply;
        EXPECT_EQ(found.startTls, c.tls) << c.reply;
    }
}

}  // namespace
