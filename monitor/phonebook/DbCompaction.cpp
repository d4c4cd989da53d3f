#include "monitor/phonebook/DbCompaction.h"

#include "monitor/phonebook/DbError.h"
#include "monitor/phonebook/DbFile.h"
#include "monitor/phonebook/DbFileLayout.h"

#include <algorithm>
#include <unistd.h>

namespace phonebook {
namespace {

constexpr std::uint64_t kChunkRecords = 512;

// Copies the live records of source into target after the header; returns
// how many there were.
std::uint64_t CopyLiveRecords(const DbFile& source, const DbFileLayout& layout, DbFile& target,
                              const DbFileLayout& targetLayout, std::uint64_t count,
                              const CompactionProgress& progress) {
    std::uint64_t kept = 0;
    for (std::uint64_t first = 1; first <= count; first += kChunkRecords) {
        const std::uint64_t n = std::min(kChunkRecords, count - first + 1);
        const std::string chunk = source.ReadAt(layout.RecordOffset(static_cast<RecordNo>(first)),
                                                static_cast<std::size_t>(n * layout.recordSize()));
        std::string live;
        live.reserve(chunk.size());
        for (std::uint64_t i = 0; i < n; ++i) {
            const std::string_view record(chunk.data() + i * layout.recordSize(), layout.recordSize());
            if (!DbFileLayout::IsDeleted(record[0])) live.append(record);
        }
        target.WriteAt(targetLayout.RecordOffset(static_cast<RecordNo>(kept + 1)), live);
        kept += live.size() / layout.recordSize();
        if (progress) progress(first + n - 1, count);
    }
    return kept;
}

// True when the file was compacted, or needed none; false when another
// process had compacted it first (the path then names a newer file), or
// when the path no longer names the file read (it is left as it is).
bool CompactOnce(const std::string& path, const CompactionProgress& progress) {
    DbFile source = DbFile::Open(path);
    if (source.readOnly()) throw DbError(DbErrorCode::FileAccess, path + ": opened read-only");
    // Held until the old file is marked superseded, so no write of another
    // process can land in the old file after its records were copied.
    DbFile::Lock lock(source, true);
    HeaderState state;
    const DbFileLayout layout = ReadLayout(source, state);
    if (state.superseded()) return false;
    // Without a deleted record the result would be the same file: a large
    // phonebook is not rewritten at every exit for nothing. An older
    // version's file is always rewritten, which upgrades it.
    if (layout.version() == DbFileLayout::kVersion && state.deletedCount == 0) return true;
    const DbFileLayout targetLayout = layout.Upgraded();

    const std::string temp = path + ".compacting";
    ::unlink(temp.c_str());  // left by a compaction that was killed
    try {
        DbFile target = DbFile::CreateExclusive(temp);
        target.SetMode(source.ReplacementMode());
        HeaderState fresh;
        fresh.recordCount = CopyLiveRecords(source, layout, target, targetLayout, state.recordCount, progress);
        fresh.changeCounter = state.changeCounter + 1;
        target.WriteAt(0, targetLayout.EncodeHeader(fresh));
        target.Sync();
        target.Close();
        // Only the file read is replaced: another user of the folder may
        // have put something else at the name meanwhile, which stays.
        if (!source.AtPath()) {
            ::unlink(temp.c_str());
            return false;
        }
        RenameReplacing(temp, path);
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
    state.flags |= HeaderState::kSuperseded;
    ++state.changeCounter;
    source.WriteAt(DbFileLayout::kStateOffset, layout.EncodeState(state));
    return true;
}

}  // namespace

void CompactFile(const std::string& path, const CompactionProgress& progress) {
    // A superseded file was replaced between our open and our lock; the
    // path names the new file, which gets compacted in its turn.
    for (int attempt = 0; attempt < 3; ++attempt)
        if (CompactOnce(path, progress)) return;
}

}  // namespace phonebook
