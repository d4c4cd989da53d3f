/*
 * Reads a delimited text file into the phonebook. Run splits the bytes into lines, takes the first
 * line as an upper-cased header and checks it, then works through the rest in chunks of
 * kBatchRecords. Each line is parsed and converted to the phonebook's text, and TakeField takes
 * its columns into a Record. A record that passes is queued in batch_, and WriteBatch appends the
 * queue in one call. Phone numbers of the records still ahead in a chunk are looked up together to
 * find duplicates. The queue is written before any message box and before a record whose number is
 * already queued is checked, so lookups see it.
 */
#include "monitor/phonebook/PhonebookImport.h"

#include "common/DateTimeText.h"
#include "common/LIB.h"
#include "common/Utf8Text.h"
#include "monitor/phonebook/DBmodule.h"
#include "monitor/phonebook/DbError.h"
#include "monitor/phonebook/TextMatch.h"
#include "platform/MessageBoxes.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <span>
#include <utility>

namespace phonebook {
namespace {

constexpr std::size_t kNotesLength = 700;
constexpr std::size_t kWaveNameLength = 16;
// The help page of the import.
constexpr int kImportHelpContext = 120;

// An error of one step of a record, as the error box reports it.
struct StepError {
    int number;
    std::string description;
};

std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    // Only spaces are trimmed; tabs and line ends stay.
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

std::string Without(std::string s, char c) {
    s.erase(std::remove(s.begin(), s.end(), c), s.end());
    return s;
}

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(UpperAnsi(static_cast<unsigned char>(c)));
    return s;
}
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(LowerAnsi(static_cast<unsigned char>(c)));
    return s;
}

std::string ReplaceAll(std::string s, const std::string& from, const std::string& to) {
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

// The export's stand-ins for line ends and commas: the currency sign
// (Windows-1252 0xA4) and "|".
std::string FromExportForm(const std::string& s) {
    // Each currency sign becomes CR LF and each "|" a comma, so "a|b" comes back as "a,b".
    return ReplaceAll(ReplaceAll(s, "\xA4", "\r\n"), "|", ",");
}

std::string DigitFirstToZ(std::string s) {
    // A value starting with a digit, such as "3M", becomes "ZM".
    if (!s.empty() && s[0] >= '0' && s[0] <= '9') s[0] = 'Z';
    return s;
}

// The leading number of the text, made positive, rounded (halves to the
// even neighbour); above 255 is an overflow.
int SmallNumber(const std::string& text) {
    std::size_t i = text.find_first_not_of(" \t");
    double value = 0;
    if (i != std::string::npos) {
        std::size_t end = i;
        // Only an optional sign, digits and one decimal part are read; " -2.5kg" gives -2.5, and
        // text with no number gives 0.
        if (end < text.size() && (text[end] == '-' || text[end] == '+')) ++end;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
        if (end < text.size() && text[end] == '.') {
            ++end;
            while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
        }
        value = std::strtod(text.substr(i, end - i).c_str(), nullptr);
    }
    // Under the default rounding mode 2.5 gives 2 and 3.5 gives 4; 255.4 gives 255, but 255.6
    // gives 256 and overflows.
    const double rounded = std::nearbyint(std::fabs(value));
    // Step catches this and shows error 6 in the error box.
    if (rounded > 255) throw StepError{6, "Overflow"};
    return static_cast<int>(rounded);
}

// A bare file name the "WaveFiles" folder can hold; anything else is not
// taken (a path would play a file from elsewhere).
bool BareWaveName(const std::string& name) {
    // The name has at most kWaveNameLength (16) bytes and no slash or backslash, so "ring.wav" is
    // taken and a name with a folder is not.
    return !name.empty() && name.size() <= kWaveNameLength && name.find_first_of("/\\") == std::string::npos &&
           name != "." && name != "..";
}

// The records whose fields lost letters, so the user can mend them; a long
// list is cut to its first few.
std::string LettersLostText(const std::vector<std::string>& records) {
    if (records.empty()) return "";
    constexpr std::size_t kListed = 10;
    std::string text =
        "\r\n" + std::to_string(records.size()) + " Records Lost Letters The Phonebook Cannot Hold:\r\n";
    // At most kListed (10) records are named; 13 records give ten lines and "and 3 more".
    for (std::size_t i = 0; i < records.size() && i < kListed; ++i) text += "    " + records[i] + "\r\n";
    if (records.size() > kListed) text += "    and " + std::to_string(records.size() - kListed) + " more\r\n";
    return text;
}

// The text fields a column fills, with the captions the phonebook window
// shows them under, where the user mends them; in the window's order.
struct TextColumn {
    const char* column;
    const char* field;
    const char* caption;
};
// ZIP and POSTALCODE both fill PostalCode under one caption, which LostFieldsText names once; the
// table's order is also the order lost fields are named in.
constexpr TextColumn kTextColumns[] = {
    {"FIRST", "First", "First"},
    {"LAST", "Last", "Last"},
    {"COMPANY", "Company", "Company"},
    {"ADDRESS", "Address", "Street"},
    {"CITY", "City", "City"},
    {"STATE", "State", "State"},
    {"ZIP", "PostalCode", "Zip/Postal"},
    {"POSTALCODE", "PostalCode", "Zip/Postal"},
    {"COUNTRY", "Country", "Country"},
    {"EMAIL", "Email", "Email"},
    {"URL", "URL", "URL"},
    {"WAVEFILE", "WaveFile", "Play Wav"},
    {"NOTES", "Notes", "Memo"},
};
// The places of FIRST and LAST in kTextColumns, which MarkLost sets for FULLNAME; they must match
// the table.
constexpr std::size_t kFirstColumn = 0, kLastColumn = 1;

// The place of a column in kTextColumns; npos for a column that fills no
// text field (numbers, flags, the icons).
std::size_t TextColumnOf(const std::string& name) {
    for (std::size_t i = 0; i < std::size(kTextColumns); ++i)
        if (name == kTextColumns[i].column) return i;
    return std::string::npos;
}

// The field a phone column fills; nullptr for other columns.
const char* PhoneTarget(const std::string& name) {
    if (name == "PHONE1") return "Phone1";
    if (name == "PHONE2") return "Phone2";
    if (name == "PHONE3") return "Phone3";
    // The fourth number comes from PHONE4, the export's name for it, or from PREVCALL.
    if (name == "PHONE4" || name == "PREVCALL") return "PrevCall";
    return nullptr;
}

// The number a phone column's value gives, its last 14 digits; empty when
// it gives none: fewer than 7 digits, or an old date kept in the fourth
// number.
std::string PhoneNumberOf(const std::string& name, const std::string& value) {
    const char* target = PhoneTarget(name);
    if (target == nullptr) return "";
    // A '/' in the fourth number's value marks a date, not a number.
    if (std::string_view(target) == "PrevCall" && value.find('/') != std::string::npos) return "";
    const std::string digits = LIB::DigitsOnly(value);
    if (digits.size() < 7) return "";
    // "(555) 123-4567" gives 5551234567; 16 digits keep their last 14; "123-45" has only 6 digits
    // and gives nothing.
    return digits.substr(digits.size() > 14 ? digits.size() - 14 : 0);
}

// Whether a record of the file is read as UTF-8: it is, when its bytes are
// valid UTF-8 beyond plain ASCII (which reads the same either way); a
// record with one Windows-1252 letter is Windows-1252 text, whatever the
// other records are.
bool ReadsAsUtf8(std::string_view record) {
    const bool ascii =
        std::all_of(record.begin(), record.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    // Plain ASCII counts as not UTF-8, so it is copied as it is.
    return !ascii && utf8text::IsValidUtf8(record);
}

// A value of the file as the phonebook's text; lost tells whether it lost
// letters.
std::string SystemText(std::string_view value, bool utf8, bool& lost) {
    lost = false;
    // Windows-1252 text is kept byte for byte; only UTF-8 is converted, to the closest letters.
    return utf8 ? utf8text::Utf8ToAnsiClosest(value, lost) : std::string(value);
}

std::string ValueOf(const Database::FieldValues& values, std::string_view field) {
    for (const auto& [name, value] : values)
        if (name == field) return value;
    return "";
}

}  // namespace

FullNameParts SplitFullName(std::string value) {
    // Apostrophes go first, so "O'Brien" is stored as "OBrien".
    value = Trim(Without(std::move(value), '\''));
    FullNameParts parts;
    // A comma means "Last, First": the last name is the text before the first comma and the first
    // name the text after the last one, each cut to 20 characters and trimmed, so "Smith, John"
    // gives Last "Smith" and First "John".
    if (value.find(',') != std::string::npos) {
        const std::string firstPart = value.substr(0, value.find(','));
        const std::string lastPart = value.substr(value.rfind(',') + 1);
        parts.last = Trim(firstPart.substr(0, 20));
        parts.first = Trim(lastPart.substr(0, 20));
    } else if (value.find(" - ") != std::string::npos) {
        const std::string before = value.substr(0, value.find('-'));
        parts.first = Trim(before);
        std::string rest = value;
        rest.erase(rest.find(before), before.size());
        parts.last = Trim(rest);
    } else if (value.find(' ') != std::string::npos) {
        parts.first = value.substr(0, value.find(' '));
        std::string rest = value;
        rest.erase(rest.find(parts.first), parts.first.size());
        parts.last = Trim(rest);
    } else {
        // A single word is the last name; the first name is a blank, so it is not empty.
        parts.last = value;
        parts.first = " ";
    }
    parts.last = DigitFirstToZ(parts.last);
    return parts;
}

std::string ImportSummaryText(const ImportCounters& c) {
    // The letters-lost list appears only when some record lost letters.
    const std::string dashes(50, '-');
    return dashes + "\r\n" + std::to_string(c.imported) + " records out of " + std::to_string(c.linesRead) +
           "\r\nwere successfully imported\r\n\r\n" + std::to_string(c.badFieldCount) +
           " Rejects - Invalid Field Count\r\n" + std::to_string(c.missingName) + " Rejects - Missing Name    \r\n" +
           std::to_string(c.missingNumber) + " Rejects - Missing Tel#    \r\n" + std::to_string(c.duplicates) +
           " Duplicate Records were skipped\r\n" + LettersLostText(c.lettersLost) + dashes;
}

std::size_t PathCharacters(std::string_view path) {
    // Text that is not valid UTF-8 is counted in bytes.
    if (!utf8text::IsValidUtf8(path)) return path.size();
    // Every byte but a sequence's continuation bytes starts a character.
    return static_cast<std::size_t>(
        std::count_if(path.begin(), path.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string ImportPathTooLongText(const std::string& path) {
    // The length is counted in characters, as the user sees the path, and the path is shown in the
    // phonebook's text.
    return "The path of the chosen file is " + std::to_string(PathCharacters(path)) +
           " characters long; the import reads files\r\nwhose path has at most " +
           std::to_string(kLongestImportPath) + " characters:\r\n\r\n" + utf8text::Utf8ToAnsi(path) +
           "\r\n\r\nMove the file to a folder with a shorter path, or give it a shorter name,\r\nand import it again.";
}

void MergeFirstName(Database& db, const std::string& first, RecordNo record) {
    // A blank first name adds nothing.
    if (Trim(first).empty()) return;
    // This moves the database's current record to the existing one.
    db.SetCurrentRecord(record);
    if (db.Field("First") == first) return;
    // A first name that differs from the existing record's goes on the first line of its Notes,
    // and the whole is cut to kNotesLength (700).
    db.SetField("Notes", (first + "\r\n" + db.Field("Notes")).substr(0, kNotesLength));
}

// One record being taken in: its values keyed by phonebook field, plus the flags ImportRecord
// reads once every column is taken.
struct PhonebookImport::Record {
    std::map<std::string, std::string> fields;  // target field -> value
    // Queue always writes these three, 0 when their columns are absent.
    int primaryId = 0, blockPage = 0, spare1 = 0;
    std::string first;         // from FIRST or FULLNAME
    bool firstFromColumn = false;
    bool duplicate = false;
    // The phonebook record that already holds one of this record's numbers, once duplicate is set.
    RecordNo existing = 0;
    bool missingLast = false;
    // Cleared by the first phone column that yields a number; a record left with none is rejected.
    bool noNumber = true;
    // Set once a step's error was shown; the record is then skipped, even after Ignore.
    bool failed = false;
    bool done = false;  // no further fields are taken
    // The columns of kTextColumns whose values lost letters.
    std::bitset<std::size(kTextColumns)> lost;
    int lineNumber = 0;  // of the file, where the record starts

    std::string Value(const char* field) const {
        const auto found = fields.find(field);
        return found == fields.end() ? std::string() : found->second;
    }
};

PhonebookImport::PhonebookImport(Database& db, char delimiter, bool checkDuplicates)
    : db_(db), delimiter_(delimiter), checkDuplicates_(checkDuplicates) {}

void PhonebookImport::TakeField(const std::string& name, const std::string& value, Record& r) {
    // A phone column that yields no number is dropped and leaves noNumber set.
    if (const char* target = PhoneTarget(name)) {
        const std::string kept = PhoneNumberOf(name, value);
        if (kept.empty()) return;
        r.noNumber = false;
        if (checkDuplicates_) {
            // With duplicate checks on, a number already in the phonebook makes the record a
            // duplicate, and the number is not kept.
            if (const RecordNo record = ExistingRecord(kept); record != 0) {
                r.duplicate = true;
                r.existing = record;
                // Column order matters: if FIRST came before this number, its name is merged into
                // the existing record now and the remaining columns are skipped; if FIRST comes
                // later, its own branch does the merge.
                if (r.firstFromColumn) {
                    MergeFirstName(db_, r.first, r.existing);
                    r.done = true;
                }
                return;
            }
        }
        r.fields[target] = kept;
    } else if (name == "FULLNAME") {
        const FullNameParts parts = SplitFullName(value);
        r.first = parts.first;
        r.fields["First"] = parts.first;
        r.fields["Last"] = parts.last;
        r.missingLast = Trim(parts.last).empty();
    } else if (name == "FIRST") {
        std::string first = Without(value, '\'');
        // An empty FIRST becomes a blank, which still counts as a first name when LAST is missing.
        if (first.empty()) first = " ";
        r.first = first.substr(0, 20);
        r.firstFromColumn = true;
        r.fields["First"] = r.first;
        if (r.duplicate) {
            MergeFirstName(db_, r.first, r.existing);
            r.done = true;
        }
    } else if (name == "LAST") {
        if (Trim(value).empty()) {
            r.missingLast = true;
        } else {
            r.missingLast = false;
            // A leading digit becomes Z before apostrophes are removed and the value is cut to 20
            // characters.
            r.fields["Last"] = Without(DigitFirstToZ(value), '\'').substr(0, 20);
        }
    } else if (name == "COMPANY") {
        r.fields["Company"] = value.substr(0, 40);
    } else if (name == "ADDRESS") {
        if (!value.empty()) r.fields["Address"] = FromExportForm(value).substr(0, 50);
    } else if (name == "CITY") {
        r.fields["City"] = value.substr(0, 15);
    } else if (name == "STATE") {
        r.fields["State"] = Upper(value.substr(0, 2));
    } else if (name == "ZIP" || name == "POSTALCODE") {
        r.fields["PostalCode"] = value;
    } else if (name == "COUNTRY") {
        r.fields["Country"] = value;
    } else if (name == "PHONEICON") {
        r.fields["PhoneIcon"] = value;
    } else if (name == "EMAIL") {
        r.fields["Email"] = Lower(value);
    } else if (name == "URL") {
        r.fields["URL"] = value;
    } else if (name == "NUMCALLS") {
        r.fields["NumCalls"] = value;
    } else if (name == "LASTCALL") {
        // An empty LASTCALL is left unset; an unreadable date raises error 13, which Step shows.
        if (!value.empty()) {
            const auto date = LIB::ReadDateText(value);
            if (!date) throw StepError{13, "Type mismatch"};
            r.fields["LastCall"] = LIB::ShortDateText(*date);
        }
    } else if (name == "NOTES") {
        // A note shorter than two bytes is not kept.
        if (value.size() >= 2) r.fields["Notes"] = FromExportForm(value).substr(0, kNotesLength);
    } else if (name == "PRIMARYID") {
        r.primaryId = SmallNumber(value);
    } else if (name == "BLOCKPAGE") {
        r.blockPage = SmallNumber(value);
    } else if (name == "SPARE1") {
        r.spare1 = SmallNumber(value);
    } else if (name == "WAVEFILE") {
        // A wave name that is not a bare file name is dropped without an error.
        if (BareWaveName(value)) r.fields["WaveFile"] = value;
    }
}

void PhonebookImport::MarkLost(const std::string& name, const std::string& utf8, Record& r) {
    // A text column marks its own place; other columns mark nothing.
    if (name != "FULLNAME") {
        if (const std::size_t column = TextColumnOf(name); column != std::string::npos) r.lost.set(column);
        return;
    }
    // Which of the two names lost them.
    const FullNameParts parts = SplitFullName(utf8);
    bool lost = false;
    // Each part is converted on its own only to set lost, and the converted text is discarded; the
    // bits add to what earlier columns set.
    utf8text::Utf8ToAnsiClosest(parts.first, lost);
    r.lost[kFirstColumn] = r.lost[kFirstColumn] || lost;
    utf8text::Utf8ToAnsiClosest(parts.last, lost);
    r.lost[kLastColumn] = r.lost[kLastColumn] || lost;
}

std::string PhonebookImport::LostFieldsText(const Record& r) {
    std::string text;
    std::string_view previous;
    for (std::size_t i = 0; i < std::size(kTextColumns); ++i) {
        const TextColumn& c = kTextColumns[i];
        // A value not kept (a note of one letter) lost nothing; ZIP and
        // POSTALCODE fill the same field.
        if (!r.lost[i] || r.Value(c.field).empty() || c.caption == previous) continue;
        // Lost Last and Street give "Last, Street".
        text += (text.empty() ? "" : ", ") + std::string(c.caption);
        previous = c.caption;
    }
    return text;
}

void PhonebookImport::Queue(const Record& r) {
    Database::FieldValues values;
    for (const auto& [field, value] : r.fields)
        if (!value.empty()) values.emplace_back(field, value);
    values.emplace_back("PrimaryID", std::to_string(r.primaryId));
    values.emplace_back("BlockPage", std::to_string(r.blockPage));
    values.emplace_back("Spare1", std::to_string(r.spare1));
    // Spare2 is always written as 0.
    values.emplace_back("Spare2", "0");
    for (const char* field : {"Phone1", "Phone2", "Phone3", "PrevCall"})
        if (const std::string number = r.Value(field); !number.empty()) batchNumbers_.insert(number);
    if (const std::string fields = LostFieldsText(r); !fields.empty()) {
        std::string name = Trim(Trim(r.Value("First")) + " " + Trim(r.Value("Last")));
        if (name.empty()) name = Trim(r.Value("Company"));
        // Each entry names the record by the count of lines read so far, by its first and last
        // name or else its company, and by the captions of the fields that lost letters.
        batchLettersLost_.push_back("Record #" + std::to_string(counters_.linesRead) + (name.empty() ? "" : ": ") +
                                    name + " (" + fields + ")");
    }
    // An append error reports the file line of the first queued record.
    if (batch_.empty()) batchLine_ = r.lineNumber;
    batch_.push_back(std::move(values));
}

bool PhonebookImport::WriteBatch() {
    // Called before every box, which lets other writers in, and after every
    // record written: the numbers are looked up again when next asked.
    knownFresh_ = false;
    if (batch_.empty()) return true;
    bool goOn = true;
    for (;;) {
        try {
            // All queued records are appended in one call; the counters and the letters-lost list
            // change only when it succeeds.
            db_.AppendRecords(batch_);
            counters_.imported += static_cast<int>(batch_.size());
            counters_.lettersLost.insert(counters_.lettersLost.end(), batchLettersLost_.begin(),
                                         batchLettersLost_.end());
            break;
        } catch (const DbError& e) {
            const Database::FieldValues& first = batch_.front();
            const auto answer =
                ErrorBox(e.number(), e.what(), batchLine_, ValueOf(first, "First"), ValueOf(first, "Last"));
            // Retry appends the same batch again.
            if (answer == platform::Answer::Retry) continue;
            // Whatever else the answer, the batch's records are not added.
            counters_.duplicates += static_cast<int>(batch_.size());
            // Ignore goes on with the next records; Abort stops the import.
            goOn = answer != platform::Answer::Abort;
            break;
        }
    }
    batch_.clear();
    batchNumbers_.clear();
    batchLettersLost_.clear();
    return goOn;
}

platform::Answer PhonebookImport::ErrorBox(int number, const std::string& description, int lineNumber,
                                          const std::string& first, const std::string& last) const {
    // The line is the import file's, which tells the user where to look.
    const std::string text = "Error " + std::to_string(number) + ": " + description + "\r\nin Phonebook.IMPORT.\r\n" +
                             "The error occured at line: " + std::to_string(lineNumber) + "\r\nWhile Importing " +
                             first + " " + last + "\r\nImport Record #" +
                             std::to_string(counters_.imported + static_cast<int>(batch_.size()) + 1);
    return platform::ShowBox(text, platform::Buttons::AbortRetryIgnore, platform::Icon::Critical, "Error");
}

bool PhonebookImport::Step(Record& r, const std::function<void()>& action) {
    // Retry runs the action again on the same r.
    for (;;) {
        std::optional<std::pair<int, std::string>> error;
        try {
            action();
            return true;
        } catch (const StepError& e) {
            error.emplace(e.number, e.description);
        } catch (const DbError& e) {
            error.emplace(e.number(), e.what());
        }
        // failed stays set after Ignore, so ImportRecord skips the record once its columns are
        // taken.
        r.failed = true;
        // While the box waits, the records read before are in the phonebook.
        if (!WriteBatch()) return false;
        const auto answer = ErrorBox(error->first, error->second, r.lineNumber, r.Value("First"), r.Value("Last"));
        if (answer == platform::Answer::Abort) return false;
        // Ignore goes on with the record's next column.
        if (answer == platform::Answer::Ignore) return true;
    }
}

bool PhonebookImport::NumberInBatch(const std::vector<std::string>& numbers) const {
    for (const std::string& number : numbers)
        if (batchNumbers_.count(number) != 0) return true;
    return false;
}

bool PhonebookImport::TooManyFields(const ImportLine& line, bool utf8, std::size_t fields, bool& endLoop) {
    // The record is counted and skipped; false comes back only when writing the queue was aborted.
    ++counters_.badFieldCount;
    // While the box waits, the records read before are in the phonebook.
    if (!WriteBatch()) return false;
    bool ignored = false;
    // The box shows the line's first 30 characters in the phonebook's text; whether they lost
    // letters is not used.
    const std::string start = SystemText(line.text, utf8, ignored).substr(0, 30);
    const std::string text = "You have too many fields in this record\r\n\r\n" + start + "\r\n\r\n\r\nFields Required = " +
                             std::to_string(header_.size()) + "\r\nField Count = " + std::to_string(fields) +
                             "\r\n\r\nClick <CANCEL> To Quit Importing or <OK> To Continue.\r\n";
    const auto answer =
        platform::ShowBox(text, platform::Buttons::OKCancel, platform::Icon::Critical,
                          "Invalid Field Count - Record #" + std::to_string(counters_.linesRead) + " Skipped");
    // Cancel ends the import after this record; OK goes on.
    endLoop = answer == platform::Answer::Cancel;
    return true;
}

PhonebookImport::ReadRecord PhonebookImport::ReadOne(const ImportLine& line) const {
    ReadRecord read;
    read.line = line;
    // Each line decides on its own whether it is UTF-8.
    read.utf8 = ReadsAsUtf8(line.text);
    read.raw = ParseCSVLine(line.text, delimiter_);
    // values holds each column in the phonebook's text; raw keeps the file's bytes for MarkLost.
    read.values.resize(read.raw.size());
    read.lost.resize(read.raw.size());
    for (std::size_t i = 0; i < read.raw.size(); ++i) {
        bool lost = false;
        read.values[i] = SystemText(read.raw[i], read.utf8, lost);
        read.lost[i] = lost;
        // Only columns under a header name can yield numbers; extra columns make ImportRecord
        // reject the record.
        if (i < header_.size())
            if (std::string number = PhoneNumberOf(header_[i], read.values[i]); !number.empty())
                read.numbers.push_back(std::move(number));
    }
    return read;
}

std::vector<PhonebookImport::ReadRecord> PhonebookImport::ReadRecords(std::span<const ImportLine> lines) const {
    std::vector<ReadRecord> records;
    records.reserve(lines.size());
    for (const ImportLine& line : lines) {
        // A record too long to read tells so in a box, in its turn.
        if (line.text.size() > kLongestImportLine) {
            // A deferred record is parsed only when Run reaches it, not in the read-ahead.
            records.push_back({.line = line, .deferred = true});
        } else {
            records.push_back(ReadOne(line));
        }
    }
    return records;
}

void PhonebookImport::LookUpNumbersAhead() {
    std::vector<std::string> numbers;
    // Gathers the numbers of the current record and of every record after it in the chunk, for one
    // lookup call.
    for (const ReadRecord& read : ahead_) numbers.insert(numbers.end(), read.numbers.begin(), read.numbers.end());
    const std::vector<RecordNo> found = DBmodule::PhonesExist(db_, numbers);
    known_.clear();
    // found[i] is the record holding numbers[i], or 0 when none does; known_ is replaced, not
    // extended.
    for (std::size_t i = 0; i < numbers.size(); ++i) known_.emplace(numbers[i], found[i]);
    knownFresh_ = true;
}

RecordNo PhonebookImport::ExistingRecord(const std::string& number) {
    // After any write the map is stale and is rebuilt from the records still ahead.
    if (!knownFresh_) LookUpNumbersAhead();
    if (const auto it = known_.find(number); it != known_.end()) return it->second;
    RecordNo record = 0;
    // A number not among those gathered is looked up on its own.
    DBmodule::PhoneExists(db_, number, record);
    return record;
}

bool PhonebookImport::ImportRecord(const ReadRecord& read, bool& endLoop) {
    // linesRead counts every record line, rejected ones too; Queue uses it as the record number.
    ++counters_.linesRead;
    const std::vector<std::string>& values = read.values;
    // A record with more values than header names is rejected.
    if (values.size() > header_.size()) return TooManyFields(read.line, read.utf8, values.size(), endLoop);
    // A number of a record still waiting is looked for in the phonebook
    // once that record is written there.
    if (checkDuplicates_ && NumberInBatch(read.numbers) && !WriteBatch()) return false;
    Record r;
    r.lineNumber = read.line.lineNumber;
    // Columns are taken in file order until one marks the record done.
    for (std::size_t i = 0; i < values.size() && !r.done; ++i) {
        if (!Step(r, [&] { TakeField(header_[i], values[i], r); })) return false;
        // Lost letters are marked after the step, from the file's raw bytes.
        if (read.lost[i]) MarkLost(header_[i], read.raw[i], r);
    }
    // Failed and duplicate records are both counted as duplicates; a duplicate still goes through
    // the checks below but is never queued.
    if (r.failed || r.duplicate) {
        ++counters_.duplicates;
        if (r.failed) return true;
    }
    if (r.missingLast) {
        // A missing last name takes the first name, so FIRST "Ann" with an empty LAST stores Last
        // "Ann"; with no first name the record is rejected.
        if (!r.first.empty()) {
            r.fields["Last"] = r.first;
        } else {
            ++counters_.missingName;
            return true;
        }
    }
    // A record with no phone number is rejected.
    if (r.noNumber) {
        ++counters_.missingNumber;
        return true;
    }
    if (!r.duplicate) Queue(r);
    return true;
}

PhonebookImport::Outcome PhonebookImport::Refuse(const std::string& text) {
    platform::BoxRequest box{"Invalid Header", text, platform::Buttons::OK, platform::Icon::Critical};
    // The box links to the import's help page.
    box.helpContext = kImportHelpContext;
    platform::messageBoxes().Show(box);
    return Outcome::InvalidHeader;
}

PhonebookImport::Outcome PhonebookImport::Run(std::string_view bytes) {
    // Counters and the queue are reset at the start of each run.
    counters_ = {};
    batch_.clear();
    batchNumbers_.clear();
    batchLettersLost_.clear();
    // UTF-16 files are refused before any line is split.
    if (IsUtf16Text(bytes)) return Refuse(Utf16FileText());
    // A byte-order mark is skipped before the lines are split.
    const std::vector<ImportLine> lines = SplitImportLines(utf8text::SkipBom(bytes), delimiter_);
    if (lines.empty()) {
        // Without this the duplicate question would be the last the user hears.
        platform::ShowBox("The import file holds no records.", platform::Buttons::OK, platform::Icon::Information,
                          "Import Phonebook Records");
        return Outcome::Empty;
    }
    header_ = ParseCSVLine(lines.front().text, delimiter_);
    // The header, like each record, is read as UTF-8 only when it is valid UTF-8 beyond ASCII; its
    // names are upper-cased so they match the column names.
    const bool utf8 = ReadsAsUtf8(lines.front().text);
    for (std::string& name : header_) {
        bool ignored = false;
        name = Upper(SystemText(name, utf8, ignored));
    }
    // A header that HeaderProblem rejects is shown, and nothing is imported.
    if (const auto problem = HeaderProblem(header_, lines.front().text, delimiter_)) return Refuse(*problem);
    // The header line is not counted; BetweenBatches gets this total with the count read so far
    // and ends the import by returning true.
    const int records = static_cast<int>(lines.size()) - 1;
    const std::span<const ImportLine> all = std::span(lines).subspan(1);
    for (std::size_t first = 0; first < all.size(); first += kBatchRecords) {
        // Each chunk starts by writing the previous chunk's queue, so those records are in the
        // phonebook before the next numbers are looked up.
        if (!WriteBatch()) return Outcome::Aborted;
        if (BetweenBatches && BetweenBatches(counters_.linesRead, records)) break;
        // The last chunk holds whatever remains.
        const std::size_t count = std::min<std::size_t>(kBatchRecords, all.size() - first);
        std::vector<ReadRecord> batch = ReadRecords(all.subspan(first, count));
        bool endLoop = false;
        for (std::size_t k = 0; k < batch.size() && !endLoop; ++k) {
            // A deferred line is read now, before ahead_ is set, so its numbers join the lookup.
            if (batch[k].deferred) batch[k] = ReadOne(batch[k].line);
            // ahead_ spans this record and the rest of the chunk; it points into batch, so it is
            // cleared before batch goes.
            ahead_ = std::span(batch).subspan(k);
            if (!ImportRecord(batch[k], endLoop)) return Outcome::Aborted;
        }
        ahead_ = {};
        if (endLoop) break;
    }
    // The last queue is written here, also when endLoop or BetweenBatches ended the loop.
    return WriteBatch() ? Outcome::Done : Outcome::Aborted;
}

}  // namespace phonebook
