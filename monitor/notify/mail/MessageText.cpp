/*
 * Builds the header and MIME lines of a message from plain values, with its own civil-date
 * arithmetic for the weekday, the UTC Message-ID and the boundary's day number. HeaderLines
 * gathers the other helpers into the ordered list, and AttachmentHeadLines opens each attachment
 * part under the same boundary. Text from fields passes through BlankControls before it is placed
 * in a header.
 */
#include "monitor/notify/mail/MessageText.h"

#include "monitor/core/calls/TextFit.h"
#include "monitor/notify/mail/MailEncoding.h"

#include <cmath>
#include <cstdio>
#include <random>

namespace mail {
namespace {

const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Days since 1 Jan 1970 of a civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(int y, int m, int d) {
    // Counts years from March so the leap day ends a year. For 1970-01-01: y 1969, era 4, yoe 369,
    // doy 306, doe 135080, giving 584388 + 135080 - 719468 = 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * static_cast<unsigned>(m + (m > 2 ? -3 : 9)) + 2) / 5 + static_cast<unsigned>(d) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int& y, int& m, int& d) {
    z += 719468;
    // Floors the era for negative day counts; the rest inverts DaysFromCivil, so day 0 gives 1970,
    // month 1, day 1.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
}

int WeekDay(const platform::LocalDateTime& t) {
    const std::int64_t days = DaysFromCivil(t.year, t.month, t.day);  // 1 Jan 1970 was a Thursday
    // Adding 11 keeps the remainder positive for negative days: day 0 gives 4 (Thu), day -1 gives
    // 3 (Wed).
    return static_cast<int>(((days % 7) + 11) % 7);
}

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : calls::BlankControls(text)) {
        if (c == '"' || c == '\\') out.push_back('\\');
        out.push_back(c);
    }
    return out + "\"";
}

}  // namespace

std::string TimeZoneText(int utcOffsetMinutes) {
    // The hours keep two digits through % 100; -300 minutes gives "-0500", 90 gives "+0130".
    const int magnitude = std::abs(utcOffsetMinutes);
    char text[8];
    std::snprintf(text, sizeof text, "%c%02d%02d", utcOffsetMinutes < 0 ? '-' : '+', magnitude / 60 % 100,
                  magnitude % 60);
    return text;
}

std::string DateLine(const platform::LocalDateTime& now, int utcOffsetMinutes) {
    char text[64];
    std::snprintf(text, sizeof text, "Date: %s, %d %s %04d %02d:%02d:%02d ", kDays[WeekDay(now)], now.day,
                  kMonths[(now.month + 11) % 12], now.year, now.hour, now.minute, now.second);
    return text + TimeZoneText(utcOffsetMinutes);
}

std::string MessageIdentifier(const MessageStamp& stamp) {
    const platform::LocalDateTime& t = stamp.now;
    // Local time minus the east offset gives UTC seconds since 1970.
    std::int64_t seconds = DaysFromCivil(t.year, t.month, t.day) * 86400 + t.SecondsSinceMidnight() -
                           static_cast<std::int64_t>(stamp.utcOffsetMinutes) * 60;
    // Floor division: local 00:30 on 5 Mar at +0100 gives -1800 seconds into that day, so the
    // identifier carries 4 Mar 23:30.
    const std::int64_t days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
    seconds -= days * 86400;
    int y = 0, m = 0, d = 0;
    CivilFromDays(days, y, m, d);
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d%03d", y, m, d, static_cast<int>(seconds / 3600),
                  static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60), t.millisecond);
    return std::string(text) + "." + stamp.randomPart + "@" + stamp.smtpHost;
}

std::string RandomIdentifierPart() {
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz012345678";
    std::random_device device;
    // Indices 0..60 cover all 61 characters of kChars.
    std::uniform_int_distribution<int> pick(0, 60);
    std::string part;
    for (int i = 0; i < 20; ++i) part.push_back(kChars[pick(device)]);
    return part;
}

std::string Boundary(const platform::LocalDateTime& now) {
    // Day 1 Jan 1970 gives 25569, written "000063E1".
    const std::int64_t dayNumber = DaysFromCivil(now.year, now.month, now.day) - DaysFromCivil(1899, 12, 30);
    const double fraction = now.SecondsSinceMidnight() / 86400.0;
    // Halves go to the even neighbour, as the day fraction always has.
    const auto part = static_cast<std::int64_t>(std::nearbyint(fraction * 100000000.0));
    char text[64];
    std::snprintf(text, sizeof text, "----_=_NextPart_000_%08llX.%08llX", static_cast<unsigned long long>(dayNumber),
                  static_cast<unsigned long long>(part));
    return text;
}

std::string SenderText(const MessageFields& fields) {
    const std::string name = calls::BlankControls(fields.fromDisplayName);
    const bool blank = name.find_first_not_of(' ') == std::string::npos;
    return (blank ? Quoted(fields.from) : EncodeHeaderWord(name, true)) + " <" + fields.from + ">";
}

std::string AddressHeaderText(const std::vector<std::string>& addresses, const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        if (i > 0) text += ", \r\n\t";
        // Names shorter than the address list leave the later addresses with their quoted, trimmed
        // address as name; the bracketed address itself is inserted as given.
        const std::string name = i < names.size() ? calls::BlankControls(names[i]) : "";
        text += (name.empty() ? Quoted(calls::TrimBlanks(addresses[i])) : EncodeHeaderWord(name, true)) + " <" +
                addresses[i] + ">";
    }
    return text;
}

std::vector<std::string> HeaderLines(const MessageFields& fields, const MessageStamp& stamp,
                                     const std::string& boundary, bool related) {
    std::vector<std::string> lines;
    lines.push_back("Message-ID: <" + MessageIdentifier(stamp) + ">");
    lines.push_back("From: " + SenderText(fields));
    lines.push_back("To: " + AddressHeaderText(fields.to, fields.toNames));
    if (!fields.cc.empty()) lines.push_back("Cc: " + AddressHeaderText(fields.cc, fields.ccNames));
    lines.push_back("Subject: " + EncodeHeaderWord(calls::BlankControls(fields.subject), false));
    if (!fields.replyTo.empty()) lines.push_back("Reply-to: <" + calls::BlankControls(fields.replyTo) + ">");
    lines.push_back(DateLine(stamp.now, stamp.utcOffsetMinutes));
    // A non-MIME message (UUEncode) ends its header after the Date line.
    if (fields.encodeType != 0) return lines;

    lines.push_back("MIME-Version: 1.0");
    // Priority 3 is the default and adds no priority headers.
    if (fields.priority != 3) {
        lines.push_back("X-Priority: " + std::to_string(fields.priority));
        lines.push_back("X-MSMail-Priority: " + fields.priorityText);
    }
    if (fields.receipt) lines.push_back("Disposition-Notification-To: " + SenderText(fields));
    // With attachments, the text part follows a multipart head, the preamble and the first
    // boundary line; the empty strings become the empty lines MIME needs there.
    if (!fields.attachments.empty()) {
        lines.push_back(related ? "Content-Type: multipart/related;" : "Content-Type: multipart/mixed;");
        lines.push_back("\tboundary=\"" + boundary + "\"");
        lines.push_back("");
        lines.push_back("This is a multi-part message in MIME format.");
        lines.push_back("");
        lines.push_back("--" + boundary);
    }
    lines.push_back(fields.asHtml ? "Content-Type: text/html;" : "Content-Type: text/plain;");
    lines.push_back("\tcharset=\"iso-8859-1\"");
    lines.push_back(std::string("Content-Transfer-Encoding: ") + (fields.bodyEightBit ? "8bit" : "7bit"));
    // Content-Base is written only for an HTML body with a base set.
    if (fields.asHtml && !fields.contentBase.empty()) lines.push_back("Content-Base: " + Quoted(fields.contentBase));
    return lines;
}

std::vector<std::string> AttachmentHeadLines(const Attachment& attachment, const std::string& contentType,
                                             const std::string& boundary) {
    std::vector<std::string> lines;
    lines.push_back("--" + boundary);
    lines.push_back("Content-Type: " + calls::BlankControls(contentType) + ";");
    lines.push_back("\tname=" + Quoted(attachment.name));
    lines.push_back("Content-Transfer-Encoding: base64");
    lines.push_back("Content-Disposition: attachment;");
    lines.push_back("\tfilename=" + Quoted(attachment.name));
    // Only embedded pictures get a Content-ID, which is their name in angle brackets.
    if (attachment.embedded) lines.push_back("Content-ID: <" + calls::BlankControls(attachment.name) + ">");
    // The empty line ends the part head; the Base64 data follows it.
    lines.push_back("");
    return lines;
}

}  // namespace mail
