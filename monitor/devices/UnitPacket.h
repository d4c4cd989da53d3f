#pragma once
// UnitPacket: a datagram of an Ethernet caller-ID unit. A header of tagged
// byte fields, "$", then the record text (a Whozz Calling record), often
// ended by CR LF:
//   <U> unit id (3 bytes) <S> six bytes (the unit's hardware address) $ record
// The unit's configuration reply ("CALLID" in it) also carries where the
// unit sends: the destination IP (4 bytes) between "<D>" and "<P>" and the
// destination MAC (6 bytes) between "<C>" and "<O>". Every field is raw
// bytes, so any byte value can stand in it.
#include <string>
#include <string_view>

namespace devices {

// No unit sends a datagram longer than this; a longer one is not a unit's.
inline constexpr std::size_t kLongestUnitDatagram = 512;

// Every byte as two upper-case hexadecimal digits, no separators.
std::string Bin2Hex(std::string_view bytes);
// The byte values in decimal joined by "." (four bytes: an IPv4 address).
std::string Bin2IP(std::string_view bytes);
// The text through a pattern of "@" placeholders, filled from the right
// (blanks where the text runs out, extra characters kept in front).
std::string AtMask(const std::string& text, const std::string& pattern);

// The bytes between the first "<U>" and the next "<S>".
std::string UnitIdOf(const std::string& datagram);
// The destination address fields of a configuration reply.
std::string DestinationIPOf(const std::string& datagram);
std::string DestinationMACOf(const std::string& datagram);

// A header with nothing after it but one character (its line end).
bool IsHeaderOnly(const std::string& datagram);
// The field whose bytes are cut short ("<U>", "<S>", or with addresses
// "<D>" and "<C>"), "" when every field present is whole.
std::string CutShortField(const std::string& datagram, bool withAddresses);
// The record: the text after the last "$" of the first 25 characters (the
// whole datagram when there is none), without its line end.
std::string RecordOf(const std::string& datagram);
// The datagram for the debug log: the unit id and the six bytes after
// "<S>" shown as hexadecimal digits.
std::string FormatPacket(const std::string& datagram);
// What a unit or a stranger sent, as the error log shows it: every control
// character and every byte a unit's ASCII does not use (DEL, 0x80 and up)
// as ".", so one record stays one line and drives no terminal that shows
// the log.
std::string PrintableBytes(const std::string& bytes);

}  // namespace devices
