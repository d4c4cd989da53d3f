/*
 * Appends one contact with the given fields to a phonebook file, creating the file first when it
 * is missing. A creation failure or a database error is returned as text in error, with false as
 * the result.
 */
#include "tools/demo/DemoPhonebook.h"

#include "monitor/phonebook/DBmodule.h"
#include "monitor/phonebook/DbError.h"
#include "monitor/phonebook/PhonebookRecord.h"
#include "platform/Folders.h"

namespace demo {

bool AddContact(const std::string& path, const Fields& fields, std::string& error) {
    phonebook::Database db{phonebook::PhonebookRecord::NumberFields()};
    // Creation runs only for a missing file, so an existing phonebook keeps its records.
    if (!platform::folders::FileExists(path) && !DBmodule::CreatePhonebook(db, path)) {
        error = "cannot create " + path;
        return false;
    }
    try {
        db.Open(path);
        db.AddNew();
        for (const auto& [name, value] : fields) db.SetField(name, value);
        db.Close();
        return true;
    } catch (const phonebook::DbError& e) {
        error = e.what();
        return false;
    }
}

}  // namespace demo
