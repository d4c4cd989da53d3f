/*
 * A record file shared between processes. Reads go through ReadLocked, and each change goes
 * through Write. Write takes the file's exclusive lock, rereads the header state, absorbs other
 * processes' writes, and then runs a change callback. Records are fixed-size slots addressed by
 * 1-based RecordNo, and deleting one only marks its first byte. A FieldIndex per indexed field
 * serves equality finds. The indexes follow other writers through a change counter and a ring of
 * recently written record numbers in the header, and are rebuilt whole when the ring cannot cover
 * the gap. current_, eof_, findPos_ and lastFind_ form the cursor that MoveNext and FindNext step.
 */
#include "monitor/phonebook/Database.h"

#include "monitor/phonebook/DbCompaction.h"
#include "monitor/phonebook/DbError.h"
#include "monitor/phonebook/TextMatch.h"

#include <algorithm>
#include <unistd.h>

namespace phonebook {
namespace {

// Records are read 512 at a time by scans, index rebuilds and ForEachLiveRecord.
constexpr RecordNo kScanChunk = 512;

// Compares in ASCII without regard to case and needs equal lengths, so "haslike" matches
// "HasLike".
bool IsOperator(std::string_view op, std::string_view name) {
    return op.size() == name.size() && std::equal(op.begin(), op.end(), name.begin(), [](char a, char b) {
               return (a >= 'A' && a <= 'Z' ? a + 32 : a) == (b >= 'A' && b <= 'Z' ? b + 32 : b);
           });
}

}  // namespace

// The names are resolved to field numbers only in Open, against the file's layout.
Database::Database(std::vector<std::string> indexedFields) : indexedNames_(std::move(indexedFields)) {}

// ---- schema and creation

void Database::ClearSchema() { schema_.clear(); }

void Database::AddField(const std::string& name, int typeCode, int width) {
    // Any nonzero typeCode makes a flag field of width 0. A negative width is clamped to 0.
    const bool flag = typeCode != 0;
    schema_.push_back(FieldDef{name, flag ? FieldType::Flag : FieldType::Text,
                               flag ? 0u : static_cast<std::uint32_t>(std::max(width, 0))});
}

bool Database::Create(const std::string& path) {
    // The process id keeps two processes that create at the same time apart. A leftover temp is
    // removed before the exclusive create. Any DbError, including a path that is already taken at
    // the rename, removes the temp and gives false.
    const std::string temp = path + ".creating." + std::to_string(::getpid());
    try {
        const DbFileLayout layout(schema_);
        ::unlink(temp.c_str());
        DbFile file = DbFile::CreateExclusive(temp);
        file.WriteAt(0, layout.EncodeHeader(HeaderState{}));
        file.Sync();
        file.Close();
        // Written whole beside the target first, so no half-made file ever
        // carries the name.
        RenameNoReplace(temp, path);
        return true;
    } catch (const DbError&) {
        ::unlink(temp.c_str());
        return false;
    }
}

// ---- open and close

void Database::Open(const std::string& path) {
    // Open closes first. The generation bump ends any ForEachLiveRecord running on the old file.
    // Indexes are made only for indexed names the file has, and unknown names are skipped. A
    // failure closes again and rethrows, so no half-open state remains.
    Close();
    file_ = DbFile::Open(path);
    path_ = path;
    ++generation_;
    try {
        DbFile::Lock lock(file_, false);
        HeaderState state;
        layout_ = ReadLayout(file_, state);
        for (const std::string& name : indexedNames_)
            if (const int field = layout_->FieldIndex(name); field >= 0) indexes_[field];
        RebuildIndexes();
    } catch (...) {
        Close();
        throw;
    }
    // The cursor starts on record 1, or at end when the file is empty.
    current_ = recordCount_ > 0 ? 1 : 0;
    eof_ = recordCount_ == 0;
}

void Database::Close() {
    file_.Close();
    layout_.reset();
    indexes_.clear();
    indexesFresh_ = false;
    recordCount_ = current_ = findPos_ = 0;
    eof_ = true;
    noMatch_ = false;
    lastFind_.reset();
}

void Database::Reopen() {
    const std::string path = path_;
    Open(path);
    current_ = 0;  // record numbers of the old file mean nothing in the new one
    eof_ = true;
}

void Database::RequireOpen() const {
    if (!IsOpen()) throw DbError(DbErrorCode::NotOpen, "the phonebook database is closed");
}

HeaderState Database::ReadState() const {
    return layout().DecodeState(file_.ReadAt(DbFileLayout::kStateOffset, layout().stateSize()));
}

// The record count comes from the header, and a current record past a smaller count is dropped. A
// changed counter means other writes to catch up on.
void Database::Absorb(const HeaderState& state) {
    recordCount_ = static_cast<RecordNo>(state.recordCount);
    if (current_ > recordCount_) current_ = 0;
    if (state.changeCounter != seenCounter_) CatchUp(state);
}

// With 64 slots, seen 100 and now 130, counters 101..130 are read from slots c % 64. A gap over
// 64, or a counter that went back, marks the indexes stale instead. Changed records are sorted and
// de-duplicated, so each is read once.
void Database::CatchUp(const HeaderState& state) {
    if (!indexesFresh_) return;  // rebuilt whole at the next search anyway
    if (indexes_.empty()) {
        seenCounter_ = state.changeCounter;
        return;
    }
    const std::uint64_t slots = layout().ringSlots();
    const std::uint64_t now = state.changeCounter;
    if (slots == 0 || now < seenCounter_ || now - seenCounter_ > slots) {
        indexesFresh_ = false;
        return;
    }
    // The ring names the record of each write since the counter we saw.
    const std::string ring = file_.ReadAt(layout().RingSlotOffset(0), static_cast<std::size_t>(8 * slots));
    std::vector<RecordNo> changed;
    for (std::uint64_t c = seenCounter_ + 1; c <= now; ++c)
        changed.push_back(DbFileLayout::DecodeRingEntry(std::string_view(ring).substr(8 * (c % slots), 8)));
    std::sort(changed.begin(), changed.end());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    for (const RecordNo record : changed) {
        // Numbers past the count, such as an uncounted tail, are skipped.
        if (record < 1 || record > recordCount_) continue;
        const std::string bytes = ReadRecordPart(record, layout().recordSize());
        const bool deleted = DbFileLayout::IsDeleted(bytes[0]);
        for (auto& [field, index] : indexes_) {
            // A deleted record leaves every index, and a live one is re-set to its current values.
            if (deleted) index.Drop(record);
            else index.Set(record, DecodeFrom(bytes, field));
        }
    }
    seenCounter_ = now;
}

// ---- fields and records

int Database::FieldOrThrow(std::string_view name) const {
    RequireOpen();
    const int field = layout().FieldIndex(name);
    if (field < 0) throw DbError(DbErrorCode::UnknownField, "no field " + std::string(name));
    return field;
}

int Database::FieldCount() const {
    RequireOpen();
    return static_cast<int>(layout().fields().size());
}

// Field numbers start at 1, and FieldCount throws NotOpen when the database is closed.
std::string Database::FieldName(int number) const {
    if (number < 1 || number > FieldCount()) throw DbError(DbErrorCode::OutOfRange, "field number");
    return layout().fields()[number - 1].name;
}

int Database::FieldType(int number) const {
    if (number < 1 || number > FieldCount()) throw DbError(DbErrorCode::OutOfRange, "field number");
    return static_cast<int>(layout().fields()[number - 1].type);
}

RecordNo Database::RecordCount() {
    return ReadLocked([&] { return recordCount_; });
}

void Database::RequireCurrent() const {
    if (current_ < 1 || current_ > recordCount_) throw DbError(DbErrorCode::NoCurrentRecord, "no current record");
}

void Database::SetCurrentRecord(RecordNo record) {
    ReadLocked([&] {
        if (record < 1 || record > recordCount_) throw DbError(DbErrorCode::NoCurrentRecord, "no such record");
        current_ = record;
        eof_ = false;
    });
}

std::string Database::ReadRecordPart(RecordNo record, std::size_t bytes) const {
    return file_.ReadAt(layout().RecordOffset(record), bytes);
}

std::string Database::DecodeFrom(std::string_view record, int field) const {
    return layout().DecodeField(field, record.substr(layout().FieldOffset(field), layout().FieldSize(field)));
}

std::string Database::Field(std::string_view name) {
    return ReadLocked([&] {
        const int field = FieldOrThrow(name);
        RequireCurrent();
        // Only the field's own bytes are read, not the whole record.
        const std::string stored = file_.ReadAt(layout().RecordOffset(current_) + layout().FieldOffset(field),
                                                layout().FieldSize(field));
        return layout().DecodeField(field, stored);
    });
}

// Called inside ReadLocked by Fields and FindInFieldsAndRead. The record bytes that SearchIndexed
// kept for the current record are reused in place of a second read.
std::vector<std::string> Database::CurrentFields(const std::vector<std::string>& names) const {
    std::vector<int> numbers;
    for (const std::string& name : names) numbers.push_back(FieldOrThrow(name));
    RequireCurrent();
    const bool found = stepRecord_ && stepRecord_->first == current_;
    const std::string read = found ? std::string() : ReadRecordPart(current_, layout().recordSize());
    const std::string& record = found ? stepRecord_->second : read;
    std::vector<std::string> values;
    values.reserve(numbers.size());
    for (const int field : numbers) values.push_back(DecodeFrom(record, field));
    return values;
}

std::vector<std::string> Database::Fields(const std::vector<std::string>& names) {
    return ReadLocked([&] { return CurrentFields(names); });
}

bool Database::Deleted() {
    return ReadLocked([&] {
        RequireCurrent();
        return DbFileLayout::IsDeleted(ReadRecordPart(current_, 1)[0]);
    });
}

// Deleted records are not skipped here. Callers test Deleted.
void Database::MoveFirst() {
    ReadLocked([&] {
        current_ = recordCount_ > 0 ? 1 : 0;
        eof_ = recordCount_ == 0;
    });
}

// Stepping past the last record, or from no record, gives record 0 and end.
void Database::MoveNext() {
    ReadLocked([&] {
        if (current_ >= 1 && current_ < recordCount_) {
            ++current_;
            eof_ = false;
        } else {
            current_ = 0;
            eof_ = true;
        }
    });
}

// Each chunk is read under the lock and visited outside it. For 1200 records the chunks are
// 1..512, 513..1024 and 1025..1200. A Close or Open, which changes generation_, ends the loop.
void Database::ForEachLiveRecord(const std::vector<std::string>& fields,
                                 const std::function<void(RecordNo, std::vector<std::string>&)>& visit) {
    const std::uint64_t generation = generation_;
    std::vector<std::pair<RecordNo, std::vector<std::string>>> chunk;
    for (RecordNo next = 1; generation_ == generation;) {
        chunk.clear();
        ReadLocked([&] {
            if (generation_ != generation || next > recordCount_) return;
            std::vector<int> numbers;
            for (const std::string& name : fields) numbers.push_back(FieldOrThrow(name));
            const RecordNo n = std::min(kScanChunk, recordCount_ - next + 1);
            const std::size_t size = layout().recordSize();
            const std::string bytes = file_.ReadAt(layout().RecordOffset(next), static_cast<std::size_t>(n) * size);
            for (RecordNo i = 0; i < n; ++i) {
                const std::string_view record(bytes.data() + i * size, size);
                if (DbFileLayout::IsDeleted(record[0])) continue;
                std::vector<std::string> values;
                values.reserve(numbers.size());
                for (const int field : numbers) values.push_back(DecodeFrom(record, field));
                chunk.emplace_back(next + i, std::move(values));
            }
            next += n;
        });
        // A chunk of only deleted records comes back empty without ending the loop. Only passing
        // the count or a new generation ends it.
        if (chunk.empty() && (generation_ != generation || next > recordCount_)) return;
        // Outside the lock: the visitor may use the database itself.
        for (auto& [record, values] : chunk) visit(record, values);
    }
}

// ---- writing

bool Database::FollowIfReplaced(HeaderState& state) {
    // true means this file is superseded, and Write then reopens the file at the path.
    if (state.superseded()) return true;
    // A compaction killed between its rename and its mark left this file
    // in use under a name that is no longer its own: finish its work, so
    // every process moves to the file at the path.
    if (!file_.ReplacedAtPath()) return false;
    // A read-only handle cannot write the mark, but it still follows to the new file.
    if (!file_.readOnly()) {
        state.flags |= HeaderState::kSuperseded;
        file_.WriteAt(DbFileLayout::kStateOffset, layout().EncodeState(state));
    }
    return true;
}

// Ring slot counter % slots names the record of each write. With 8 slots, before 5 and count 5,
// counters 6 and 7 go to slots 6 and 7, and counters 8 to 10 go to slots 0 to 2. With count 20,
// the first 12 entries are skipped.
void Database::WriteRing(std::uint64_t counterBefore, const Changed& changed) {
    const std::uint64_t slots = layout().ringSlots();
    if (slots == 0 || changed.count < 1) return;
    // Of a write that changed more records than the ring holds, only the
    // last ring's worth stay named; a reader further behind rebuilds.
    const auto count = static_cast<std::uint64_t>(changed.count);
    const std::uint64_t skipped = count > slots ? count - slots : 0;
    std::string run;
    std::uint64_t runStart = counterBefore + 1 + skipped;
    for (std::uint64_t i = skipped; i < count; ++i) {
        const std::uint64_t counter = counterBefore + 1 + i;
        if (counter % slots == 0 && !run.empty()) {  // the ring wraps: the rest goes to its start
            file_.WriteAt(layout().RingSlotOffset(runStart), run);
            run.clear();
            runStart = counter;
        }
        run += DbFileLayout::EncodeRingEntry(changed.first + static_cast<RecordNo>(i));
    }
    file_.WriteAt(layout().RingSlotOffset(runStart), run);
}

// indexesCurrent tells the change callback whether it may update the indexes in place. When it is
// false, the indexes are marked stale and rebuilt at the next indexed search.
void Database::Write(const std::function<Changed(HeaderState&, bool)>& change, bool anyFile) {
    for (int attempt = 0;; ++attempt) {
        RequireOpen();
        {
            DbFile::Lock lock(file_, true);
            HeaderState state = ReadState();
            if (!FollowIfReplaced(state)) {
                Absorb(state);  // other processes' writes first
                const bool indexesCurrent = indexesFresh_ && state.changeCounter == seenCounter_;
                const Changed changed = change(state, indexesCurrent);
                // The ring slots before the counter: a reader that sees the
                // counter finds the slots written.
                WriteRing(state.changeCounter, changed);
                state.changeCounter += static_cast<std::uint64_t>(changed.count);
                // The counts are written last, after the records and the ring.
                file_.WriteAt(DbFileLayout::countsOffset(), layout().EncodeCounts(state));
                recordCount_ = static_cast<RecordNo>(state.recordCount);
                if (indexesCurrent) seenCounter_ = state.changeCounter;
                else indexesFresh_ = false;
                return;
            }
        }
        // The lock is released before reopening. A change with anyFile false throws at once, and
        // one with anyFile true is retried once.
        Reopen();
        // The write would land in a file nobody reads any more; one that
        // needs no current record is made in the new file instead.
        if (!anyFile || attempt > 0)
            throw DbError(DbErrorCode::NoCurrentRecord, "the phonebook was compacted meanwhile");
    }
}

void Database::SetField(std::string_view name, std::string_view value) {
    const int field = FieldOrThrow(name);
    const std::string stored = layout().EncodeField(field, value);
    Write([&](HeaderState&, bool indexesCurrent) {
        RequireCurrent();
        FieldIndex* index = indexesCurrent ? IndexFor(field) : nullptr;
        // The index is updated only for a live record while the indexes are current, so deleted
        // records stay out of it.
        const bool live = index != nullptr && !DbFileLayout::IsDeleted(ReadRecordPart(current_, 1)[0]);
        file_.WriteAt(layout().RecordOffset(current_) + layout().FieldOffset(field), stored);
        if (live) index->Set(current_, layout().DecodeField(field, stored));
        return Changed{current_, 1};
    });
}

// Appends an empty record and makes it current. anyFile is true, so after a compaction it is added
// to the new file.
void Database::AddNew() {
    Write(
        [&](HeaderState& state, bool) {
            const RecordNo record = static_cast<RecordNo>(state.recordCount) + 1;
            // The record first, then the count: a crash in between leaves an
            // uncounted tail that the next append overwrites.
            file_.WriteAt(layout().RecordOffset(record), layout().EmptyRecord());
            state.recordCount = static_cast<std::uint64_t>(record);
            current_ = record;
            return Changed{record, 1};
        },
        true);
    eof_ = false;
}

// Fields a record does not name keep EmptyRecord's bytes. An unknown name throws UnknownField.
std::string Database::EncodeRecords(const std::vector<FieldValues>& records) const {
    std::string bytes;
    bytes.reserve(records.size() * layout().recordSize());
    for (const FieldValues& values : records) {
        std::string record = layout().EmptyRecord();
        for (const auto& [name, value] : values) {
            const int field = FieldOrThrow(name);
            record.replace(layout().FieldOffset(field), layout().FieldSize(field), layout().EncodeField(field, value));
        }
        bytes += record;
    }
    return bytes;
}

// Each index receives all the appended values in one Insert.
void Database::IndexAppended(std::string_view records, RecordNo first) {
    const std::size_t size = layout().recordSize();
    for (auto& [field, index] : indexes_) {
        std::vector<std::pair<std::string, RecordNo>> values;
        for (std::size_t at = 0; at + size <= records.size(); at += size)
            values.emplace_back(DecodeFrom(records.substr(at, size), field), first + static_cast<RecordNo>(at / size));
        index.Insert(std::move(values));
    }
}

void Database::AppendRecords(const std::vector<FieldValues>& records) {
    if (records.empty()) return;
    Write(
        [&](HeaderState& state, bool indexesCurrent) {
            // In the layout of the file written to, which a compaction may
            // have replaced since the records were given.
            const std::string bytes = EncodeRecords(records);
            const RecordNo first = static_cast<RecordNo>(state.recordCount) + 1;
            const auto count = static_cast<RecordNo>(records.size());
            // All the records first, then the count, as AddNew does.
            file_.WriteAt(layout().RecordOffset(first), bytes);
            state.recordCount += static_cast<std::uint64_t>(count);
            // The last appended record becomes current. With 10 records and 3 appended, the new
            // ones are 11..13 and current is 13.
            current_ = first + count - 1;
            if (indexesCurrent) IndexAppended(bytes, first);
            return Changed{first, count};
        },
        true);
    eof_ = false;
}

void Database::Delete() {
    Write([&](HeaderState& state, bool indexesCurrent) {
        RequireCurrent();
        // An already deleted record still counts as a change, but it is not counted in
        // deletedCount twice.
        if (DbFileLayout::IsDeleted(ReadRecordPart(current_, 1)[0])) return Changed{current_, 1};
        file_.WriteAt(layout().RecordOffset(current_), std::string(1, DbFileLayout::kDeleted));
        ++state.deletedCount;
        if (indexesCurrent)
            for (auto& entry : indexes_) entry.second.Drop(current_);
        return Changed{current_, 1};
    });
}

// ---- indexes and finding

FieldIndex* Database::IndexFor(int field) {
    const auto it = indexes_.find(field);
    return it == indexes_.end() ? nullptr : &it->second;
}

void Database::IndexRecord(std::string_view record, RecordNo number) {
    for (auto& [field, index] : indexes_) index.Add(DecodeFrom(record, field), number);
}

// The counter is taken from the same header read as the count, and deleted records are skipped.
// Finish runs once, after all the Adds.
void Database::RebuildIndexes() {
    ++rebuilds_;
    for (auto& entry : indexes_) entry.second.Clear();
    HeaderState state;
    ReadLayout(file_, state);  // the whole header again: the file may have been damaged meanwhile
    recordCount_ = static_cast<RecordNo>(state.recordCount);
    seenCounter_ = state.changeCounter;
    if (!indexes_.empty()) {
        for (RecordNo first = 1; first <= recordCount_; first += kScanChunk) {
            const RecordNo n = std::min(kScanChunk, recordCount_ - first + 1);
            const std::string chunk = file_.ReadAt(layout().RecordOffset(first),
                                                   static_cast<std::size_t>(n) * layout().recordSize());
            for (RecordNo i = 0; i < n; ++i) {
                const std::string_view record(chunk.data() + i * layout().recordSize(), layout().recordSize());
                if (!DbFileLayout::IsDeleted(record[0])) IndexRecord(record, first + i);
            }
        }
    }
    for (auto& entry : indexes_) entry.second.Finish();
    indexesFresh_ = true;
}

bool Database::Satisfies(const Search& search, std::string_view record) const {
    if (DbFileLayout::IsDeleted(record[0])) return false;
    const std::string value = DecodeFrom(record, search.field);
    // Contains compares without regard to case, and equality compares the decoded value exactly.
    return search.contains ? ContainsNoCase(value, search.value) : value == search.value;
}

// Returns the first record from first on that visit accepts, or 0 when none does.
RecordNo Database::Scan(RecordNo first, const std::function<bool(RecordNo, std::string_view)>& visit) {
    for (; first <= recordCount_; first += kScanChunk) {
        const RecordNo n = std::min(kScanChunk, recordCount_ - first + 1);
        const std::string chunk =
            file_.ReadAt(layout().RecordOffset(first), static_cast<std::size_t>(n) * layout().recordSize());
        for (RecordNo i = 0; i < n; ++i)
            if (visit(first + i, std::string_view(chunk.data() + i * layout().recordSize(), layout().recordSize())))
                return first + i;
    }
    return 0;
}

RecordNo Database::SearchIndexed(const FieldIndex& index, const Search& search, RecordNo after) {
    for (const RecordNo candidate : index.Candidates(search.value, after)) {
        // Candidates past the count are not looked at.
        if (candidate > recordCount_) break;
        // Hashes can collide, and the stored value and deleted mark decide.
        // The whole record is read: a lookup reads its fields next, in the
        // same locked step, without reading it again.
        std::string record = ReadRecordPart(candidate, layout().recordSize());
        if (Satisfies(search, record)) {
            stepRecord_ = {candidate, std::move(record)};
            return candidate;
        }
    }
    return 0;
}

// An equality search on a field without an index creates one and rebuilds all the indexes first.
// For example, the first Find on such a field pays for one full scan.
RecordNo Database::SearchAfter(const Search& search, RecordNo after) {
    // Empty values are not indexed, and a contains-search needs every value.
    if (!search.contains && !search.value.empty()) {
        if (IndexFor(search.field) == nullptr) {
            indexes_[search.field];
            indexesFresh_ = false;
        }
        if (!indexesFresh_) RebuildIndexes();
        return SearchIndexed(*IndexFor(search.field), search, after);
    }
    return Scan(after + 1, [&](RecordNo, std::string_view record) { return Satisfies(search, record); });
}

// A miss sets findPos_ to the count, so a FindNext after a miss finds nothing.
void Database::Land(RecordNo found) {
    noMatch_ = found == 0;
    if (found != 0) {
        current_ = found;
        findPos_ = found;
        eof_ = false;
    } else {
        findPos_ = recordCount_;
        eof_ = true;
    }
}

void Database::Find(std::string_view field, std::string_view op, std::string_view value) {
    ReadLocked([&] {
        const int number = FieldOrThrow(field);
        // Only "=" exactly, or "HasLike" in any case, is accepted. Any other operator throws
        // BadArgument.
        const bool contains = IsOperator(op, "HasLike");
        if (!contains && op != "=") throw DbError(DbErrorCode::BadArgument, "unknown operator " + std::string(op));
        lastFind_ = Search{number, contains, std::string(value)};
        Land(SearchAfter(*lastFind_, 0));
    });
}

// Fields are tried in order, and the first field with any match wins. lastFind_ is left on the
// last field tried, so FindNext continues in that field alone.
void Database::FindFirstInFields(const std::vector<std::string>& fields, std::string_view value) {
    RecordNo found = 0;
    for (const std::string& field : fields) {
        lastFind_ = Search{FieldOrThrow(field), false, std::string(value)};
        if ((found = SearchAfter(*lastFind_, 0)) != 0) break;
    }
    Land(found);
}

void Database::FindInFields(const std::vector<std::string>& fields, std::string_view value) {
    ReadLocked([&] { FindFirstInFields(fields, value); });
}

// Does not move the cursor and does not touch lastFind_.
RecordNo Database::FirstWithValueIn(const std::vector<std::string>& fields, std::string_view value) {
    for (const std::string& field : fields)
        if (const RecordNo found = SearchAfter(Search{FieldOrThrow(field), false, std::string(value)}, 0))
            return found;
    return 0;
}

RecordNo Database::RecordWithValueIn(const std::vector<std::string>& fields, std::string_view value) {
    return ReadLocked([&] { return FirstWithValueIn(fields, value); });
}

std::vector<RecordNo> Database::RecordsWithValueIn(const std::vector<std::string>& fields,
                                                   const std::vector<std::string>& values) {
    return ReadLocked([&] {
        std::vector<RecordNo> found;
        found.reserve(values.size());
        for (const std::string& value : values) found.push_back(FirstWithValueIn(fields, value));
        return found;
    });
}

std::optional<std::vector<std::string>> Database::FindInFieldsAndRead(const std::vector<std::string>& fields,
                                                                      std::string_view value,
                                                                      const std::vector<std::string>& read) {
    return ReadLocked([&]() -> std::optional<std::vector<std::string>> {
        FindFirstInFields(fields, value);
        if (noMatch_) return std::nullopt;
        return CurrentFields(read);
    });
}

void Database::FindNext() {
    // With no earlier search, or when the database is closed, it lands on no match.
    if (!lastFind_ || !IsOpen()) {
        Land(0);
        return;
    }
    ReadLocked([&] {
        // A reopen on a compacted file forgets the search.
        if (!lastFind_) Land(0);
        else Land(SearchAfter(*lastFind_, findPos_));
    });
}

// ---- maintenance

void Database::Compact(const std::string& path) {
    CompactionProgress progress;
    // The progress callback is made only when ShowProgress was called and a sink is set. The
    // request is used once and then reset.
    if (progress_ && sink_) {
        const Progress shown = *progress_;
        progress = [this, shown](std::uint64_t done, std::uint64_t total) {
            sink_(shown.caption, shown.x, shown.y, done, total);
        };
    }
    progress_.reset();
    CompactFile(path, progress);
}

// Only checks that the file at path has the field, and throws UnknownField when it does not.
void Database::Index(const std::string& path, const std::string& field) {
    const DbFile file = DbFile::Open(path);
    DbFile::Lock lock(file, false);
    HeaderState state;
    if (ReadLayout(file, state).FieldIndex(field) < 0)
        throw DbError(DbErrorCode::UnknownField, "no field " + field);
}

// Stores the position and caption for the next Compact. The last argument is not used.
void Database::ShowProgress(int x, int y, const std::string& caption, int) {
    progress_ = Progress{x, y, caption};
}

}  // namespace phonebook
