#include "monitor/phonebook/Database.h"

#include "monitor/phonebook/DbCompaction.h"
#include "monitor/phonebook/DbError.h"
#include "monitor/phonebook/TextMatch.h"

#include <algorithm>
#include <unistd.h>

namespace phonebook {
namespace {

constexpr RecordNo kScanChunk = 512;

bool IsOperator(std::string_view op, std::string_view name) {
    return op.size() == name.size() && std::equal(op.begin(), op.end(), name.begin(), [](char a, char b) {
               return (a >= 'A' && a <= 'Z' ? a + 32 : a) == (b >= 'A' && b <= 'Z' ? b + 32 : b);
           });
}

}  // namespace

Database::Database(std::vector<std::string> indexedFields) : indexedNames_(std::move(indexedFields)) {}

// ---- schema and creation

void Database::ClearSchema() { schema_.clear(); }

void Database::AddField(const std::string& name, int typeCode, int width) {
    const bool flag = typeCode != 0;
    schema_.push_back(FieldDef{name, flag ? FieldType::Flag : FieldType::Text,
                               flag ? 0u : static_cast<std::uint32_t>(std::max(width, 0))});
}

bool Database::Create(const std::string& path) {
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
    Close();
    DbFile file = DbFile::Open(path);
    HeaderState state;
    DbFileLayout layout = [&] {
        DbFile::Lock lock(file, false);
        return ReadLayout(file, state);
    }();
    file_ = std::move(file);
    layout_ = std::move(layout);
    path_ = path;
    for (const std::string& name : indexedNames_)
        if (const int field = layout_->FieldIndex(name); field >= 0) indexes_[field];
    try {
        RebuildIndexes();
    } catch (...) {
        Close();
        throw;
    }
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
    return DbFileLayout::DecodeState(file_.ReadAt(DbFileLayout::kStateOffset, DbFileLayout::kStateSize));
}

void Database::Refresh() {
    RequireOpen();
    const HeaderState state = ReadState();
    if (state.superseded()) {
        Reopen();
        return;
    }
    recordCount_ = static_cast<RecordNo>(state.recordCount);
    if (state.changeCounter != seenCounter_) indexesFresh_ = false;
    if (current_ > recordCount_) current_ = 0;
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

std::string Database::FieldName(int number) const {
    if (number < 1 || number > FieldCount()) throw DbError(DbErrorCode::OutOfRange, "field number");
    return layout().fields()[number - 1].name;
}

int Database::FieldType(int number) const {
    if (number < 1 || number > FieldCount()) throw DbError(DbErrorCode::OutOfRange, "field number");
    return static_cast<int>(layout().fields()[number - 1].type);
}

RecordNo Database::RecordCount() {
    Refresh();
    return recordCount_;
}

void Database::RequireCurrent() const {
    if (current_ < 1 || current_ > recordCount_) throw DbError(DbErrorCode::NoCurrentRecord, "no current record");
}

void Database::SetCurrentRecord(RecordNo record) {
    Refresh();
    if (record < 1 || record > recordCount_) throw DbError(DbErrorCode::NoCurrentRecord, "no such record");
    current_ = record;
    eof_ = false;
}

std::string Database::ReadRecordPart(RecordNo record, std::size_t bytes) const {
    return file_.ReadAt(layout().RecordOffset(record), bytes);
}

std::string Database::DecodeFrom(std::string_view record, int field) const {
    return layout().DecodeField(field, record.substr(layout().FieldOffset(field), layout().FieldSize(field)));
}

std::string Database::Field(std::string_view name) {
    Refresh();
    const int field = FieldOrThrow(name);
    RequireCurrent();
    const std::string stored = file_.ReadAt(layout().RecordOffset(current_) + layout().FieldOffset(field),
                                            layout().FieldSize(field));
    return layout().DecodeField(field, stored);
}

bool Database::Deleted() {
    Refresh();
    RequireCurrent();
    return DbFileLayout::IsDeleted(ReadRecordPart(current_, 1)[0]);
}

void Database::MoveFirst() {
    Refresh();
    current_ = recordCount_ > 0 ? 1 : 0;
    eof_ = recordCount_ == 0;
}

void Database::MoveNext() {
    Refresh();
    if (current_ >= 1 && current_ < recordCount_) {
        ++current_;
        eof_ = false;
    } else {
        current_ = 0;
        eof_ = true;
    }
}

// ---- writing

void Database::Write(const std::function<void(HeaderState&, bool)>& change) {
    RequireOpen();
    bool superseded = false;
    {
        DbFile::Lock lock(file_, true);
        HeaderState state = ReadState();
        superseded = state.superseded();
        if (!superseded) {
            recordCount_ = static_cast<RecordNo>(state.recordCount);
            const bool indexesCurrent = indexesFresh_ && state.changeCounter == seenCounter_;
            change(state, indexesCurrent);
            ++state.changeCounter;
            file_.WriteAt(DbFileLayout::kCountOffset,
                          DbFileLayout::EncodeCounts(state.recordCount, state.changeCounter));
            recordCount_ = static_cast<RecordNo>(state.recordCount);
            if (indexesCurrent) seenCounter_ = state.changeCounter;
            else indexesFresh_ = false;
        }
    }
    if (superseded) {
        // The write would land in a file nobody reads any more.
        Reopen();
        throw DbError(DbErrorCode::NoCurrentRecord, "the phonebook was compacted meanwhile");
    }
}

void Database::SetField(std::string_view name, std::string_view value) {
    const int field = FieldOrThrow(name);
    const std::string stored = layout().EncodeField(field, value);
    Write([&](HeaderState&, bool indexesCurrent) {
        RequireCurrent();
        FieldIndex* index = indexesCurrent ? IndexFor(field) : nullptr;
        std::string record;
        if (index != nullptr) record = file_.ReadAt(layout().RecordOffset(current_), layout().recordSize());
        file_.WriteAt(layout().RecordOffset(current_) + layout().FieldOffset(field), stored);
        if (index != nullptr && !DbFileLayout::IsDeleted(record[0])) {
            index->Remove(DecodeFrom(record, field), current_);
            index->Insert(layout().DecodeField(field, stored), current_);
        }
    });
}

void Database::AddNew() {
    Write([&](HeaderState& state, bool) {
        const RecordNo record = static_cast<RecordNo>(state.recordCount) + 1;
        // The record first, then the count: a crash in between leaves an
        // uncounted tail that the next append overwrites.
        file_.WriteAt(layout().RecordOffset(record), layout().EmptyRecord());
        state.recordCount = static_cast<std::uint64_t>(record);
        current_ = record;
    });
    eof_ = false;
}

void Database::Delete() {
    Write([&](HeaderState&, bool indexesCurrent) {
        RequireCurrent();
        const std::string record = file_.ReadAt(layout().RecordOffset(current_), layout().recordSize());
        if (DbFileLayout::IsDeleted(record[0])) return;
        file_.WriteAt(layout().RecordOffset(current_), std::string(1, DbFileLayout::kDeleted));
        if (indexesCurrent) IndexRecord(record, current_, false);
    });
}

// ---- indexes and finding

FieldIndex* Database::IndexFor(int field) {
    const auto it = indexes_.find(field);
    return it == indexes_.end() ? nullptr : &it->second;
}

void Database::IndexRecord(std::string_view record, RecordNo number, bool add) {
    for (auto& [field, index] : indexes_) {
        const std::string value = DecodeFrom(record, field);
        if (add) index.Add(value, number);
        else index.Remove(value, number);
    }
}

void Database::RebuildIndexes() {
    for (auto& entry : indexes_) entry.second.Clear();
    DbFile::Lock lock(file_, false);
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
                if (!DbFileLayout::IsDeleted(record[0])) IndexRecord(record, first + i, true);
            }
        }
    }
    for (auto& entry : indexes_) entry.second.Finish();
    indexesFresh_ = true;
}

bool Database::Satisfies(const Search& search, std::string_view record) const {
    if (DbFileLayout::IsDeleted(record[0])) return false;
    const std::string value = DecodeFrom(record, search.field);
    return search.contains ? ContainsNoCase(value, search.value) : value == search.value;
}

RecordNo Database::Scan(RecordNo first, const std::function<bool(RecordNo, std::string_view)>& visit) {
    for (; first <= recordCount_; first += kScanChunk) {
        const RecordNo n = std::min(kScanChunk, recordCount_ - first + 1);
        std::string chunk;
        {
            DbFile::Lock lock(file_, false);
            chunk = file_.ReadAt(layout().RecordOffset(first), static_cast<std::size_t>(n) * layout().recordSize());
        }
        for (RecordNo i = 0; i < n; ++i)
            if (visit(first + i, std::string_view(chunk.data() + i * layout().recordSize(), layout().recordSize())))
                return first + i;
    }
    return 0;
}

RecordNo Database::SearchIndexed(const FieldIndex& index, const Search& search, RecordNo after) {
    const std::size_t prefix = layout().FieldOffset(search.field) + layout().FieldSize(search.field);
    for (const RecordNo candidate : index.Candidates(search.value, after)) {
        if (candidate > recordCount_) break;
        // Hashes can collide, and the stored value and deleted mark decide.
        const std::string record = ReadRecordPart(candidate, prefix);
        if (Satisfies(search, record)) return candidate;
    }
    return 0;
}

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
    Refresh();
    const int number = FieldOrThrow(field);
    const bool contains = IsOperator(op, "HasLike");
    if (!contains && op != "=") throw DbError(DbErrorCode::BadArgument, "unknown operator " + std::string(op));
    lastFind_ = Search{number, contains, std::string(value)};
    Land(SearchAfter(*lastFind_, 0));
}

void Database::FindInFields(const std::vector<std::string>& fields, std::string_view value) {
    Refresh();
    RecordNo found = 0;
    for (const std::string& field : fields) {
        lastFind_ = Search{FieldOrThrow(field), false, std::string(value)};
        if ((found = SearchAfter(*lastFind_, 0)) != 0) break;
    }
    Land(found);
}

void Database::FindNext() {
    Refresh();
    if (!lastFind_ || !IsOpen()) {
        Land(0);
        return;
    }
    Land(SearchAfter(*lastFind_, findPos_));
}

// ---- maintenance

void Database::Compact(const std::string& path) {
    CompactionProgress progress;
    if (progress_ && sink_) {
        const Progress shown = *progress_;
        progress = [this, shown](std::uint64_t done, std::uint64_t total) {
            sink_(shown.caption, shown.x, shown.y, done, total);
        };
    }
    progress_.reset();
    CompactFile(path, progress);
}

void Database::Index(const std::string& path, const std::string& field) {
    const DbFile file = DbFile::Open(path);
    DbFile::Lock lock(file, false);
    HeaderState state;
    if (ReadLayout(file, state).FieldIndex(field) < 0)
        throw DbError(DbErrorCode::UnknownField, "no field " + field);
}

void Database::ShowProgress(int x, int y, const std::string& caption, int) {
    progress_ = Progress{x, y, caption};
}

}  // namespace phonebook
