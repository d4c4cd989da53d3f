/*
 * Builds the DNS question for a domain's mail exchangers and reads the answer. EncodeName and
 * BuildMxQuery produce the query bytes; ParseMxReply checks the header and the echoed question,
 * then reads MX records. Every name it reads goes through DecodeName, which bounds-checks each
 * step and follows compression pointers. U16 and PutU16 read and write big-endian 16-bit fields.
 */
#include "monitor/notify/mail/DnsMessage.h"

#include <algorithm>
#include <cctype>

namespace mail::dns {
namespace {

std::uint16_t U16(const std::string& m, std::size_t at) {
    // Callers check that both bytes lie within m before calling.
    return static_cast<std::uint16_t>(static_cast<unsigned char>(m[at]) << 8 | static_cast<unsigned char>(m[at + 1]));
}

void PutU16(std::string& m, std::uint16_t v) {
    m.push_back(static_cast<char>(v >> 8));
    m.push_back(static_cast<char>(v & 0xFF));
}

bool SameName(const std::string& a, const std::string& b) {
    // DNS names compare without regard to ASCII case.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string WithoutRootDot(std::string name) {
    if (!name.empty() && name.back() == '.') name.pop_back();
    return name;
}

}  // namespace

std::optional<std::string> EncodeName(const std::string& name) {
    const std::string bare = WithoutRootDot(name);
    // A trailing root dot is dropped first, so "example.com." and "example.com" encode the same;
    // "mx.example.com" becomes \x02mx\x07example\x03com\x00.
    if (bare.empty() || bare.size() > 253) return std::nullopt;
    std::string out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = bare.find('.', start);
        const std::string label = bare.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        // A leading dot or two dots in a row give an empty label and so nullopt.
        if (label.empty() || label.size() > 63) return std::nullopt;
        out.push_back(static_cast<char>(label.size()));
        out += label;
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    out.push_back('\0');
    return out;
}

std::string BuildMxQuery(std::uint16_t id, const std::string& encodedName) {
    std::string m;
    PutU16(m, id);
    // Flag byte 2 has only recursion desired set, which makes it a standard query (QR 0, opcode
    // 0); byte 3 is all zero.
    m.push_back('\x01');  // recursion desired
    m.push_back('\0');
    // One question; no answer, authority or additional records.
    PutU16(m, 1);
    PutU16(m, 0);
    PutU16(m, 0);
    PutU16(m, 0);
    m += encodedName;
    PutU16(m, kTypeMX);
    PutU16(m, kClassIN);
    return m;
}

bool DecodeName(const std::string& message, std::size_t& at, std::string& name) {
    name.clear();
    std::size_t pos = at;
    bool jumped = false;
    int hops = 0;
    std::size_t length = 0;
    for (;;) {
        if (pos >= message.size()) return false;
        const auto len = static_cast<unsigned char>(message[pos]);
        // Top two bits 11 mark a pointer: a 14-bit offset made of the low six bits and the next
        // byte.
        if ((len & 0xC0) == 0xC0) {
            if (pos + 1 >= message.size()) return false;
            const std::size_t target = static_cast<std::size_t>(len & 0x3F) << 8 | static_cast<unsigned char>(message[pos + 1]);
            // Only strictly backward targets are followed, which with the hop count keeps the walk
            // finite.
            if (target >= pos || ++hops > kMaxPointerHops) return false;
            // After the first pointer the name ends two bytes on, since its rest lies elsewhere.
            if (!jumped) at = pos + 2;
            jumped = true;
            pos = target;
            continue;
        }
        // Prefixes 01 and 10 are rejected.
        if ((len & 0xC0) != 0) return false;
        if (len == 0) {
            if (!jumped) at = pos + 1;
            return true;
        }
        if (pos + 1 + len > message.size()) return false;
        // Running wire length of the name, each label plus its length byte.
        length += len + 1u;
        if (length > 255) return false;
        if (!name.empty()) name.push_back('.');
        name.append(message, pos + 1, len);
        pos += 1u + len;
    }
}

std::optional<MxReply> ParseMxReply(const std::string& reply, std::uint16_t id, const std::string& name) {
    if (reply.size() < 12 || U16(reply, 0) != id) return std::nullopt;
    const auto flags = static_cast<unsigned char>(reply[2]);
    const bool response = (flags & 0x80) != 0;
    // QR is the top bit of byte 2; the opcode is its next four bits.
    const int opcode = (flags >> 3) & 0x0F;
    // QDCOUNT must be exactly 1.
    if (!response || opcode != 0 || U16(reply, 4) != 1) return std::nullopt;
    std::size_t at = 12;
    std::string question;
    // The echoed question must be (name, MX, IN), otherwise the reply belongs to some other query.
    if (!DecodeName(reply, at, question) || at + 4 > reply.size()) return std::nullopt;
    if (!SameName(question, WithoutRootDot(name)) || U16(reply, at) != kTypeMX || U16(reply, at + 2) != kClassIN)
        return std::nullopt;
    at += 4;

    MxReply result;
    // Kept as the header announces it, even when fewer records are read.
    result.answerCount = U16(reply, 6);
    std::uint16_t bestPreference = 0;
    for (int i = 0; i < result.answerCount; ++i) {
        std::string owner;
        if (!DecodeName(reply, at, owner) || at + 10 > reply.size()) break;
        const std::uint16_t type = U16(reply, at);
        // Record header: type, class, TTL and data length, 10 bytes; class and TTL go unchecked.
        const std::size_t dataLength = U16(reply, at + 8);
        at += 10;
        // The data holds a 2-byte preference and at least one name byte.
        if (type != kTypeMX || at + dataLength > reply.size() || dataLength < 3) break;
        const std::size_t end = at + dataLength;
        MxRecord record;
        record.preference = U16(reply, at);
        std::size_t nameAt = at + 2;
        // The exchanger may use a pointer, but where it stands it must end within the data.
        if (!DecodeName(reply, nameAt, record.exchanger) || nameAt > end) break;
        // Moves on by the data length, not by where the decoded name ended.
        at = end;
        // A record whose exchanger is the root is skipped.
        if (record.exchanger.empty()) continue;
        // Strict less-than keeps the first of equals: preferences 20 a, 10 b, 10 c give best b.
        if (result.records.empty() || record.preference < bestPreference) {
            result.best = record.exchanger;
            bestPreference = record.preference;
        }
        result.records.push_back(record);
    }
    // A stable sort keeps reply order among equal preferences.
    std::stable_sort(result.records.begin(), result.records.end(),
                     [](const MxRecord& a, const MxRecord& b) { return a.preference < b.preference; });
    return result;
}

}  // namespace mail::dns
