/*
 * Encodes and decodes the header, state, ring entries and field values of the file layout, with
 * every integer little-endian through Put and Get. A layout comes either from a field list, always
 * in the current version, or from a file's bytes through FromHeader. Both paths check the schema
 * with SchemaProblem and then derive offsets and sizes in ComputeOffsets. FromHeader also requires
 * the sizes stored in the file to equal the derived ones. HeaderSizeFrom tells a reader, from the
 * first 32 bytes, how many header bytes to read in full.
 */
#include "monitor/phonebook/DbFileLayout.h"

#include "monitor/phonebook/DbError.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace phonebook {
namespace {

constexpr char kMagic[8] = {'Q', 'V', 'P', 'B', '\r', '\n', '\x1a', '\n'};
constexpr std::size_t kMaxFields = 255;
constexpr std::size_t kMaxRingSlots = 65536;

// Writes sizeof(T) bytes with the least significant first, whatever the host's byte order. For
// example, an int16 -1 stores bytes 0xff 0xff. at plus sizeof(T) must lie within out.
template <typename T>
void Put(std::string& out, std::size_t at, T value) {
    for (std::size_t i = 0; i < sizeof(T); ++i)
        out[at + i] = static_cast<char>((static_cast<std::uint64_t>(value) >> (8 * i)) & 0xff);
}

// Reassembles the bytes that Put wrote, so the two bytes 0xff 0xff read as int16 come back as -1.
template <typename T>
T Get(std::string_view in, std::size_t at) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        value |= static_cast<std::uint64_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
    return static_cast<T>(value);
}

[[noreturn]] void Damaged(const std::string& why) {
    throw DbError(DbErrorCode::BadFileFormat, "damaged database file: " + why);
}

// ASCII only and independent of the locale; field names are limited to printable ASCII anyway.
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

// Empty when the schema is sound, else what is wrong with it.
std::string SchemaProblem(const std::vector<FieldDef>& fields) {
    // Checks run in order, and only the first problem found is returned.
    if (fields.empty() || fields.size() > kMaxFields) return "field count";
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const FieldDef& f = fields[i];
        if (f.name.empty() || f.name.size() > DbFileLayout::kMaxNameLength) return "field name length";
        for (char c : f.name)
            if (c <= ' ' || c > '~') return "field name " + f.name;
        if (f.type == FieldType::Text && (f.width < 1 || f.width > DbFileLayout::kMaxTextWidth))
            return "width of " + f.name;
        if (f.type == FieldType::Flag && f.width != 0) return "width of " + f.name;
        // A type code that is neither Text nor Flag skips both width checks above and is caught
        // here.
        if (f.type != FieldType::Text && f.type != FieldType::Flag) return "type of " + f.name;
        // Names are compared with case ignored, as FieldIndex looks them up, so "Name" and "NAME"
        // count as the same field.
        for (std::size_t j = 0; j < i; ++j)
            if (SameName(fields[j].name, f.name)) return "field " + f.name + " twice";
    }
    return {};
}

}  // namespace

DbFileLayout::DbFileLayout(std::vector<FieldDef> fields) : fields_(std::move(fields)) {
    const std::string problem = SchemaProblem(fields_);
    if (!problem.empty()) throw DbError(DbErrorCode::BadArgument, "bad field definitions: " + problem);
    ComputeOffsets();
}

void DbFileLayout::ComputeOffsets() {
    // For example, version 2 with 512 ring slots and 3 fields gives 64 + 4096 + 96 = 4256 header
    // bytes.
    headerSize_ = FieldTableOffset() + kFieldEntrySize * fields_.size();
    offsets_.clear();
    // Offset 0 of each record is the status byte.
    std::size_t at = 1;  // after the status byte
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        offsets_.push_back(at);
        at += FieldSize(static_cast<int>(i));
    }
    recordSize_ = at;
}

std::size_t DbFileLayout::FieldSize(int field) const {
    const FieldDef& f = fields_[field];
    // A text field is a u16 length followed by width bytes; a flag is a single i16.
    return f.type == FieldType::Text ? 2 + f.width : 2;
}

std::size_t DbFileLayout::HeaderSizeFrom(std::string_view first32) {
    // 0 means the prefix is too short, has the wrong magic, or holds impossible numbers.
    if (first32.size() < kPrefixSize || std::memcmp(first32.data(), kMagic, sizeof kMagic) != 0) return 0;
    const std::uint32_t version = Get<std::uint32_t>(first32, 8);
    const std::uint32_t count = Get<std::uint32_t>(first32, 12);
    const std::uint32_t slots = Get<std::uint32_t>(first32, 28);
    if (count == 0 || count > kMaxFields) return 0;
    // Version 1 has no ring, so its slot count must be 0. With 3 fields the header is 48 + 96 =
    // 144 bytes.
    if (version == 1) return slots == 0 ? 48 + kFieldEntrySize * count : 0;
    if (version != kVersion || slots == 0 || slots > kMaxRingSlots) return 0;
    // A version-2 file must have between 1 and 65536 slots, which bounds the size a reader is
    // asked to read.
    return 64 + 8 * std::size_t{slots} + kFieldEntrySize * count;
}

DbFileLayout DbFileLayout::FromHeader(std::string_view bytes, HeaderState& state) {
    // Only the first 32 bytes go to HeaderSizeFrom, which rejects anything shorter.
    const std::size_t size = HeaderSizeFrom(bytes.substr(0, std::min<std::size_t>(bytes.size(), kPrefixSize)));
    if (size == 0) Damaged("not a database file of a known version");
    if (bytes.size() < size) Damaged("header cut short");
    // The private constructor skips the schema check until the fields are read. version_ and
    // ringSlots_ must be set before FieldTableOffset is used.
    DbFileLayout layout;
    layout.version_ = Get<std::uint32_t>(bytes, 8);
    layout.ringSlots_ = Get<std::uint32_t>(bytes, 28);
    const std::uint32_t count = Get<std::uint32_t>(bytes, 12);
    const std::size_t table = layout.FieldTableOffset();
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t at = table + kFieldEntrySize * i;
        // The 24-byte name area must contain a NUL with only NULs after it, which limits a name to
        // 23 bytes. An empty name passes here and is rejected by SchemaProblem.
        const std::string_view nameBytes = bytes.substr(at, kMaxNameLength + 1);
        const std::size_t end = nameBytes.find('\0');
        if (end == std::string_view::npos || nameBytes.find_first_not_of('\0', end) != std::string_view::npos)
            Damaged("field name");
        if (bytes[at + 25] != 0 || bytes[at + 26] != 0 || bytes[at + 27] != 0) Damaged("field table");
        // The type byte is cast without a check here; SchemaProblem below rejects codes other than
        // Text and Flag.
        layout.fields_.push_back(FieldDef{std::string(nameBytes.substr(0, end)),
                                          static_cast<FieldType>(static_cast<unsigned char>(bytes[at + 24])),
                                          Get<std::uint32_t>(bytes, at + 28)});
    }
    if (const std::string problem = SchemaProblem(layout.fields_); !problem.empty()) Damaged(problem);
    layout.ComputeOffsets();
    // A header whose stored sizes differ from those derived from its own field table is treated as
    // damaged, so record offsets never rest on unchecked numbers.
    if (Get<std::uint32_t>(bytes, 16) != layout.headerSize_ || Get<std::uint32_t>(bytes, 20) != layout.recordSize_)
        Damaged("sizes do not fit the field table");
    // The state runs from offset 24 for 24 bytes in version 1 and 40 bytes in version 2.
    state = layout.DecodeState(bytes.substr(kStateOffset, layout.stateSize()));
    // Only the superseded bit is known; any other set bit makes the file damaged.
    if ((state.flags & ~HeaderState::kSuperseded) != 0) Damaged("flags");
    // Version 1 has neither the reserved word nor the deleted count, so these checks apply to
    // version 2 only.
    if (layout.version_ == kVersion && (Get<std::uint64_t>(bytes, 56) != 0 || state.deletedCount > state.recordCount))
        Damaged("deleted count");
    return layout;
}

std::string DbFileLayout::EncodeHeader(const HeaderState& state) const {
    // Zero-filled, so name padding, the reserved word and every ring slot start at 0; in a new
    // file each slot therefore decodes as record 0, "no record".
    std::string out(headerSize_, '\0');
    std::memcpy(out.data(), kMagic, sizeof kMagic);
    Put<std::uint32_t>(out, 8, version_);
    Put<std::uint32_t>(out, 12, static_cast<std::uint32_t>(fields_.size()));
    Put<std::uint32_t>(out, 16, static_cast<std::uint32_t>(headerSize_));
    Put<std::uint32_t>(out, 20, static_cast<std::uint32_t>(recordSize_));
    // Places the flags at 24, the ring slot count at 28 and the counts from 32.
    out.replace(kStateOffset, stateSize(), EncodeState(state));
    const std::size_t table = FieldTableOffset();
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const std::size_t at = table + kFieldEntrySize * i;
        // Names are at most 23 bytes after the schema check, so at least one NUL of padding always
        // follows.
        out.replace(at, fields_[i].name.size(), fields_[i].name);
        out[at + 24] = static_cast<char>(fields_[i].type);
        Put<std::uint32_t>(out, at + 28, fields_[i].width);
    }
    return out;
}

std::string DbFileLayout::EncodeState(const HeaderState& state) const {
    std::string out(stateSize(), '\0');
    // For version 1 ringSlots_ is 0, which writes the 0 that version 1 requires at 28.
    Put<std::uint32_t>(out, 0, state.flags);
    Put<std::uint32_t>(out, 4, ringSlots_);
    const std::string counts = EncodeCounts(state);
    // The counts begin 32 - 24 = 8 bytes into the state.
    out.replace(countsOffset() - kStateOffset, counts.size(), counts);
    return out;
}

std::string DbFileLayout::EncodeCounts(const HeaderState& state) const {
    // Version 1 stores 16 bytes (record count and change counter); version 2 adds the deleted
    // count, making 24.
    std::string out(version_ == 1 ? 16 : 24, '\0');
    Put<std::uint64_t>(out, 0, state.recordCount);
    Put<std::uint64_t>(out, 8, state.changeCounter);
    if (version_ != 1) Put<std::uint64_t>(out, 16, state.deletedCount);
    return out;
}

HeaderState DbFileLayout::DecodeState(std::string_view stateBytes) const {
    HeaderState state;
    const std::size_t counts = countsOffset() - kStateOffset;
    state.flags = Get<std::uint32_t>(stateBytes, 0);
    state.recordCount = Get<std::uint64_t>(stateBytes, counts);
    state.changeCounter = Get<std::uint64_t>(stateBytes, counts + 8);
    if (version_ != 1) state.deletedCount = Get<std::uint64_t>(stateBytes, counts + 16);
    return state;
}

// One ring slot is eight bytes holding the record number little-endian.
std::string DbFileLayout::EncodeRingEntry(RecordNo record) {
    std::string out(8, '\0');
    Put<std::uint64_t>(out, 0, static_cast<std::uint64_t>(record));
    return out;
}

RecordNo DbFileLayout::DecodeRingEntry(std::string_view bytes) {
    return static_cast<RecordNo>(Get<std::uint64_t>(bytes, 0));
}

int DbFileLayout::FieldIndex(std::string_view name) const {
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (SameName(fields_[i].name, name)) return static_cast<int>(i);
    return -1;
}

std::string DbFileLayout::DecodeField(int field, std::string_view stored) const {
    // A flag comes back as its decimal number, so -1 reads as "-1".
    if (fields_[field].type == FieldType::Flag) return std::to_string(Get<std::int16_t>(stored, 0));
    const std::uint16_t length = Get<std::uint16_t>(stored, 0);
    // EncodeField never stores a length above the width, so a larger stored length means the
    // record is damaged.
    if (length > fields_[field].width) Damaged("text longer than its field");
    return std::string(stored.substr(2, length));
}

std::string DbFileLayout::EncodeField(int field, std::string_view value) const {
    std::string out(FieldSize(field), '\0');
    if (fields_[field].type == FieldType::Text) {
        // Text is cut to width bytes: "Jonathan" in a width-5 field stores length 5 and "Jonat".
        // The unused bytes stay zero.
        const std::string_view cut = value.substr(0, fields_[field].width);
        Put<std::uint16_t>(out, 0, static_cast<std::uint16_t>(cut.size()));
        out.replace(2, cut.size(), cut);
        return out;
    }
    // Surrounding blanks are ignored, and an empty or all-blank value stores 0.
    const std::size_t first = value.find_first_not_of(' ');
    const std::size_t last = value.find_last_not_of(' ');
    int number = 0;
    if (first != std::string_view::npos) {
        const char* begin = value.data() + first;
        const char* end = value.data() + last + 1;
        const auto [ptr, ec] = std::from_chars(begin, end, number);
        if (ec == std::errc::result_out_of_range)
            throw DbError(DbErrorCode::Overflow, "flag value out of range: " + std::string(value));
        // from_chars accepts no leading '+' and no inner blanks, so "+1" and "1 2" are
        // TypeMismatch, like "1x".
        if (ec != std::errc() || ptr != end)
            throw DbError(DbErrorCode::TypeMismatch, "flag value is not a number: " + std::string(value));
    }
    // The range check also covers numbers that fit in an int; for example, 256 is Overflow and -1
    // is accepted.
    if (number < kMinFlag || number > kMaxFlag)
        throw DbError(DbErrorCode::Overflow, "flag value out of range: " + std::string(value));
    Put<std::int16_t>(out, 0, static_cast<std::int16_t>(number));
    return out;
}

std::string DbFileLayout::EmptyRecord() const {
    std::string out(recordSize_, '\0');
    // A new record is live, with every text length 0 and every flag 0.
    out[0] = kLive;
    return out;
}

bool DbFileLayout::IsDeleted(char status) {
    // Any status byte other than the live or deleted mark throws, so only a deleted mark gives
    // true.
    if (status != kLive && status != kDeleted) Damaged("record status");
    return status == kDeleted;
}

}  // namespace phonebook
