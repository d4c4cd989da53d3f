/*
 * Builds and reads the LAN datagrams. Compose and JoinFields produce the text a PC sends.
 * ParseNetMessage checks a received datagram's fixed head and splits it into kind, sender and
 * payload, and the per-kind parsers then read the payload's fields. Every reader returns nothing
 * on bad input and leaves in why a phrase naming the first failed check, which callers quote when
 * they drop the datagram.
 */
#include "monitor/devices/lan/NetMessage.h"

#include "monitor/core/calls/TextFit.h"
#include "monitor/devices/RecordFields.h"

#include <charconv>

namespace lan {
namespace {

constexpr std::size_t kKindAt = 2;
constexpr std::size_t kKindLength = 8;
constexpr std::size_t kSenderAt = kKindAt + kKindLength + 1;

bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }

// The fields of a kind with a fixed count; nothing, with why said, else.
std::optional<std::vector<std::string>> FieldsOf(const NetMessage& message, std::size_t count, std::string& why) {
    // Only the exact count is accepted, so a payload with a stray "|" makes one field too many and
    // is refused.
    std::vector<std::string> fields = message.Fields();
    if (fields.size() == count) return fields;
    why = message.kind + " has " + std::to_string(fields.size()) + " fields, not " + std::to_string(count);
    return std::nullopt;
}

bool Number(const std::string& field, const char* name, std::int32_t& value, std::string& why) {
    const std::optional<std::int32_t> number = NumberField(field);
    if (!number) {
        why = std::string("the ") + name + " \"" + field + "\" is not a number";
        return false;
    }
    value = *number;
    return true;
}

// "In" or "Out": a call of any other direction is no call of a unit.
bool Direction(const std::string& field, std::string& why) {
    if (field == "In" || field == "Out") return true;
    why = "its direction is neither \"In\" nor \"Out\"";
    return false;
}

// The caller's address: its lines joined by CR LF as the server keeps
// them, every other control character a blank, as in every field a
// window shows.
std::string AddressLines(const std::string& field) {
    std::string lines;
    // Each piece between CR LF pairs is cleaned on its own and the pair is put back, so the line
    // breaks survive the cleaning.
    for (std::size_t at = 0;;) {
        const std::size_t end = field.find("\r\n", at);
        lines += calls::BlankControls(field.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos) return lines;
        lines += "\r\n";
        at = end + 2;
    }
}

}  // namespace

std::vector<std::string> NetMessage::Fields() const {
    std::vector<std::string_view> pieces;
    devices::SplitFields(payload, '|', pieces);
    return {pieces.begin(), pieces.end()};
}

std::string Compose(std::string_view kind, std::string_view sender, std::string_view payload) {
    std::string text = "/*";
    text += kind;
    text += ' ';
    text += sender;
    text += "*/";
    text += payload;
    return text;
}

std::string JoinFields(std::initializer_list<std::string_view> fields) {
    std::string joined;
    bool first = true;
    for (std::string_view field : fields) {
        if (!first) joined += '|';
        first = false;
        // Example: {"1", "a|b"} gives "1|a b", and an empty list gives "".
        for (char c : field) joined += c == '|' ? ' ' : c;
    }
    return joined;
}

std::string SenderField(std::string_view datagram) {
    if (datagram.size() < kSenderAt) return "";
    const std::size_t end = datagram.find("*/", kSenderAt);
    return end == std::string_view::npos ? "" : std::string(datagram.substr(kSenderAt, end - kSenderAt));
}

std::optional<NetMessage> ParseNetMessage(std::string_view datagram, std::string& why) {
    if (datagram.substr(0, kKindAt) != "/*") {
        why = "it does not begin with \"/*\"";
        return std::nullopt;
    }
    if (datagram.size() < kSenderAt) {
        why = "it is too short for a kind";
        return std::nullopt;
    }
    const std::string_view kind = datagram.substr(kKindAt, kKindLength);
    for (char c : kind) {
        if (!IsCapital(c)) {
            why = "its kind is not eight capital letters";
            return std::nullopt;
        }
    }
    if (datagram[kSenderAt - 1] != ' ') {
        why = "no blank follows its kind";
        return std::nullopt;
    }
    const std::size_t end = datagram.find("*/", kSenderAt);
    if (end == std::string_view::npos) {
        why = "its sender is not closed by \"*/\"";
        return std::nullopt;
    }
    if (end == kSenderAt) {
        why = "it names no sender";
        return std::nullopt;
    }
    return NetMessage{std::string(kind), std::string(datagram.substr(kSenderAt, end - kSenderAt)),
                      std::string(datagram.substr(end + 2))};
}

std::optional<std::int32_t> NumberField(std::string_view field) {
    field = devices::TrimBlanks(field);
    if (field.empty()) return std::nullopt;
    std::int32_t value = 0;
    // from_chars takes no leading "+" and reports values beyond 32 bits as out of range; either
    // case, or trailing text as in "12a", gives nothing, while " -12 " gives -12.
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (error != std::errc() || end != field.data() + field.size()) return std::nullopt;
    return value;
}

std::optional<ReceivedCall> ParseReceived(const NetMessage& message, std::string& why) {
    const auto fields = FieldsOf(message, 6, why);
    if (!fields) return std::nullopt;
    const auto& f = *fields;
    ReceivedCall call;
    // The first failing check sets why; the direction is tested last, after the text fields are
    // copied as they came.
    if (!Number(f[0], "line", call.line, why)) return std::nullopt;
    call.number = f[1];
    call.name = f[2];
    call.time = f[3];
    call.address = AddressLines(f[4]);
    call.inOut = f[5];
    if (!Direction(call.inOut, why)) return std::nullopt;
    return call;
}

std::optional<CompletedCall> ParseComplete(const NetMessage& message, std::string& why) {
    const auto fields = FieldsOf(message, 8, why);
    if (!fields) return std::nullopt;
    const auto& f = *fields;
    CompletedCall call;
    std::int32_t answered = 0;
    // The checks short-circuit, so why names only the first field that is not a number.
    if (!Number(f[0], "line", call.line, why) || !Number(f[5], "duration", call.duration, why) ||
        !Number(f[6], "answered", answered, why))
        return std::nullopt;
    call.number = f[1];
    call.name = f[2];
    call.time = f[3];
    call.callType = f[4];
    // Any nonzero value counts as answered, so "-1" gives true.
    call.answered = answered != 0;
    call.rings = calls::BlankControls(f[7]);
    if (!Direction(call.callType, why)) return std::nullopt;
    return call;
}

std::optional<LineState> ParseLineState(const NetMessage& message, std::string& why) {
    const auto fields = FieldsOf(message, 2, why);
    if (!fields) return std::nullopt;
    LineState state;
    std::int32_t code = 0;
    if (!Number((*fields)[0], "line", state.line, why) || !Number((*fields)[1], "state", code, why))
        return std::nullopt;
    // Any 32-bit code is cast without a range check, so unknown states reach the receiver.
    state.state = static_cast<devices::CallStateCode>(code);
    return state;
}

std::string LineStatePayload(const LineState& state) {
    return std::to_string(state.line) + "|" + std::to_string(static_cast<int>(state.state));
}

}  // namespace lan
