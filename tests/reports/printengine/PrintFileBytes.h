#pragma once
// Expected print-file records built from the record layout: a record is
// 422 zero bytes with fields put at their offsets, little-endian.
#include <bit>
#include <cstdint>
#include <string>

namespace expect {

inline constexpr std::size_t kRecord = 422;

class Record {
public:
    Record() : bytes_(kRecord, '\0') {}
    Record& I16(std::size_t at, std::int16_t v) { return Put(at, static_cast<std::uint16_t>(v), 2); }
    Record& I32(std::size_t at, std::int32_t v) { return Put(at, static_cast<std::uint32_t>(v), 4); }
    Record& F64(std::size_t at, double v) { return Put(at, std::bit_cast<std::uint64_t>(v), 8); }
    Record& Text(std::size_t at, std::size_t width, const std::string& t) {
        for (std::size_t i = 0; i < width; ++i) bytes_[at + i] = i < t.size() ? t[i] : ' ';
        return *this;
    }
    const std::string& bytes() const { return bytes_; }

private:
    Record& Put(std::size_t at, std::uint64_t v, int n) {
        for (int i = 0; i < n; ++i) bytes_[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
        return *this;
    }
    std::string bytes_;
};

// The common start of every command record: page at 0, word at 2 (8 wide).
inline Record Command(std::int16_t page, const std::string& word) {
    Record r;
    r.I16(0, page).Text(2, 8, word);
    return r;
}

}  // namespace expect
