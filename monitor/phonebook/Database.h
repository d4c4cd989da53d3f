#pragma once
// The phonebook database: one file of fixed, typed fields, held open for
// the run by one instance that every part of the monitor shares. It has a
// single current record; a find or a walk moves it, so a caller that acts
// on a record it found earlier makes it current again by its number first.
//
// Every field write is stored at once, as one positioned write under the
// file's exclusive lock, so another process (or PC) using the same file
// sees it; many new records (an import's) go in as one such write. Every read (a field, a walk step, a search) runs under the
// shared lock, so it never returns a mix of a field's old and new text.
// Each operation first looks at the file's change counter; when another
// process wrote meanwhile, the records it changed (named in the file's
// change ring) are indexed again, and only a process that fell a whole
// ring behind rebuilds its indexes. When a compaction replaced the file,
// the instance opens the new file (current record: none); a write also
// checks that the path still names the open file, and follows a
// compaction that was killed before it could mark the old file.
//
// Failures throw DbError; the callers tell apart BadFileFormat (321,
// damaged file), FileNotFound / PathNotFound (53 / 76) and NotOpen.
#include "monitor/phonebook/DbFile.h"
#include "monitor/phonebook/DbFileLayout.h"
#include "monitor/phonebook/FieldIndex.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace phonebook {

class Database {
public:
    // Told how far a long operation armed by ShowProgress has come.
    using ProgressSink = std::function<void(const std::string& caption, int x, int y, std::uint64_t done,
                                            std::uint64_t total)>;

    // indexedFields: fields looked up with "=" often (the phone numbers);
    // their indexes are built when a file opens. Other fields get one at
    // their first "=" find.
    explicit Database(std::vector<std::string> indexedFields = {});

    // Schema of the next Create, in call order. typeCode 0 text (width
    // 1 to 65535), 7 flag (no width).
    void ClearSchema();
    void AddField(const std::string& name, int typeCode, int width = 0);
    // A new empty file with the defined fields; false when the schema is
    // unusable, the file exists already or cannot be written. An existing
    // file is never replaced.
    bool Create(const std::string& path);

    // Closes any open file first. Current record: the first, if any.
    void Open(const std::string& path);
    void Close();
    bool IsOpen() const { return file_.isOpen(); }
    const std::string& Path() const { return path_; }
    // Counts every open, the reopen on a compacted file included: a caller
    // that sees it change between two steps knows its record numbers and
    // current record were lost with the old file.
    std::uint64_t OpenGeneration() const { return generation_; }
    // How often the indexes were built from every record of the file (at
    // each open, and when another process wrote more than the change ring
    // holds); what a lookup after another PC's save costs.
    std::uint64_t IndexRebuilds() const { return rebuilds_; }

    // Records in the file, deleted ones included.
    RecordNo RecordCount();
    // 0 when there is no current record.
    RecordNo CurrentRecord() const { return current_; }
    // NoCurrentRecord for a number outside 1..RecordCount.
    void SetCurrentRecord(RecordNo record);

    // A field of the current record by name (letter case ignored); a flag
    // reads as its decimal number ("1", "0", "-1").
    std::string Field(std::string_view name);
    // Text is cut to the field's width; a flag takes decimal text
    // (blank is 0) from -1 to 255.
    void SetField(std::string_view name, std::string_view value);
    // Several fields of the current record from one read, so they all come
    // from the same state of the record.
    std::vector<std::string> Fields(const std::vector<std::string>& names);

    int FieldCount() const;
    // Field numbers 1 to FieldCount; OutOfRange otherwise.
    std::string FieldName(int number) const;
    int FieldType(int number) const;

    // Makes the first record whose field satisfies the comparison current:
    // op "=" (the whole field equals value, exactly) or "HasLike" (the
    // field contains value, letter case ignored). Deleted records never
    // match. NoMatch tells the result; on no match the current record
    // stays where it was.
    void Find(std::string_view field, std::string_view op, std::string_view value);
    // The number match in one step: Find with "=" in each field in turn;
    // the first field that holds value decides and is the field a FindNext
    // goes on in.
    void FindInFields(const std::vector<std::string>& fields, std::string_view value);
    // The record FindInFields would make current, in one step that moves
    // neither the current record nor a FindNext series; 0 when no field
    // holds value.
    RecordNo RecordWithValueIn(const std::vector<std::string>& fields, std::string_view value);
    // RecordWithValueIn for each of many values (none of them empty), all
    // in one locked step: an import's batch of numbers costs one lock and
    // one look at the file's header, not one of each per number.
    std::vector<RecordNo> RecordsWithValueIn(const std::vector<std::string>& fields,
                                             const std::vector<std::string>& values);
    // FindInFields and then Fields of the record found, in one step: no
    // compaction by another process can come between the match and the
    // reads. Nothing when no field holds value.
    std::optional<std::vector<std::string>> FindInFieldsAndRead(const std::vector<std::string>& fields,
                                                                std::string_view value,
                                                                const std::vector<std::string>& read);
    // The next record after the last one found that satisfies the last
    // Find.
    void FindNext();
    bool NoMatch() const { return noMatch_; }
    // The current record is marked deleted.
    bool Deleted();
    // True once MoveNext or FindNext went past the last record (there is
    // then no current record after MoveNext), or a walk started on an
    // empty file: a loop "MoveFirst; while (!Eof()) { ...; MoveNext(); }"
    // visits every record once.
    bool Eof() const { return eof_; }
    void MoveFirst();
    void MoveNext();
    // Visits every live record in file order with the named fields, as a
    // walk with MoveFirst, MoveNext, Deleted and Field does, but a chunk of
    // records at a time, each chunk read under one shared lock: a large
    // phonebook in a few hundred locked steps. The current record stays;
    // a compaction by another process meanwhile ends the walk, as it ends
    // a MoveNext walk.
    void ForEachLiveRecord(const std::vector<std::string>& fields,
                           const std::function<void(RecordNo, std::vector<std::string>&)>& visit);
    // Appends an empty record and makes it current.
    void AddNew();
    // A record for AppendRecords: values by field name, each set as
    // SetField sets it.
    using FieldValues = std::vector<std::pair<std::string, std::string>>;
    // Appends the records in one write under the exclusive lock, the last
    // one current: another process sees none of them or all of them
    // whole, and a crash leaves the file with none of them or all. A value
    // its field cannot take (an unknown field, a flag that is no number)
    // throws DbError before anything is written.
    void AppendRecords(const std::vector<FieldValues>& records);
    // Marks the current record deleted; it keeps its number and is counted
    // until the file is compacted.
    void Delete();

    // Rewrites the file at path without its deleted records (record numbers
    // change) into a new file renamed over it; a crash leaves the old file
    // or the new one, whole. Instances that have the old file open move to
    // the new one by themselves.
    void Compact(const std::string& path);
    // Checks that the file at path is sound and has the field. Lookup
    // indexes live in memory and need no building on disk.
    void Index(const std::string& path, const std::string& field);
    // Arms the progress report of the next long operation (Compact).
    void ShowProgress(int x, int y, const std::string& caption, int mode);
    void SetProgressSink(ProgressSink sink) { sink_ = std::move(sink); }

    // The maintenance lock text ("INUSE" or empty), kept for the callers.
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }

private:
    struct Search {
        int field = 0;
        bool contains = false;
        std::string value;
    };
    struct Progress {
        int x = 0, y = 0;
        std::string caption;
    };

    void RequireOpen() const;
    int FieldOrThrow(std::string_view name) const;
    const DbFileLayout& layout() const { return *layout_; }
    void Reopen();
    HeaderState ReadState() const;
    // With the shared lock held: takes the header's counts and catches the
    // indexes up with the changes other processes made.
    void Absorb(const HeaderState& state);
    void CatchUp(const HeaderState& state);
    // Runs read under the shared lock on an up-to-date view of the file,
    // opening the new file first when a compaction replaced this one.
    template <typename Read>
    auto ReadLocked(Read read);
    void RequireCurrent() const;
    std::string ReadRecordPart(RecordNo record, std::size_t bytes) const;
    std::string DecodeFrom(std::string_view record, int field) const;

    std::vector<std::string> CurrentFields(const std::vector<std::string>& names) const;
    void FindFirstInFields(const std::vector<std::string>& fields, std::string_view value);
    // With the shared lock held: the first record of the first field that
    // holds value.
    RecordNo FirstWithValueIn(const std::vector<std::string>& fields, std::string_view value);
    void RebuildIndexes();
    FieldIndex* IndexFor(int field);
    RecordNo SearchAfter(const Search& search, RecordNo after);
    RecordNo SearchIndexed(const FieldIndex& index, const Search& search, RecordNo after);
    bool Satisfies(const Search& search, std::string_view record) const;
    void Land(RecordNo found);
    // Visits records from `first` on, in file order, until visit returns true.
    RecordNo Scan(RecordNo first, const std::function<bool(RecordNo, std::string_view)>& visit);
    void IndexRecord(std::string_view record, RecordNo number);

    // With the exclusive lock held: true when this file was replaced by a
    // compaction (marked, or found renamed over without its mark).
    bool FollowIfReplaced(HeaderState& state);
    // The records one write changed: first, first + 1, ... (count of them).
    struct Changed {
        RecordNo first = 0;
        RecordNo count = 1;
    };
    // Runs change under the exclusive lock, records the records it changed
    // (its result) in the change ring and bumps the change counter once
    // for each; change gets the locked state and whether the indexes are
    // current. anyFile: a change that needs no current record is made in
    // the new file when a compaction replaced this one.
    void Write(const std::function<Changed(HeaderState&, bool)>& change, bool anyFile = false);
    void WriteRing(std::uint64_t counterBefore, const Changed& changed);
    // The records' bytes, one after another, in this file's layout.
    std::string EncodeRecords(const std::vector<FieldValues>& records) const;
    void IndexAppended(std::string_view records, RecordNo first);

    std::vector<FieldDef> schema_;
    std::vector<std::string> indexedNames_;
    std::string path_;
    DbFile file_;
    std::optional<DbFileLayout> layout_;
    std::map<int, FieldIndex> indexes_;
    bool indexesFresh_ = false;
    std::uint64_t seenCounter_ = 0;
    std::uint64_t generation_ = 0;
    std::uint64_t rebuilds_ = 0;
    // The record a search found in the current locked step, as read then.
    std::optional<std::pair<RecordNo, std::string>> stepRecord_;
    RecordNo recordCount_ = 0;
    RecordNo current_ = 0;
    RecordNo findPos_ = 0;
    bool eof_ = true;
    bool noMatch_ = false;
    std::optional<Search> lastFind_;
    std::string tag_;
    ProgressSink sink_;
    std::optional<Progress> progress_;
};

template <typename Read>
auto Database::ReadLocked(Read read) {
    for (;;) {
        RequireOpen();
        {
            DbFile::Lock lock(file_, false);
            stepRecord_.reset();
            const HeaderState state = ReadState();
            if (!state.superseded()) {
                Absorb(state);
                return read();
            }
        }
        Reopen();
    }
}

}  // namespace phonebook
