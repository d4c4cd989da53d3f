/*
 * Reads and reshapes the datagrams of Ethernet caller-ID units. Helpers find tagged header fields,
 * check whether any field is cut short, take out the record after the header, and render bytes as
 * hex, dotted decimal or log-safe text. FieldOf supports the cut-short check, and FormatPacket
 * uses UnitIdOf and the six source bytes to build the debug form.
 */
#include "monitor/devices/UnitPacket.h"

#include "monitor/core/calls/TextBetween.h"
#include "monitor/core/calls/TextFit.h"

#include <algorithm>

namespace devices {
namespace {

// Only this many leading characters are searched for the header's "$", so a "$" inside the record
// text does not move the record's start.
constexpr std::size_t kHeaderSearch = 25;
constexpr std::size_t kSourceBytes = 6;

// The field's bytes, or nothing when its start tag is missing; whole is
// false when the end tag is missing or the length is not the expected one.
struct Field {
    bool present = false;
    bool whole = false;
};

Field FieldOf(const std::string& datagram, const char* start, const char* end, std::size_t length) {
    Field field;
    const std::size_t at = datagram.find(start);
    if (at == std::string::npos) return field;
    field.present = true;
    // Every tag is three characters long, so the field's bytes begin right after it.
    const std::size_t from = at + 3;
    const std::size_t stop = datagram.find(end, from);
    // A length of 0 only asks for the end tag; with 4, the bytes between the start and end tags
    // must number exactly four.
    field.whole = stop != std::string::npos && (length == 0 || stop - from == length);
    return field;
}

}  // namespace

std::string Bin2Hex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        // The high nibble comes first: byte 0x2C gives "2" then "C".
        hex += kDigits[c >> 4];
        hex += kDigits[c & 0x0F];
    }
    return hex;
}

std::string Bin2IP(std::string_view bytes) {
    std::string address;
    for (unsigned char c : bytes) {
        if (!address.empty()) address += '.';
        address += std::to_string(c);
    }
    return address;
}

std::string AtMask(const std::string& text, const std::string& pattern) {
    std::string filled = pattern;
    std::size_t next = text.size();
    // Placeholders are filled from the right: "5551234" through "@@@-@@@@" gives "555-1234", and
    // "12" through "@@@" gives " 12".
    for (std::size_t i = filled.size(); i-- > 0;) {
        if (filled[i] != '@') continue;
        filled[i] = next > 0 ? text[--next] : ' ';
    }
    // Characters left over go in front: "ABCD" through "@@" gives "AB" + "CD".
    return text.substr(0, next) + filled;
}

std::string UnitIdOf(const std::string& datagram) { return calls::TextBetween(datagram, "<U>", "<S>"); }
std::string DestinationIPOf(const std::string& datagram) { return calls::TextBetween(datagram, "<D>", "<P>"); }
std::string DestinationMACOf(const std::string& datagram) { return calls::TextBetween(datagram, "<C>", "<O>"); }

bool IsHeaderOnly(const std::string& datagram) {
    const std::size_t dollar = datagram.rfind('$');
    // Without a "$" the header counts as empty, so only a one-character datagram is header only.
    const std::size_t through = dollar == std::string::npos ? 0 : dollar + 1;
    return datagram.size() == through + 1;
}

std::string CutShortField(const std::string& datagram, bool withAddresses) {
    const Field id = FieldOf(datagram, "<U>", "<S>", 0);
    if (id.present && !id.whole) return "<U>";
    const std::size_t source = datagram.find("<S>");
    // The source field has no end tag; it counts as short when fewer than six bytes follow "<S>".
    if (source != std::string::npos && datagram.size() - (source + 3) < kSourceBytes) return "<S>";
    if (!withAddresses) return "";
    const Field ip = FieldOf(datagram, "<D>", "<P>", 4);
    if (ip.present && !ip.whole) return "<D>";
    const Field mac = FieldOf(datagram, "<C>", "<O>", 6);
    if (mac.present && !mac.whole) return "<C>";
    return "";
}

std::string RecordOf(const std::string& datagram) {
    const std::size_t dollar = datagram.substr(0, kHeaderSearch).rfind('$');
    std::string record = dollar == std::string::npos ? datagram : datagram.substr(dollar + 1);
    while (!record.empty() && (record.back() == '\r' || record.back() == '\n')) record.pop_back();
    return record;
}

std::string FormatPacket(const std::string& datagram) {
    std::string text = datagram;
    const std::size_t idAt = text.find("<U>");
    if (idAt != std::string::npos) {
        const std::string id = UnitIdOf(text);
        text.replace(idAt + 3, id.size(), Bin2Hex(id));
    }
    const std::size_t source = text.find("<S>");
    if (source != std::string::npos) {
        const std::size_t from = source + 3;
        // The length is capped at what remains, so a datagram that ends within the six bytes has
        // only those bytes converted.
        const std::size_t length = std::min(kSourceBytes, text.size() - from);
        text.replace(from, length, Bin2Hex(std::string_view(text).substr(from, length)));
    }
    return text;
}

std::string PrintableBytes(const std::string& bytes) {
    std::string shown = calls::MaskControls(bytes);
    for (char& c : shown)
        if (static_cast<unsigned char>(c) >= 0x80) c = '.';
    return shown;
}

}  // namespace devices
