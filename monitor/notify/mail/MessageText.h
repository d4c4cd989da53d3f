#pragma once
// The text of a message after the server's go-ahead for DATA: header
// lines in their fixed order, the MIME text part, and the head of each
// attachment. Plain functions of the message's fields and of the moment
// it is sent, so the same fields and moment always give the same text.
#include "platform/Clock.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mail {

struct Attachment {
    std::string path;
    std::string name;  // the file name after the last "/" or "\"
    std::int64_t size = 0;
    bool embedded = false;  // a picture of the HTML body
};

struct MessageFields {
    std::vector<std::string> to, toNames, cc, ccNames, bcc;
    std::string from, fromDisplayName, replyTo, subject;
    std::string body;  // prepared (PrepareBody)
    bool bodyEightBit = false;
    int encodeType = 0;  // 0 MIME, 1 UUEncode
    bool asHtml = false;
    std::string contentBase;
    int priority = 3;
    std::string priorityText;
    bool receipt = false;
    std::vector<Attachment> attachments;
};

// What the moment of sending adds: the local time, the zone, the random
// part of the Message-ID and the server's name.
struct MessageStamp {
    platform::LocalDateTime now;
    int utcOffsetMinutes = 0;  // minutes east of UTC
    std::string randomPart;    // 20 characters
    std::string smtpHost;
};

// "+0100" one hour east of UTC, "-0500" five hours west, "+0000" at UTC.
std::string TimeZoneText(int utcOffsetMinutes);
// "Date: Tue, 5 Mar 2024 09:07:03 -0500".
std::string DateLine(const platform::LocalDateTime& now, int utcOffsetMinutes);
// "<" + UTC yyyymmddhhnnssmmm + "." + random + "@" + host + ">" without the brackets.
std::string MessageIdentifier(const MessageStamp& stamp);
// 20 characters from A-Z, a-z and 0-8, freshly random.
std::string RandomIdentifierPart();
// "----_=_NextPart_000_" + day number since 30 Dec 1899 and the part of the
// day elapsed times 10^8, each as eight upper-case hex digits.
std::string Boundary(const platform::LocalDateTime& now);

// The From text: the display name (encoded, quoted) or the quoted
// address, then " <" + address + ">".
std::string SenderText(const MessageFields& fields);
// "name" <address> entries of a list, joined by ", " CR LF TAB.
std::string AddressHeaderText(const std::vector<std::string>& addresses, const std::vector<std::string>& names);

// Every header line up to the empty line before the body, each without
// its CR LF (a folded line keeps its inner CR LF TAB). related: a picture
// was embedded (multipart/related).
std::vector<std::string> HeaderLines(const MessageFields& fields, const MessageStamp& stamp,
                                     const std::string& boundary, bool related);
// The lines before one attachment's Base64 data, the empty line included.
std::vector<std::string> AttachmentHeadLines(const Attachment& attachment, const std::string& contentType,
                                             const std::string& boundary);

}  // namespace mail
