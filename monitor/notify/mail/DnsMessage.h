#pragma once
// The MX question in the DNS message format (RFC 1035) and the reading of
// its answer. The reader takes any bytes a stranger may send: it checks
// that the reply answers this question, reads only within the bytes
// received, and follows compression pointers only backwards, a limited
// number of times.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mail::dns {

inline constexpr std::uint16_t kTypeMX = 15;
inline constexpr std::uint16_t kClassIN = 1;
inline constexpr int kMaxPointerHops = 16;

// Each label as a length byte and its characters, then a zero byte;
// nullopt for an empty label, one longer than 63, or a name beyond 253.
std::optional<std::string> EncodeName(const std::string& name);
// Header (id, recursion desired, one question), the name, type MX, class IN.
std::string BuildMxQuery(std::uint16_t id, const std::string& encodedName);

// The name at offset at of message; at moves past the name as it stands
// there (a pointer counts two bytes). False for a name that runs out of
// the bytes, a pointer that does not point backwards, too many pointers,
// a reserved label type or a name longer than 255.
bool DecodeName(const std::string& message, std::size_t& at, std::string& name);

struct MxRecord {
    std::string exchanger;
    std::uint16_t preference = 0;
};

struct MxReply {
    std::uint16_t answerCount = 0;  // as the header announces it
    std::vector<MxRecord> records;  // by preference, equal ones in reply order
    std::string best;               // the lowest preference, the first of equals
};

// nullopt when the bytes are not a reply to this question: too short,
// another id, not a response or not a standard query, or a question other
// than (name, MX, IN). Answers are read up to the first that is not MX,
// or to the first that runs out of the bytes.
std::optional<MxReply> ParseMxReply(const std::string& reply, std::uint16_t id, const std::string& name);

}  // namespace mail::dns
