/*
 * Reads and writes the fixed-record speed-dial file. Read accepts only a file of exactly
 * kFileBytes and slices each slot's name and number at fixed offsets. CreateWhenEmpty writes blank
 * records only when the file reads as empty. WriteSlots patches records into whatever bytes the
 * file holds and replaces it as a whole, so a failure leaves the old file.
 */
#include "monitor/phonebook/dialing/SpeedDB.h"

#include "common/RuntimeError.h"
#include "monitor/core/calls/TextFit.h"
#include "platform/IniText.h"
#include "platform/RegularFile.h"
#include "platform/RewrittenFile.h"

namespace dialing {

std::optional<SpeedDB::Entries> SpeedDB::Read() const {
    const auto bytes = platform::ReadWholeFile(path_);
    if (!bytes || bytes->size() != kFileBytes) return std::nullopt;
    Entries entries;
    for (int slot = 0; slot < kSlots; ++slot) {
        // Slot 0 starts at byte 0, slot 27 at 27 × 48 = 1296; the size check above keeps every
        // substr in range.
        const std::size_t at = static_cast<std::size_t>(slot) * kRecordBytes;
        entries[slot].Name = calls::TrimBlanks(bytes->substr(at, kNameBytes));
        entries[slot].Number = calls::TrimBlanks(bytes->substr(at + kNameBytes, kNumberBytes));
    }
    return entries;
}

bool SpeedDB::CreateWhenEmpty() const {
    platform::RewrittenFile file(path_);
    const auto bytes = file.Read();
    if (!bytes || !bytes->empty()) return false;
    return file.Replace(std::string(kFileBytes, ' '));
}

void SpeedDB::WriteSlots(const std::vector<std::pair<int, SpeedDialEntry>>& records) const {
    platform::RewrittenFile file(path_);
    auto bytes = file.Read();
    if (!bytes) throw RuntimeError(75, "fDialer", "Path/File access error: cannot read " + path_);
    for (const auto& [slot, entry] : records) {
        // Slots here count from 1, unlike Entries; a bad slot throws before the file is replaced,
        // even when earlier slots were already patched in memory.
        if (slot < 1 || slot > kSlots) throw RuntimeError::SubscriptOutOfRange("fDialer");
        const std::size_t at = static_cast<std::size_t>(slot - 1) * kRecordBytes;
        // A short file grows with blanks up to the record, as empty slots.
        if (bytes->size() < at + kRecordBytes) bytes->resize(at + kRecordBytes, ' ');
        // A record is always 48 bytes, so the replace keeps the offsets of the records after it.
        bytes->replace(at, kRecordBytes, Record(entry));
    }
    if (!file.Replace(*bytes))
        throw RuntimeError(75, "fDialer", "Path/File access error: cannot write " + path_);
}

std::string SpeedDB::Record(const SpeedDialEntry& entry) {
    // The name takes bytes 0 to 17 and the number 18 to 47, the offsets Read slices.
    return calls::FitLeft(entry.Name, kNameBytes) + calls::FitLeft(entry.Number, kNumberBytes);
}

}  // namespace dialing
