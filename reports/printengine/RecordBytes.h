#pragma once
// The print file's records are moved byte by byte: little-endian numbers and
// blank-padded single-byte texts at fixed offsets. Readers on any machine
// see the same bytes, whatever the compiler does with struct layout.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace printfile {

inline constexpr std::size_t kRecordLength = 422;
using RecordBytes = std::array<std::uint8_t, kRecordLength>;

void PutI16(RecordBytes& r, std::size_t offset, std::int16_t value);
void PutI32(RecordBytes& r, std::size_t offset, std::int32_t value);
void PutF64(RecordBytes& r, std::size_t offset, double value);
// The text cut at width, blank-padded to width.
void PutText(RecordBytes& r, std::size_t offset, std::size_t width, std::string_view text);
// Raw bytes copied as they are (a field the writer keeps untouched).
void PutRaw(RecordBytes& r, std::size_t offset, const std::string& bytes);

std::int16_t GetI16(const RecordBytes& r, std::size_t offset);
std::int32_t GetI32(const RecordBytes& r, std::size_t offset);
double GetF64(const RecordBytes& r, std::size_t offset);
std::string GetRaw(const RecordBytes& r, std::size_t offset, std::size_t width);

// Booleans are 16-bit: -1 true, 0 false; any non-zero value reads as true.
inline std::int16_t BoolField(bool value) { return value ? -1 : 0; }

std::string TrimRight(const std::string& text);
std::string TrimBoth(const std::string& text);

}  // namespace printfile
