#pragma once
// A phonebook in a fresh folder, with contacts added through the database.
#include "monitor/phonebook/DBmodule.h"
#include "monitor/phonebook/Database.h"
#include "monitor/phonebook/PhonebookRecord.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace pbtest {

using Contact = std::vector<std::pair<std::string, std::string>>;  // field, value

inline void AddContact(phonebook::Database& db, const Contact& contact) {
    db.AddNew();
    for (const auto& [field, value] : contact) db.SetField(field, value);
}

class PhonebookTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(DBmodule::CreatePhonebook(db, path));
        db.Open(path);
    }
    void Add(const Contact& contact) { AddContact(db, contact); }

    qvtest::TempDir dir;
    std::string path = dir / "contacts.dat";
    phonebook::Database db{phonebook::PhonebookRecord::NumberFields()};
};

}  // namespace pbtest
