// The header lines, dates and identifiers of a message, and whole message
// texts compared with fixtures byte for byte.
#include "monitor/notify/mail/MessageText.h"

#include "monitor/notify/mail/BodyText.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

namespace {

// At never sets dayOfWeek, yet the DateLine test expects the right weekdays, so DateLine works the
// weekday out from the date.
platform::LocalDateTime At(int y, int mo, int d, int h, int mi, int s, int ms = 0) {
    platform::LocalDateTime t;
    t.year = y;
    t.month = mo;
    t.day = d;
    t.hour = h;
    t.minute = mi;
    t.second = s;
    t.millisecond = ms;
    return t;
}

// Every line, the last one too, ends in CRLF, so a searched pattern can end in "\r\n" whichever
// line it stops on.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// The offset is minutes east of UTC, written as a sign and two digits each of hours and minutes:
// 330 is 5 h 30 min, "+0530", and zero takes a plus sign.
TEST(MessageText, TimeZoneText) {
    EXPECT_EQ(mail::TimeZoneText(-300), "-0500");  // a zone bias of 300 minutes
    EXPECT_EQ(mail::TimeZoneText(60), "+0100");
    EXPECT_EQ(mail::TimeZoneText(0), "+0000");
    EXPECT_EQ(mail::TimeZoneText(330), "+0530");
    EXPECT_EQ(mail::TimeZoneText(-210), "-0330");
}

TEST(MessageText, DateLine) {
    // The day of the month has no leading zero, while the time fields are padded to two digits.
    EXPECT_EQ(mail::DateLine(At(2024, 3, 5, 9, 7, 3), -300), "Date: Tue, 5 Mar 2024 09:07:03 -0500");
    EXPECT_EQ(mail::DateLine(At(2026, 12, 31, 23, 59, 59), 60), "Date: Thu, 31 Dec 2026 23:59:59 +0100");
    EXPECT_EQ(mail::DateLine(At(2000, 1, 1, 0, 0, 0), 0), "Date: Sat, 1 Jan 2000 00:00:00 +0000");
}

// The identifier is the UTC time as year, month, day, hours, minutes, seconds and three digits of
// milliseconds, then a dot, the random part, '@' and the host. UTC is local time minus the offset:
// 20:30:15 at -300 becomes 01:30:15 on the next day.
TEST(MessageText, MessageIdentifierIsInUtc) {
    mail::MessageStamp stamp;
    stamp.now = At(2024, 12, 31, 20, 30, 15, 42);
    stamp.utcOffsetMinutes = -300;  // five hours west: it is next year in UTC
    stamp.randomPart = "ABCDEFGHIJabcdefghij";
    stamp.smtpHost = "smtp.example.com";
    EXPECT_EQ(mail::MessageIdentifier(stamp), "20250101013015042.ABCDEFGHIJabcdefghij@smtp.example.com");
    stamp.now = At(2024, 3, 1, 0, 10, 0, 5);
    stamp.utcOffsetMinutes = 60;
    // At +60, 00:10 on 1 March goes back an hour to 23:10 on 29 February, since 2024 is a leap
    // year.
    EXPECT_EQ(mail::MessageIdentifier(stamp), "20240229231000005.ABCDEFGHIJabcdefghij@smtp.example.com");

    // The random part is 20 characters from the listed set, and two calls differ.
    const std::string random = mail::RandomIdentifierPart();
    ASSERT_EQ(random.size(), 20u);
    EXPECT_EQ(random.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz012345678"),
              std::string::npos);
    EXPECT_NE(mail::RandomIdentifierPart(), random);
}

// Both halves are eight uppercase hex digits, the day count and the fraction of the day times
// 10^8, so midnight of the first day gives all zeros.
TEST(MessageText, Boundary) {
    // 1 Jan 2024 is day 45292 after 30 Dec 1899; noon is half of 10^8.
    EXPECT_EQ(mail::Boundary(At(2024, 1, 1, 12, 0, 0)), "----_=_NextPart_000_0000B0EC.02FAF080");
    EXPECT_EQ(mail::Boundary(At(1899, 12, 30, 0, 0, 0)), "----_=_NextPart_000_00000000.00000000");
    // 06:00:01 is 25001157.4... of 10^8: rounded to 25001157.
    EXPECT_EQ(mail::Boundary(At(2024, 1, 1, 6, 0, 1)), "----_=_NextPart_000_0000B0EC.017D7CC5");
}

// The Message-ID's time is UTC, 09:07:03 at -0500 giving 14:07:03; the second recipient has no
// name, so its address is quoted in its place; an empty priority text still writes its header; a
// receipt request repeats the From line.
TEST(MessageText, HeaderOrderAndOptionalLines) {
    mail::MessageFields f;
    f.to = {"mary@example.com", "bob@example.com"};
    f.toNames = {"Mary Jones", ""};
    f.cc = {"desk@example.com"};
    f.from = "monitor@example.com";
    f.fromDisplayName = "Front Desk";
    f.replyTo = "calls@example.com";
    f.subject = "Caller\r\nBcc: evil@example.com";
    f.priority = 2;
    f.priorityText = "";
    f.receipt = true;
    mail::MessageStamp stamp;
    stamp.now = At(2024, 3, 5, 9, 7, 3);
    stamp.utcOffsetMinutes = -300;
    stamp.randomPart = "ABCDEFGHIJabcdefghij";
    stamp.smtpHost = "smtp.example.com";
    // A single plain part never prints the boundary given here.
    const auto lines = mail::HeaderLines(f, stamp, "B", false);
    const std::vector<std::string> expected = {
        "Message-ID: <20240305140703000.ABCDEFGHIJabcdefghij@smtp.example.com>",
        "From: \"Front Desk\" <monitor@example.com>",
        "To: \"Mary Jones\" <mary@example.com>, \r\n\t\"bob@example.com\" <bob@example.com>",
        "Cc: \"desk@example.com\" <desk@example.com>",
        // A line break in the subject cannot start a header line of its own.
        "Subject: Caller  Bcc: evil@example.com",
        "Reply-to: <calls@example.com>",
        "Date: Tue, 5 Mar 2024 09:07:03 -0500",
        "MIME-Version: 1.0",
        "X-Priority: 2",
        "X-MSMail-Priority: ",
        "Disposition-Notification-To: \"Front Desk\" <monitor@example.com>",
        "Content-Type: text/plain;",
        "\tcharset=\"iso-8859-1\"",
        "Content-Transfer-Encoding: 7bit",
    };
    EXPECT_EQ(lines, expected);

    // With encodeType 1 the header stops at Date, so without Cc and Reply-to just Message-ID,
    // From, To, Subject and Date remain.
    f.encodeType = 1;
    f.cc.clear();
    f.replyTo.clear();
    const auto uu = mail::HeaderLines(f, stamp, "B", false);
    ASSERT_EQ(uu.size(), 5u);
    EXPECT_EQ(uu.back(), "Date: Tue, 5 Mar 2024 09:07:03 -0500");
}

// A subject with a byte above 127 goes out as a base64 encoded word in ISO-8859-1; an embedded
// attachment makes the body multipart/related, opened by a preamble and a text/html part whose
// transfer encoding is 8bit because bodyEightBit is set.
TEST(MessageText, HtmlWithAttachmentsAnnouncesTheParts) {
    mail::MessageFields f;
    f.to = {"mary@example.com"};
    f.from = "monitor@example.com";
    f.subject = "Caf\xE9";
    f.asHtml = true;
    f.contentBase = "http://example.com/";
    f.bodyEightBit = true;
    mail::Attachment pic;
    pic.name = "logo.gif";
    pic.embedded = true;
    f.attachments = {pic};
    mail::MessageStamp stamp;
    stamp.now = At(2024, 1, 1, 12, 0, 0);
    stamp.randomPart = "ABCDEFGHIJabcdefghij";
    stamp.smtpHost = "h";
    const std::string boundary = mail::Boundary(stamp.now);
    const std::string text = Joined(mail::HeaderLines(f, stamp, boundary, true));
    EXPECT_NE(text.find("Subject: =?ISO-8859-1?B?Q2Fm6Q==?=\r\n"), std::string::npos);
    EXPECT_NE(text.find("Content-Type: multipart/related;\r\n\tboundary=\"" + boundary +
                        "\"\r\n\r\nThis is a multi-part message in MIME format.\r\n\r\n--" + boundary +
                        "\r\nContent-Type: text/html;\r\n\tcharset=\"iso-8859-1\"\r\n"
                        "Content-Transfer-Encoding: 8bit\r\nContent-Base: \"http://example.com/\"\r\n"),
              std::string::npos)
        << text;
    // An attachment head opens with the boundary line, gives the file name both as name and
    // filename, is sent as base64, takes the name as its Content-ID, and ends at the blank line
    // before the data.
    EXPECT_EQ(Joined(mail::AttachmentHeadLines(pic, "image/gif", boundary)),
              "--" + boundary +
                  "\r\nContent-Type: image/gif;\r\n\tname=\"logo.gif\"\r\nContent-Transfer-Encoding: base64\r\n"
                  "Content-Disposition: attachment;\r\n\tfilename=\"logo.gif\"\r\nContent-ID: <logo.gif>\r\n\r\n");
}

}  // namespace
