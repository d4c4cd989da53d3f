#pragma once
// The blocks an alpha page is sent in, as paging terminals speaking the
// Telocator alphanumeric protocol take them: STX, the pager ID, CR, the
// message, CR, ETX, a three-character checksum and CR. Plain functions.
#include "monitor/devices/SerialLink.h"

#include <string>
#include <vector>

namespace notify {

inline constexpr char kSTX = 0x02, kETX = 0x03, kEOT = 0x04, kACK = 0x06, kNAK = 0x15, kRS = 0x1E,
                      kESC = 0x1B, kCR = 0x0D;

// The sum of every character from STX to ETX, its low 12 bits as three
// characters of 0x30 plus one nibble each, high nibble first.
std::string TapChecksum(const std::string& stxToEtx);

// A field as the terminal takes it: printable 7-bit characters only, so a
// caller's name can never hold a control character that ends the block;
// other control characters become blanks and 8-bit ones "?".
std::string TapField(const std::string& text);

// The blocks of one message for one pager; a long message is sent in
// several blocks of at most fieldLength characters each.
std::vector<std::string> TapBlocks(const std::string& pagerId, const std::string& message,
                                   std::size_t fieldLength = 230);

// The login: ESC, "PG1", the password, CR.
std::string TapLogin(const std::string& password = "");

// A modem's serial settings text, "1200,E,7,1": baud, parity, data bits,
// stop bits; parts that are missing or unreadable keep 1200,E,7,1.
devices::SerialSettings ParseCommSettings(const std::string& text);

// Bytes made readable for a log: control characters as <CR>, <ESC>...
std::string VisibleBytes(const std::string& bytes);

}  // namespace notify
