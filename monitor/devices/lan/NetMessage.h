#pragma once
// The datagram the monitors of the office's PCs exchange:
//
//     "/*" + kind (eight capital letters) + " " + sender + "*/" + payload
//
// The sender is the sending PC's own address; the payload is a list of
// fields joined by "|" (many kinds have none). A field never holds "|":
// the sender puts a blank in its place, so no field can shift the others.
#include "monitor/devices/LineCallState.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lan {

// The kinds, as they stand in the datagram.
namespace kind {
inline constexpr const char* kReceived = "RECEIVED";  // server: a call started
inline constexpr const char* kComplete = "COMPLETE";  // server: a call ended
inline constexpr const char* kLineState = "LINSTATE";  // server: a line's state
inline constexpr const char* kHelloSharing = "HELLOSPB";  // client sharing the phonebook or log starts
inline constexpr const char* kHello = "HELLOXXX";         // any other client starts
inline constexpr const char* kServer = "SERVERXX";        // the server and its phonebook's network path
inline constexpr const char* kWakingUp = "WAKINGUP";      // client took SERVERXX
inline constexpr const char* kRoger = "ROGERXXX";         // client took SERVERXX, right after
inline constexpr const char* kGoodbye = "GOODBYEX";       // a PC leaves the LAN
inline constexpr const char* kCloseDb = "CLOSEDBX";       // phonebook maintenance begins
inline constexpr const char* kOpenDb = "OPENDBXX";        // phonebook maintenance ended
}  // namespace kind

struct NetMessage {
    std::string kind;
    std::string sender;
    std::string payload;  // everything after the first "*/"

    // The payload split at "|"; one empty field for an empty payload.
    std::vector<std::string> Fields() const;
};

// "/*" + kind + " " + sender + "*/" + payload.
std::string Compose(std::string_view kind, std::string_view sender, std::string_view payload = {});

// The fields joined by "|", each with its own "|" made a blank.
std::string JoinFields(std::initializer_list<std::string_view> fields);

// The text between the blank after the kind and the first "*/" after it;
// "" when the datagram has no such part.
std::string SenderField(std::string_view datagram);

// The message, or nothing with why said: the datagram must begin with
// "/*", eight capital letters and a blank, and name a sender before "*/".
std::optional<NetMessage> ParseNetMessage(std::string_view datagram, std::string& why);

// A numeric field: optional blanks, an optional "-", digits, optional
// blanks, within 32 bits. Nothing for anything else.
std::optional<std::int32_t> NumberField(std::string_view field);

// RECEIVED: line, number (filtered, no display mask), name, call time
// ("Hh:Nnam/pm"), the caller's address (or empty; its lines joined by CR
// LF, any other control character read as a blank), "In" or "Out" (a
// message with any other direction is malformed). The caller rules the
// pipeline applies blank the controls of the number and the name.
struct ReceivedCall {
    int line = 0;
    std::string number, name, time, address, inOut;
};
// COMPLETE: line, number, name, call time, "In" or "Out", duration in whole
// seconds, answered ("-1" or "0"), the rings text (control characters
// read as blanks).
struct CompletedCall {
    int line = 0;
    std::string number, name, time, callType;
    std::int32_t duration = 0;
    bool answered = false;
    std::string rings;
};
// LINSTATE: line, state code. A code this PC does not know passes as it
// came, for the receiver to ignore.
struct LineState {
    int line = 0;
    devices::CallStateCode state = devices::kStateIdle;
};
// The payload of a LINSTATE message: "line|code".
std::string LineStatePayload(const LineState& state);

// The payload's fields; nothing, with why said, when their count is not the
// kind's or a numeric field is not a number.
std::optional<ReceivedCall> ParseReceived(const NetMessage& message, std::string& why);
std::optional<CompletedCall> ParseComplete(const NetMessage& message, std::string& why);
std::optional<LineState> ParseLineState(const NetMessage& message, std::string& why);

}  // namespace lan
