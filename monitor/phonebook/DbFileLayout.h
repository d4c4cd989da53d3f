#pragma once
// The byte layout of a database file, apart from the code that moves the
// bytes.
//
// Header, version 2 (little-endian), as every new file is written:
//    0  magic "QVPB\r\n\x1a\n" (line-end translation or a text editor's
//       save shows up as a bad magic)
//    8  u32 version (2)
//   12  u32 field count
//   16  u32 header size (where record 1 starts)
//   20  u32 record size
//   24  u32 flags (bit 0: superseded, set on the old file after a
//       compaction renamed a new file over its name)
//   28  u32 change ring slots (512)
//   32  u64 record count (deleted records included)
//   40  u64 change counter, bumped by every write of any process
//   48  u64 deleted records (marked, not yet compacted away)
//   56  u64 reserved, 0
//   64  change ring, one u64 a slot: the write that made the change
//       counter c changed record ring[c % slots] (the record appended,
//       marked deleted or whose field was written), so another process
//       that saw counter s re-reads just the records of s+1..c; one that
//       is more than a ring behind rebuilds its indexes from the records
//   64 + 8 * slots: field table, 32 bytes a field: name (NUL-padded, at
//       most 23 bytes), u8 type code, 3 zero bytes, u32 width
//
// Version 1, the files written before: the same up to offset 32, with 0 at
// 28 (no ring), record count and change counter at 32 and 40, the field
// table at 48; no deleted count. Such a file opens and is used as it is
// (another process's write makes the next lookup rebuild its indexes);
// its next compaction writes it anew as version 2.
//
// Records follow the header, fixed size: one status byte (' ' live, '*'
// deleted), then each field: a text field as u16 length + width bytes, a
// flag as i16. Bytes after the last counted record are an interrupted
// append and are not part of the file's contents.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace phonebook {

using RecordNo = std::int64_t;  // 1-based; 0 is "no record"

enum class FieldType : std::uint8_t { Text = 0, Flag = 7 };

struct FieldDef {
    std::string name;
    FieldType type = FieldType::Text;
    std::uint32_t width = 0;  // bytes of a text field; 0 for a flag
};

// The part of the header that changes while the file is in use.
struct HeaderState {
    std::uint32_t flags = 0;
    std::uint64_t recordCount = 0;
    std::uint64_t changeCounter = 0;
    std::uint64_t deletedCount = 0;  // version 2 only
    bool superseded() const { return (flags & kSuperseded) != 0; }
    static constexpr std::uint32_t kSuperseded = 1;
};

class DbFileLayout {
public:
    static constexpr std::uint32_t kVersion = 2;
    static constexpr std::uint32_t kRingSlots = 512;
    static constexpr std::size_t kStateOffset = 24;
    static constexpr std::size_t kFieldEntrySize = 32;
    static constexpr std::size_t kMaxNameLength = 23;
    static constexpr std::uint32_t kMaxTextWidth = 65535;
    static constexpr char kLive = ' ';
    static constexpr char kDeleted = '*';
    // Flags hold small numbers: 0 or 1, a byte from an import, and the -1
    // that older writers stored for "set".
    static constexpr int kMinFlag = -1;
    static constexpr int kMaxFlag = 255;

    // A version-2 layout; throws DbError BadArgument for a schema no file
    // can hold.
    explicit DbFileLayout(std::vector<FieldDef> fields);
    // The layout of a file from its first bytes (at least the header);
    // throws DbError BadFileFormat for anything but a sound header.
    static DbFileLayout FromHeader(std::string_view bytes, HeaderState& state);
    // How many leading bytes FromHeader needs, from the first 32 bytes
    // (0 when those are already wrong).
    static std::size_t HeaderSizeFrom(std::string_view first32);
    static constexpr std::size_t kPrefixSize = 32;

    // The same fields in the current version's layout.
    DbFileLayout Upgraded() const { return DbFileLayout(fields_); }

    std::string EncodeHeader(const HeaderState& state) const;

    std::uint32_t version() const { return version_; }
    // 0 for a version-1 file.
    std::uint32_t ringSlots() const { return ringSlots_; }
    // The changing part of the header: flags, counts (and in version 2
    // the ring slots' number and the deleted count).
    std::size_t stateSize() const { return version_ == 1 ? 24 : 40; }
    std::string EncodeState(const HeaderState& state) const;
    HeaderState DecodeState(std::string_view stateBytes) const;
    // The counts alone, written after each change: they start at
    // countsOffset().
    static constexpr std::size_t countsOffset() { return 32; }
    std::string EncodeCounts(const HeaderState& state) const;
    // Where the ring slot of change counter value c lies.
    std::uint64_t RingSlotOffset(std::uint64_t counter) const { return 64 + 8 * (counter % ringSlots_); }
    static std::string EncodeRingEntry(RecordNo record);
    static RecordNo DecodeRingEntry(std::string_view bytes);

    const std::vector<FieldDef>& fields() const { return fields_; }
    std::size_t headerSize() const { return headerSize_; }
    std::size_t recordSize() const { return recordSize_; }
    std::uint64_t RecordOffset(RecordNo record) const {
        return headerSize_ + static_cast<std::uint64_t>(record - 1) * recordSize_;
    }
    // Field index by name, letter case ignored; -1 when there is none.
    int FieldIndex(std::string_view name) const;
    std::size_t FieldOffset(int field) const { return offsets_[field]; }
    std::size_t FieldSize(int field) const;

    // A field's value as text (a flag as its decimal number) from the
    // field's stored bytes; throws BadFileFormat for an impossible length.
    std::string DecodeField(int field, std::string_view stored) const;
    // The stored bytes of a value: text cut to the field's width; a flag
    // from decimal text (TypeMismatch, Overflow).
    std::string EncodeField(int field, std::string_view value) const;
    std::string EmptyRecord() const;
    // The record's status byte, checked: BadFileFormat for garbage.
    static bool IsDeleted(char status);

private:
    DbFileLayout() = default;
    void ComputeOffsets();
    std::size_t FieldTableOffset() const { return version_ == 1 ? 48 : 64 + 8 * std::size_t{ringSlots_}; }

    std::vector<FieldDef> fields_;
    std::vector<std::size_t> offsets_;
    std::uint32_t version_ = kVersion;
    std::uint32_t ringSlots_ = kRingSlots;
    std::size_t headerSize_ = 0;
    std::size_t recordSize_ = 0;
};

}  // namespace phonebook
