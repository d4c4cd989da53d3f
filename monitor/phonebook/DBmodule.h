#pragma once
// The phonebook's own routines over the shared database instance: where
// the file lives, creating it, matching a caller's number, the duplicate
// test of the import, and setting a damaged file aside.
#include "monitor/phonebook/Database.h"

#include <optional>
#include <string>
#include <vector>

namespace DBmodule {

// dataFolder + "/contacts.dat" (an existing entry of another letter case
// is used).
std::string LocalPhonebookPath(const std::string& dataFolder);
// The shared phonebook in a folder of another PC.
std::string SharedPhonebookPath(const std::string& folder);

// Defines the fields of a contact and creates the file at path. When that
// fails, shows "Could not create new phonebook file." and returns false;
// nothing it does throws.
bool CreatePhonebook(phonebook::Database& db, const std::string& path);

// The caller lookup by number: digits compared whole with Phone1, then
// Phone2, Phone3 and PrevCall; the first field that holds the number
// decides, and the first record holding it there wins and is current
// afterwards. False, with nothing moved, when the database is closed or
// the number is empty.
bool MatchNumber(phonebook::Database& db, const std::string& digits);

// MatchNumber and the matched record's fields, read in the same step.
// Nothing when the database is closed, the number empty or not found.
std::optional<std::vector<std::string>> MatchNumberFields(phonebook::Database& db, const std::string& digits,
                                                          const std::vector<std::string>& fields);

// True when some record holds number (as MatchNumber). recordNo comes back
// as the found record's number; the current record is the one it was on
// entry (the record recordNo named, for the import).
bool PhoneExists(phonebook::Database& db, const std::string& number, phonebook::RecordNo& recordNo);
// PhoneExists for many numbers at once, in one step of the database, as the
// import checks a batch of records: for each number the record that holds
// it, 0 when none does (or the database is closed, or the number is empty).
std::vector<phonebook::RecordNo> PhonesExist(phonebook::Database& db, const std::vector<std::string>& numbers);

// Moves the damaged file at path into dataFolder as "contacts.bak", or, when
// that name is taken, "contacts-2.bak", "contacts-3.bak"... so no earlier
// backup is ever overwritten. Returns the backup's path; throws DbError
// when the file cannot be moved (CrossDevice when the data folder is on
// another file system).
std::string BackupDamagedPhonebook(const std::string& path, const std::string& dataFolder);

}  // namespace DBmodule
