/*
 * Moves numbers and texts into and out of a record one byte at a time, lowest byte first, and
 * trims the texts read back.
 */
#include "reports/printengine/RecordBytes.h"

#include <algorithm>
#include <cstring>

namespace printfile {

namespace {

void PutUnsigned(RecordBytes& r, std::size_t offset, std::uint64_t value, int bytes) {
    // Byte i takes bits 8i to 8i+7: 0x1234 as two bytes is 34 then 12, and -1 as an int16 becomes
    // FF FF.
    for (int i = 0; i < bytes; ++i) r[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint64_t GetUnsigned(const RecordBytes& r, std::size_t offset, int bytes) {
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) value |= std::uint64_t{r[offset + i]} << (8 * i);
    return value;
}

}  // namespace

void PutI16(RecordBytes& r, std::size_t offset, std::int16_t value) {
    PutUnsigned(r, offset, static_cast<std::uint16_t>(value), 2);
}

void PutI32(RecordBytes& r, std::size_t offset, std::int32_t value) {
    PutUnsigned(r, offset, static_cast<std::uint32_t>(value), 4);
}

void PutF64(RecordBytes& r, std::size_t offset, double value) {
    std::uint64_t bits = 0;
    // The double's bit pattern is copied whole into an integer, so the eight bytes are that
    // pattern, lowest byte first.
    std::memcpy(&bits, &value, sizeof bits);
    PutUnsigned(r, offset, bits, 8);
}

void PutText(RecordBytes& r, std::size_t offset, std::size_t width, std::string_view text) {
    const std::size_t used = std::min(width, text.size());
    std::memcpy(r.data() + offset, text.data(), used);
    // Example: "AB" at width 5 gives A, B and three blanks; a text longer than the width is cut.
    std::memset(r.data() + offset + used, ' ', width - used);
}

void PutRaw(RecordBytes& r, std::size_t offset, const std::string& bytes) {
    // The string's length, not a width, sets how many bytes are copied.
    std::memcpy(r.data() + offset, bytes.data(), bytes.size());
}

std::int16_t GetI16(const RecordBytes& r, std::size_t offset) {
    // Reading back through uint16 restores the sign: FF FF gives -1.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(GetUnsigned(r, offset, 2)));
}

std::int32_t GetI32(const RecordBytes& r, std::size_t offset) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(GetUnsigned(r, offset, 4)));
}

double GetF64(const RecordBytes& r, std::size_t offset) {
    const std::uint64_t bits = GetUnsigned(r, offset, 8);
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::string GetRaw(const RecordBytes& r, std::size_t offset, std::size_t width) {
    return std::string(reinterpret_cast<const char*>(r.data() + offset), width);
}

std::string TrimRight(const std::string& text) {
    const auto end = text.find_last_not_of(' ');
    // Only blanks count here; zero bytes are kept, and a field of nothing but blanks gives an
    // empty string.
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

std::string TrimBoth(const std::string& text) {
    const auto begin = text.find_first_not_of(' ');
    if (begin == std::string::npos) return {};
    return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

}  // namespace printfile
