#pragma once
// "SpeedDB.dat": the speed dialer's 28 entries, exactly 1344 bytes, 28
// records of 48 bytes with no header, separator or line end. A record is
// the name (18 bytes) and the number as typed (30 bytes), each left-
// aligned and padded with blanks; an empty slot is all blanks. Slots 1 to
// 14 are the first page of buttons, 15 to 28 the second.
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace dialing {

struct SpeedDialEntry {
    std::string Name;
    std::string Number;
    bool operator==(const SpeedDialEntry&) const = default;
};

class SpeedDB {
public:
    static constexpr int kSlots = 28;
    static constexpr int kSlotsPerPage = 14;
    static constexpr std::size_t kNameBytes = 18;
    static constexpr std::size_t kNumberBytes = 30;
    static constexpr std::size_t kRecordBytes = kNameBytes + kNumberBytes;
    static constexpr std::size_t kFileBytes = kSlots * kRecordBytes;

    using Entries = std::array<SpeedDialEntry, kSlots>;  // slot n at n - 1

    explicit SpeedDB(std::string path) : path_(std::move(path)) {}
    const std::string& path() const { return path_; }

    // The entries, trimmed; nullopt unless the file is exactly 1344 bytes.
    std::optional<Entries> Read() const;
    // A missing or empty file becomes 28 blank records; true when it was
    // written so. A file of any other size is left alone (false).
    bool CreateWhenEmpty() const;
    // Writes these slots' records (cut or padded) at their places and
    // keeps every other byte of the file, whatever its size; the file is
    // written anew beside itself and renamed over the old one. Throws
    // RuntimeError when it cannot be read or written (it stays as it was).
    void WriteSlots(const std::vector<std::pair<int, SpeedDialEntry>>& records) const;

    // One record's 48 bytes.
    static std::string Record(const SpeedDialEntry& entry);

private:
    std::string path_;
};

}  // namespace dialing
