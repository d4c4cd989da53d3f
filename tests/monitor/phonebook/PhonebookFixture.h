#pragma once
// A phonebook in a fresh folder, with contacts added through the database.
#include "monitor/phonebook/DBmodule.h"
#include "monitor/phonebook/Database.h"
#include "monitor/phonebook/PhonebookRecord.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <string>
#include <utility>
#include <vector>

namespace pbtest {

using Contact = std::vector<std::pair<std::string, std::string>>;  // field, value

inline void AddContact(phonebook::Database& db, const Contact& contact) {
    db.AddNew();
    for (const auto& [field, value] : contact) db.SetField(field, value);
}

// Every field of every record, deleted ones included, in record order.
inline std::vector<std::vector<std::string>> AllFields(phonebook::Database& db) {
    std::vector<std::vector<std::string>> records;
    for (phonebook::RecordNo r = 1; r <= db.RecordCount(); ++r) {
        db.SetCurrentRecord(r);
        std::vector<std::string> values;
        for (const auto& f : phonebook::PhonebookRecord::Fields()) values.push_back(db.Field(f.name));
        records.push_back(std::move(values));
    }
    return records;
}

class PhonebookTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(DBmodule::CreatePhonebook(db, path));
        db.Open(path);
    }
    void Add(const Contact& contact) { AddContact(db, contact); }
    // The phonebook replaced by a new, empty one.
    void Empty() {
        db.Close();
        std::filesystem::remove(path);
        ASSERT_TRUE(DBmodule::CreatePhonebook(db, path));
        db.Open(path);
    }

    qvtest::TempDir dir;
    std::string path = dir / "contacts.dat";
    phonebook::Database db{phonebook::PhonebookRecord::NumberFields()};
};

}  // namespace pbtest
