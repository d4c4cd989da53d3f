#pragma once
// The phonebook's import of a delimited text file: a header row of column
// names, then one record a line (a quoted field may run over line breaks),
// each column taken by its own rule and added as a new record, with an
// optional duplicate-number check that skips a record whose number a
// contact already has (merging its first name into that contact's notes),
// the reject counters and their summary. Records are read in batches, the
// duplicate check looks up a batch's numbers in one step of the database,
// and each batch goes into the phonebook in one write.
#include "monitor/phonebook/Database.h"
#include "monitor/phonebook/PhonebookImportHeader.h"
#include "monitor/phonebook/PhonebookImportLines.h"
#include "platform/MessageBoxes.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace phonebook {

// "Smith, John", "Acme - Sales", "John Johnson", "24Seven" split into first
// and last name (apostrophes removed, a leading digit of the last name "Z").
struct FullNameParts {
    std::string first, last;
};
FullNameParts SplitFullName(std::string value);

struct ImportCounters {
    int linesRead = 0;  // the records read after the header row
    int imported = 0;
    int badFieldCount = 0;
    int missingName = 0;
    int missingNumber = 0;
    int duplicates = 0;
    // The records imported whose fields lost letters on the way into the
    // phonebook's single-byte text, with the window's captions of those
    // fields, as "Record #3: Lukasz Nowak (First, Last, Street)".
    std::vector<std::string> lettersLost;
};

// The summary box's text.
std::string ImportSummaryText(const ImportCounters& counters);

// The longest path of an import file, in characters.
inline constexpr std::size_t kLongestImportPath = 256;
// The characters of a path (the file system's UTF-8 bytes, each byte a
// character of a path that is no UTF-8).
std::size_t PathCharacters(std::string_view path);
// The box's text for a chosen file whose path is longer.
std::string ImportPathTooLongText(const std::string& path);

// Adds the first name to the notes of the record when its First differs;
// a blank first name is not merged.
void MergeFirstName(Database& db, const std::string& first, RecordNo record);

class PhonebookImport {
public:
    enum class Outcome { Done, InvalidHeader, Aborted, Empty };

    // The records read between two calls of BetweenBatches go into the
    // phonebook together, in one write.
    static constexpr int kBatchRecords = 128;

    PhonebookImport(Database& db, char delimiter, bool checkDuplicates);

    // Asked before the first record and after every kBatchRecords records,
    // once the records read so far are in the phonebook (so whatever runs
    // meanwhile finds them), with how many of the file's records were
    // read: it shows the progress and lets clicks through. True ends the
    // loop (the Cancel button).
    std::function<bool(int read, int records)> BetweenBatches;

    // Imports the file's bytes (header and records), showing the boxes of
    // the header check, the field count and errors; Done also after a
    // Cancel. Each record is read as UTF-8 when it is valid UTF-8 (a
    // byte-order mark is skipped) and converted to the phonebook's
    // Windows-1252 text, else taken as the Windows-1252 text it is.
    Outcome Run(std::string_view bytes);
    const ImportCounters& Counters() const { return counters_; }

private:
    struct Record;
    // A record of the file split into its values.
    struct ReadRecord {
        ImportLine line;
        bool utf8 = false;                 // its values are read as UTF-8
        std::vector<std::string> raw;      // as the file has them
        std::vector<std::string> values;   // as the phonebook's text
        std::vector<bool> lost;            // the values that lost letters
        std::vector<std::string> numbers;  // the numbers its phone columns give
        bool deferred = false;             // not read yet
    };
    ReadRecord ReadOne(const ImportLine& line) const;
    // A batch's records, read before the first of them is imported so that
    // their numbers can be looked up together.
    std::vector<ReadRecord> ReadRecords(std::span<const ImportLine> lines) const;
    // false ends the import (Abort in an error box); endLoop: Cancel in the
    // field count box.
    bool ImportRecord(const ReadRecord& read, bool& endLoop);
    // The record of the phonebook that holds number, 0 when none does. The
    // numbers of the batch's records still to come are looked up together,
    // in one step of the database, and again after each write or box.
    RecordNo ExistingRecord(const std::string& number);
    void LookUpNumbersAhead();
    // The field count box of a record with more fields than the header
    // has names; false: Abort (of the write before it).
    bool TooManyFields(const ImportLine& line, bool utf8, std::size_t fields, bool& endLoop);
    // Runs one step of the record; an error asks what to do. False: Abort.
    bool Step(Record& record, const std::function<void()>& action);
    // Whether one of a record's numbers is one a record still waiting for
    // its batch's write holds.
    bool NumberInBatch(const std::vector<std::string>& numbers) const;
    void TakeField(const std::string& name, const std::string& value, Record& record);
    // Marks the field a column fills as one that lost letters; utf8: the
    // column's value as the file has it.
    static void MarkLost(const std::string& name, const std::string& utf8, Record& record);
    // The captions of the record's fields that lost letters and were kept.
    static std::string LostFieldsText(const Record& record);
    void Queue(const Record& record);
    // Writes the waiting records; false: Abort in its error box.
    bool WriteBatch();
    platform::Answer ErrorBox(int number, const std::string& description, int lineNumber, const std::string& first,
                              const std::string& last) const;
    // The "Invalid Header" box.
    static Outcome Refuse(const std::string& text);

    Database& db_;
    char delimiter_;
    bool checkDuplicates_;
    std::vector<std::string> header_;
    ImportCounters counters_;
    // Records read and not yet written, with their numbers and the fields
    // that lost letters, which the summary tells once they are written.
    std::vector<Database::FieldValues> batch_;
    std::unordered_set<std::string> batchNumbers_;
    std::vector<std::string> batchLettersLost_;
    // The batch's records from the one being imported on, and what the
    // phonebook held of their numbers when last looked.
    std::span<const ReadRecord> ahead_;
    std::unordered_map<std::string, RecordNo> known_;
    bool knownFresh_ = false;
    int batchLine_ = 0;  // where the batch's first record starts
};

}  // namespace phonebook
