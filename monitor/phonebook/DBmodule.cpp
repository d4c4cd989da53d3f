/*
 * Functions that apply the phonebook's schema and number fields to a Database passed in. The path
 * helpers resolve contacts.dat case-blind within a folder. CreatePhonebook rebuilds the schema
 * from PhonebookRecord::Fields before creating the file. The number lookups search
 * PhonebookRecord::NumberFields in order and turn away a closed database or an empty number before
 * any search. BackupDamagedPhonebook renames the file aside under the first free backup name.
 */
#include "monitor/phonebook/DBmodule.h"

#include "common/DataFolders.h"
#include "monitor/phonebook/DbError.h"
#include "monitor/phonebook/DbFile.h"
#include "monitor/phonebook/PhonebookRecord.h"
#include "platform/Folders.h"
#include "platform/MessageBoxes.h"

namespace DBmodule {

using phonebook::Database;
using phonebook::DbError;
using phonebook::DbErrorCode;
using phonebook::PhonebookRecord;
using phonebook::RecordNo;

std::string LocalPhonebookPath(const std::string& dataFolder) {
    return platform::folders::ResolveCaseBlind(dataFolder, "contacts.dat");
}

std::string SharedPhonebookPath(const std::string& folder) {
    return platform::folders::ResolveCaseBlind(folder, "contacts.dat");
}

bool CreatePhonebook(Database& db, const std::string& path) {
    // The schema is cleared first, so fields left from an earlier call are not doubled.
    db.ClearSchema();
    for (const auto& field : PhonebookRecord::Fields()) db.AddField(field.name, field.typeCode, field.width);
    if (db.Create(path)) return true;
    platform::ShowBox("\r\nCould not create new phonebook file.", platform::Buttons::OK, platform::Icon::Critical,
                      DataFolders::kApplicationTitle);
    return false;
}

bool MatchNumber(Database& db, const std::string& digits) {
    // An empty number would "match" every record with an empty field.
    if (!db.IsOpen() || digits.empty()) return false;
    db.FindInFields(PhonebookRecord::NumberFields(), digits);
    return !db.NoMatch();
}

std::optional<std::vector<std::string>> MatchNumberFields(Database& db, const std::string& digits,
                                                          const std::vector<std::string>& fields) {
    if (!db.IsOpen() || digits.empty()) return std::nullopt;
    return db.FindInFieldsAndRead(PhonebookRecord::NumberFields(), digits, fields);
}

bool PhoneExists(Database& db, const std::string& number, RecordNo& recordNo) {
    if (!db.IsOpen() || number.empty()) return false;
    // Looked for without moving the current record: the record named on
    // entry stays current, and an import's lookup costs one locked step.
    const RecordNo found = db.RecordWithValueIn(PhonebookRecord::NumberFields(), number);
    // recordNo is left as it was when nothing matches.
    if (found != 0) recordNo = found;
    return found != 0;
}

std::vector<RecordNo> PhonesExist(Database& db, const std::vector<std::string>& numbers) {
    std::vector<RecordNo> found(numbers.size(), 0);
    if (!db.IsOpen()) return found;
    std::vector<std::string> asked;
    std::vector<std::size_t> at;
    // Empty numbers are left out of the query and keep 0, and `at` maps each asked number back to
    // its slot. For example, {"", "555"} asks only "555" and stores its record in found[1].
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (numbers[i].empty()) continue;
        asked.push_back(numbers[i]);
        at.push_back(i);
    }
    if (asked.empty()) return found;
    const std::vector<RecordNo> records = db.RecordsWithValueIn(PhonebookRecord::NumberFields(), asked);
    for (std::size_t k = 0; k < at.size(); ++k) found[at[k]] = records[k];
    return found;
}

std::string BackupDamagedPhonebook(const std::string& path, const std::string& dataFolder) {
    constexpr int kMaxBackups = 999;
    // Names are tried in order, and a taken name, which raises FileExists, moves on to the next.
    // Any other error propagates. After 999 taken names it gives up with FileExists.
    for (int n = 1; n <= kMaxBackups; ++n) {
        const std::string name = n == 1 ? "contacts.bak" : "contacts-" + std::to_string(n) + ".bak";
        const std::string backup = platform::folders::ResolveCaseBlind(dataFolder, name);
        try {
            phonebook::RenameNoReplace(path, backup);
            return backup;
        } catch (const DbError& error) {
            if (error.code() != DbErrorCode::FileExists) throw;
        }
    }
    throw DbError(DbErrorCode::FileExists, "no free backup name in " + dataFolder);
}

}  // namespace DBmodule
