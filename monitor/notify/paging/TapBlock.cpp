/*
 * Builds the parts of an alpha page: cleaned fields, checksummed blocks, the login and the serial
 * settings, plus a readable log form of raw bytes.
 */
#include "monitor/notify/paging/TapBlock.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

namespace notify {

std::string TapChecksum(const std::string& stxToEtx) {
    unsigned sum = 0;
    // Only the low 7 bits of each byte count. A sum of 0x1A3 becomes '1', ':' and '3', since a
    // nibble above 9 goes past the digits.
    for (char c : stxToEtx) sum += static_cast<unsigned char>(c) & 0x7F;
    std::string check(3, '0');
    check[0] = static_cast<char>(0x30 + ((sum >> 8) & 0xF));
    check[1] = static_cast<char>(0x30 + ((sum >> 4) & 0xF));
    check[2] = static_cast<char>(0x30 + (sum & 0xF));
    return check;
}

std::string TapField(const std::string& text) {
    std::string field;
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        // "Ann\tLee" becomes "Ann Lee", and a byte such as 0xE9 becomes "?".
        field.push_back(u >= 0x80 ? '?' : (u < 0x20 || u == 0x7F) ? ' ' : c);
    }
    return field;
}

std::vector<std::string> TapBlocks(const std::string& pagerId, const std::string& message, std::size_t fieldLength) {
    const std::string id = TapField(pagerId);
    const std::string text = TapField(message);
    std::vector<std::string> blocks;
    std::size_t at = 0;
    // Because this is a do-while, an empty message still gives one block; 500 characters give
    // three, of 230, 230 and 40.
    do {
        std::string block = std::string(1, kSTX) + id + kCR + text.substr(at, fieldLength) + kCR + kETX;
        // The checksum covers STX through ETX, both included, and the final CR follows it.
        blocks.push_back(block + TapChecksum(block) + kCR);
        at += fieldLength;
    } while (at < text.size());
    return blocks;
}

std::string TapLogin(const std::string& password) { return std::string(1, kESC) + "PG1" + TapField(password) + kCR; }

devices::SerialSettings ParseCommSettings(const std::string& text) {
    devices::SerialSettings s;
    s.baud = 1200;
    s.parity = 'E';
    s.dataBits = 7;
    s.stopBits = 1;
    std::stringstream parts(text);
    std::string part;
    // "9600,n,8,1" gives 9600,N,8,1 and "300" keeps E,7,1. A baud below 110, a parity outside N E
    // O M S, or an empty part keeps the default.
    for (int i = 0; std::getline(parts, part, ','); ++i) {
        const int n = std::atoi(part.c_str());
        const char first = part.empty() ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(part[0])));
        if (i == 0 && n >= 110) s.baud = n;
        if (i == 1 && std::string("NEOMS").find(first) != std::string::npos && first != ' ') s.parity = first;
        if (i == 2 && n >= 5 && n <= 8) s.dataBits = n;
        if (i == 3 && (n == 1 || n == 2)) s.stopBits = n;
    }
    return s;
}

std::string VisibleBytes(const std::string& bytes) {
    static const char* const kNames[32] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS", "HT", "LF",
                                           "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
                                           "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
    std::string shown;
    for (char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes from 32 up, DEL and 8-bit ones included, pass through unchanged.
        if (u < 32) shown += std::string("<") + kNames[u] + ">";
        else shown.push_back(c);
    }
    return shown;
}

}  // namespace notify
