#pragma once
// The phonebook's import of a delimited text file: a header row of column
// names, then one record a line, each column taken by its own rule and
// added as a new record, with an optional duplicate-number check that
// skips a record whose number a contact already has (merging its first
// name into that contact's notes), the reject counters and their summary.
#include "monitor/phonebook/Database.h"
#include "platform/MessageBoxes.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace phonebook {

// The accepted column names: a header name is accepted when this text
// contains it anywhere (a part of a name, NAME, is accepted and ignored).
inline constexpr const char* kImportHeaderNames =
    "FULLNAME,FIRST,LAST,COMPANY,PRIMARYID,ADDRESS,CITY,STATE,POSTALCODE,ZIP,COUNTRY,PHONE1,PHONE2,PHONE3,PHONE4,"
    "PHONEICON,EMAIL,URL,NUMCALLS,LASTCALL,PREVCALL,BLOCKPAGE,WAVEFILE,NOTES,SPARE1,SPARE2";

// The fields of one line split at the delimiter, a field that starts with
// the quote character running to the next one (a doubled quote is no
// escape); a delimiter at the very end gives one more, empty, field; an
// empty line one empty field. A line longer than 32,767 characters shows
// the long error box and gives one empty field.
std::vector<std::string> ParseCSVLine(std::string_view line, char delimiter, char quote = '"');

// "Smith, John", "Acme - Sales", "John Johnson", "24Seven" split into first
// and last name (apostrophes removed, a leading digit of the last name "Z").
struct FullNameParts {
    std::string first, last;
};
FullNameParts SplitFullName(std::string value);

struct ImportCounters {
    int linesRead = 0;
    int imported = 0;
    int badFieldCount = 0;
    int missingName = 0;
    int missingNumber = 0;
    int duplicates = 0;
    // The records imported whose name lost letters on the way into the
    // phonebook's single-byte text, as "Record #3: Lukasz Nowak".
    std::vector<std::string> namesLost;
};

// The summary box's text.
std::string ImportSummaryText(const ImportCounters& counters);

// Adds the first name to the notes of the record when its First differs;
// a blank first name is not merged.
void MergeFirstName(Database& db, const std::string& first, RecordNo record);

class PhonebookImport {
public:
    enum class Outcome { Done, InvalidHeader, Aborted, Empty };

    PhonebookImport(Database& db, char delimiter, bool checkDuplicates);

    // Tested before each record; true ends the loop (the Cancel button).
    std::function<bool()> Cancelled;

    // Imports the file's bytes (header and records), showing the boxes of
    // the header check, the field count and errors; Done also after a
    // Cancel. UTF-8 (with or without a byte-order mark) is converted to
    // the phonebook's Windows-1252 text field by field, anything else
    // taken as it is.
    Outcome Run(std::string_view bytes);
    const ImportCounters& Counters() const { return counters_; }

private:
    struct Record;
    bool HeaderValid(const std::vector<std::string>& names) const;
    // false ends the import (Abort in an error box, Cancel in the field
    // count box).
    bool ImportLine(std::string_view line, int lineNumber, bool& endLoop);
    // A value of the file as the phonebook's text; lost tells whether it
    // lost letters.
    std::string SystemText(std::string_view value, bool& lost) const;
    void TakeField(const std::string& name, const std::string& value, Record& record);
    bool AddRecord(const Record& record);
    platform::Answer ErrorBox(int number, const std::string& description, int lineNumber, const Record& record) const;

    Database& db_;
    char delimiter_;
    bool checkDuplicates_;
    bool utf8_ = false;
    std::vector<std::string> header_;
    ImportCounters counters_;
};

}  // namespace phonebook
