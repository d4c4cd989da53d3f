#include "monitor/phonebook/PhonebookImport.h"

#include "common/DateTimeText.h"
#include "common/LIB.h"
#include "common/Utf8Text.h"
#include "monitor/phonebook/DBmodule.h"
#include "monitor/phonebook/DbError.h"
#include "monitor/phonebook/TextMatch.h"
#include "platform/MessageBoxes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>

namespace phonebook {
namespace {

constexpr std::size_t kLongestLine = 32767;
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
    return ReplaceAll(ReplaceAll(s, "\xA4", "\r\n"), "|", ",");
}

std::string DigitFirstToZ(std::string s) {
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
        if (end < text.size() && (text[end] == '-' || text[end] == '+')) ++end;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
        if (end < text.size() && text[end] == '.') {
            ++end;
            while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
        }
        value = std::strtod(text.substr(i, end - i).c_str(), nullptr);
    }
    const double rounded = std::nearbyint(std::fabs(value));
    if (rounded > 255) throw StepError{6, "Overflow"};
    return static_cast<int>(rounded);
}

// A bare file name the "WaveFiles" folder can hold; anything else is not
// taken (a path would play a file from elsewhere).
bool BareWaveName(const std::string& name) {
    return !name.empty() && name.size() <= kWaveNameLength && name.find_first_of("/\\") == std::string::npos &&
           name != "." && name != "..";
}

// The records whose names lost letters, so the user can mend them; a long
// list is cut to its first few.
std::string NamesLostText(const std::vector<std::string>& records) {
    if (records.empty()) return "";
    constexpr std::size_t kListed = 10;
    std::string text = "\r\n" + std::to_string(records.size()) + " Names Lost Letters The Phonebook Cannot Hold:\r\n";
    for (std::size_t i = 0; i < records.size() && i < kListed; ++i) text += "    " + records[i] + "\r\n";
    if (records.size() > kListed) text += "    and " + std::to_string(records.size() - kListed) + " more\r\n";
    return text;
}

bool IsNameColumn(const std::string& name) {
    return name == "FULLNAME" || name == "FIRST" || name == "LAST" || name == "COMPANY";
}

}  // namespace

std::vector<std::string> ParseCSVLine(std::string_view line, char delimiter, char quote) {
    if (line.size() > kLongestLine) {
        platform::ShowBox("Error: 6\r\nDescription: Overflow\r\nModule Name: Phonebook\r\n"
                          "Procedure Name: ParseCSVLine.\r\n\r\n"
                          "Press Ctrl-C to copy this error to the clipboard and\r\n"
                          "press Ctrl-V to paste error into email for support.",
                          platform::Buttons::AbortRetryIgnore, platform::Icon::Critical, "Error");
        return {""};
    }
    std::vector<std::string> fields;
    std::string_view rest = line;
    std::size_t pos = 1;  // 1-based, 0 ends
    while (pos > 0) {
        std::string field;
        const std::size_t firstNonBlank = rest.find_first_not_of(' ');
        if (!rest.empty() && firstNonBlank != std::string_view::npos && rest[firstNonBlank] == quote) {
            rest.remove_prefix(firstNonBlank);
            if (rest.size() < 2) {
                pos = 0;
            } else {
                std::size_t close = rest.find(quote, 1);
                if (close == std::string_view::npos) close = rest.size();
                field = std::string(rest.substr(1, close - 1));
                if (close + 1 < rest.size()) {
                    const std::size_t delim = rest.find(delimiter, close + 1);
                    pos = delim == std::string_view::npos ? 0 : delim + 1;
                } else {
                    pos = 0;
                }
            }
        } else if (rest.empty()) {
            pos = 0;
        } else {
            const std::size_t delim = rest.find(delimiter);
            const std::size_t at = delim == std::string_view::npos ? rest.size() : delim;
            field = std::string(rest.substr(0, at));
            pos = at + 1 > rest.size() ? 0 : at + 1;
        }
        if (pos != 0 && pos != rest.size()) rest.remove_prefix(pos);
        else rest = {};
        fields.push_back(std::move(field));
    }
    return fields;
}

FullNameParts SplitFullName(std::string value) {
    value = Trim(Without(std::move(value), '\''));
    FullNameParts parts;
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
        parts.last = value;
        parts.first = " ";
    }
    parts.last = DigitFirstToZ(parts.last);
    return parts;
}

std::string ImportSummaryText(const ImportCounters& c) {
    const std::string dashes(50, '-');
    return dashes + "\r\n" + std::to_string(c.imported) + " records out of " + std::to_string(c.linesRead) +
           "\r\nwere successfully imported\r\n\r\n" + std::to_string(c.badFieldCount) +
           " Rejects - Invalid Field Count\r\n" + std::to_string(c.missingName) + " Rejects - Missing Name    \r\n" +
           std::to_string(c.missingNumber) + " Rejects - Missing Tel#    \r\n" + std::to_string(c.duplicates) +
           " Duplicate Records were skipped\r\n" + NamesLostText(c.namesLost) + dashes;
}

void MergeFirstName(Database& db, const std::string& first, RecordNo record) {
    if (Trim(first).empty()) return;
    db.SetCurrentRecord(record);
    if (db.Field("First") == first) return;
    db.SetField("Notes", (first + "\r\n" + db.Field("Notes")).substr(0, kNotesLength));
}

struct PhonebookImport::Record {
    std::map<std::string, std::string> fields;  // target field -> value
    int primaryId = 0, blockPage = 0, spare1 = 0;
    std::string first;         // from FIRST or FULLNAME
    bool firstFromColumn = false;
    bool duplicate = false;
    RecordNo existing = 0;
    bool missingLast = false;
    bool noNumber = true;
    bool failed = false;
    bool done = false;  // no further fields are taken
    bool nameLost = false;

    std::string Value(const char* field) const {
        const auto found = fields.find(field);
        return found == fields.end() ? std::string() : found->second;
    }
};

PhonebookImport::PhonebookImport(Database& db, char delimiter, bool checkDuplicates)
    : db_(db), delimiter_(delimiter), checkDuplicates_(checkDuplicates) {}

bool PhonebookImport::HeaderValid(const std::vector<std::string>& names) const {
    const std::string accepted = kImportHeaderNames;
    for (const std::string& name : names) {
        if (accepted.find(name) != std::string::npos) continue;
        std::string text = "Invalid item in header row.\r\n\r\n\"" + name + "\" is not valid.";
        if (name.find(' ') != std::string::npos) text += "\r\nSpaces not allowed in field names.";
        text += "\r\n\r\nFix headers and restart import.\r\n";
        platform::BoxRequest box{"Invalid Header", text, platform::Buttons::OK, platform::Icon::Critical};
        box.helpContext = kImportHelpContext;
        platform::messageBoxes().Show(box);
        return false;
    }
    return true;
}

void PhonebookImport::TakeField(const std::string& name, const std::string& value, Record& r) {
    const auto phone = [&](const char* target) {
        const std::string digits = LIB::DigitsOnly(value);
        if (digits.size() < 7) return;
        r.noNumber = false;
        const std::string kept = digits.substr(digits.size() > 14 ? digits.size() - 14 : 0);
        if (checkDuplicates_) {
            RecordNo record = db_.CurrentRecord();
            if (DBmodule::PhoneExists(db_, kept, record)) {
                r.duplicate = true;
                r.existing = record;
                if (r.firstFromColumn) {
                    MergeFirstName(db_, r.first, r.existing);
                    r.done = true;
                }
                return;
            }
        }
        r.fields[target] = kept;
    };
    if (name == "FULLNAME") {
        const FullNameParts parts = SplitFullName(value);
        r.first = parts.first;
        r.fields["First"] = parts.first;
        r.fields["Last"] = parts.last;
        r.missingLast = Trim(parts.last).empty();
    } else if (name == "FIRST") {
        std::string first = Without(value, '\'');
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
    } else if (name == "PHONE1" || name == "PHONE2" || name == "PHONE3") {
        phone(name == "PHONE1" ? "Phone1" : name == "PHONE2" ? "Phone2" : "Phone3");
    } else if (name == "PHONE4" || name == "PREVCALL") {
        // An old date kept in the fourth number is no number.
        if (value.find('/') == std::string::npos) phone("PrevCall");
    } else if (name == "PHONEICON") {
        r.fields["PhoneIcon"] = value;
    } else if (name == "EMAIL") {
        r.fields["Email"] = Lower(value);
    } else if (name == "URL") {
        r.fields["URL"] = value;
    } else if (name == "NUMCALLS") {
        r.fields["NumCalls"] = value;
    } else if (name == "LASTCALL") {
        if (!value.empty()) {
            const auto date = LIB::ReadDateText(value);
            if (!date) throw StepError{13, "Type mismatch"};
            r.fields["LastCall"] = LIB::ShortDateText(*date);
        }
    } else if (name == "NOTES") {
        if (value.size() >= 2) r.fields["Notes"] = FromExportForm(value).substr(0, kNotesLength);
    } else if (name == "PRIMARYID") {
        r.primaryId = SmallNumber(value);
    } else if (name == "BLOCKPAGE") {
        r.blockPage = SmallNumber(value);
    } else if (name == "SPARE1") {
        r.spare1 = SmallNumber(value);
    } else if (name == "WAVEFILE") {
        if (BareWaveName(value)) r.fields["WaveFile"] = value;
    }
}

bool PhonebookImport::AddRecord(const Record& r) {
    db_.AddNew();
    try {
        for (const auto& [field, value] : r.fields)
            if (!value.empty()) db_.SetField(field, value);
        db_.SetField("PrimaryID", std::to_string(r.primaryId));
        db_.SetField("BlockPage", std::to_string(r.blockPage));
        db_.SetField("Spare1", std::to_string(r.spare1));
        db_.SetField("Spare2", "0");
    } catch (const DbError&) {
        // A half-written record is no contact.
        try {
            db_.Delete();
        } catch (const DbError&) {
        }
        throw;
    }
    return true;
}

platform::Answer PhonebookImport::ErrorBox(int number, const std::string& description, int lineNumber,
                                          const Record& r) const {
    // The line is the import file's, which tells the user where to look.
    const std::string text = "Error " + std::to_string(number) + ": " + description + "\r\nin Phonebook.IMPORT.\r\n" +
                             "The error occured at line: " + std::to_string(lineNumber) + "\r\nWhile Importing " +
                             r.Value("First") + " " + r.Value("Last") + "\r\nImport Record #" +
                             std::to_string(counters_.imported + 1);
    return platform::ShowBox(text, platform::Buttons::AbortRetryIgnore, platform::Icon::Critical, "Error");
}

std::string PhonebookImport::SystemText(std::string_view value, bool& lost) const {
    lost = false;
    return utf8_ ? utf8text::Utf8ToAnsiClosest(value, lost) : std::string(value);
}

bool PhonebookImport::ImportLine(std::string_view line, int lineNumber, bool& endLoop) {
    ++counters_.linesRead;
    std::vector<std::string> values = ParseCSVLine(line, delimiter_);
    std::vector<bool> lost(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        bool lostHere = false;
        values[i] = SystemText(values[i], lostHere);
        lost[i] = lostHere;
    }
    if (values.size() > header_.size()) {
        ++counters_.badFieldCount;
        bool ignored = false;
        const std::string start = SystemText(line, ignored).substr(0, 30);
        const std::string text = "You have too many fields in this record\r\n\r\n" + start +
                                 "\r\n\r\n\r\nFields Required = " + std::to_string(header_.size()) +
                                 "\r\nField Count = " + std::to_string(values.size()) +
                                 "\r\n\r\nClick <CANCEL> To Quit Importing or <OK> To Continue.\r\n";
        const auto answer =
            platform::ShowBox(text, platform::Buttons::OKCancel, platform::Icon::Critical,
                              "Invalid Field Count - Record #" + std::to_string(counters_.linesRead) + " Skipped");
        endLoop = answer == platform::Answer::Cancel;
        return true;
    }
    Record r;
    // One step of the record; an error asks what to do. False: Abort.
    const auto step = [&](const std::function<void()>& action) {
        for (;;) {
            try {
                action();
                return true;
            } catch (const StepError& e) {
                r.failed = true;
                const auto answer = ErrorBox(e.number, e.description, lineNumber, r);
                if (answer == platform::Answer::Abort) return false;
                if (answer == platform::Answer::Ignore) return true;
            } catch (const DbError& e) {
                r.failed = true;
                const auto answer = ErrorBox(e.number(), e.what(), lineNumber, r);
                if (answer == platform::Answer::Abort) return false;
                if (answer == platform::Answer::Ignore) return true;
            }
        }
    };
    for (std::size_t i = 0; i < values.size() && !r.done; ++i) {
        if (!step([&] { TakeField(header_[i], values[i], r); })) return false;
        if (lost[i] && IsNameColumn(header_[i])) r.nameLost = true;
    }
    if (r.failed || r.duplicate) {
        ++counters_.duplicates;
        if (r.failed) return true;
    }
    if (r.missingLast) {
        if (!r.first.empty()) {
            r.fields["Last"] = r.first;
        } else {
            ++counters_.missingName;
            return true;
        }
    }
    if (r.noNumber) {
        ++counters_.missingNumber;
        return true;
    }
    if (r.duplicate) return true;
    bool added = false;
    if (!step([&] { added = AddRecord(r); })) return false;
    if (added) ++counters_.imported;
    else ++counters_.duplicates;
    if (added && r.nameLost) {
        std::string name = Trim(Trim(r.Value("First")) + " " + Trim(r.Value("Last")));
        if (name.empty()) name = Trim(r.Value("Company"));
        counters_.namesLost.push_back("Record #" + std::to_string(counters_.linesRead) + ": " + name);
    }
    return true;
}

PhonebookImport::Outcome PhonebookImport::Run(std::string_view bytes) {
    counters_ = {};
    const std::string_view text = utf8text::SkipBom(bytes);
    utf8_ = text.size() != bytes.size() || utf8text::IsValidUtf8(text);
    std::vector<std::string_view> lines;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t stop = text.find_first_of("\r\n", at);
        if (stop == std::string_view::npos) stop = text.size();
        lines.push_back(text.substr(at, stop - at));
        at = stop;
        if (at < text.size() && text[at] == '\r') ++at;
        if (at < text.size() && text[at] == '\n') ++at;
    }
    header_.clear();
    if (!lines.empty()) header_ = ParseCSVLine(lines.front(), delimiter_);
    for (std::string& name : header_) {
        bool ignored = false;
        name = Upper(SystemText(name, ignored));
    }
    if (lines.empty()) {
        // Without this the duplicate question would be the last the user hears.
        platform::ShowBox("The import file holds no records.", platform::Buttons::OK, platform::Icon::Information,
                          "Import Phonebook Records");
        return Outcome::Empty;
    }
    if (!HeaderValid(header_)) return Outcome::InvalidHeader;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (Cancelled && Cancelled()) break;
        bool endLoop = false;
        if (!ImportLine(lines[i], static_cast<int>(i + 1), endLoop)) return Outcome::Aborted;
        if (endLoop) break;
    }
    return Outcome::Done;
}

}  // namespace phonebook
