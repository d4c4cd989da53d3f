// An import into a phonebook that another process (a PC sharing the file)
// uses meanwhile: it finds the new contacts from the change ring alone, and
// never sees, not even after the importing process was killed, a contact
// with only some of its fields.
#include "monitor/phonebook/PhonebookImport.h"
#include "tests/monitor/phonebook/PhonebookFixture.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

using namespace phonebook;
using pbtest::PhonebookTest;

namespace {

std::string Number(int i) { return std::to_string(5550000000LL + i); }

// Contacts first to first + count - 1, each with a name, a city, a number
// and a note.
std::string ContactsFile(int first, int count) {
    std::string file = "FIRST,LAST,CITY,PHONE1,NOTES\r\n";
    for (int i = first; i < first + count; ++i)
        file += "F" + std::to_string(i) + ",L" + std::to_string(i) + ",C" + std::to_string(i) + "," + Number(i) +
                ",Note " + std::to_string(i) + "\r\n";
    return file;
}

const std::vector<std::string> kFields{"First", "Last", "City", "Phone1", "Notes"};

// Whether the contact's fields are all there; as one read, so they are of
// one state of the file.
bool Whole(const std::vector<std::string>& fields) {
    for (const std::string& field : fields)
        if (field.empty()) return false;
    return true;
}

}  // namespace

TEST_F(PhonebookTest, AnImportIsFoundByAnotherHandleWithoutRebuildingItsIndexes) {
    Database other{PhonebookRecord::NumberFields()};
    other.Open(path);
    const std::uint64_t rebuilds = other.IndexRebuilds();
    // Three imports of 300, the other handle looking between them: the
    // change ring of 512 wraps during the second.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        PhonebookImport import(db, ',', false);
        ASSERT_EQ(import.Run(ContactsFile(300 * round, 300)), PhonebookImport::Outcome::Done);
        EXPECT_EQ(import.Counters().imported, 300);
        for (const int i : {300 * round, 300 * round + 150, 300 * round + 299}) {
            ASSERT_TRUE(DBmodule::MatchNumber(other, Number(i))) << i;
            EXPECT_EQ(other.CurrentRecord(), i + 1);
            EXPECT_EQ(other.Field("Last"), "L" + std::to_string(i));
        }
        EXPECT_EQ(other.IndexRebuilds(), rebuilds);
    }
}

TEST_F(PhonebookTest, AnotherProcessSeesAnImportOnlyAsWholeContactsEvenOnceItIsKilled) {
    constexpr int kContacts = 3000;
    const pid_t importer = ::fork();
    if (importer == 0) {
        Database mine{PhonebookRecord::NumberFields()};
        mine.Open(path);
        PhonebookImport import(mine, ',', false);
        import.Run(ContactsFile(0, kContacts));
        ::_exit(0);
    }
    // The newest contact, looked at as often as this process can, until
    // the import has added a few hundred; then the importer dies.
    Database other{PhonebookRecord::NumberFields()};
    other.Open(path);
    std::set<RecordNo> seen;
    int partial = 0;
    bool ended = false;
    const auto lookAtNewest = [&] {
        const RecordNo count = other.RecordCount();
        if (count == 0) return false;
        other.SetCurrentRecord(count);
        if (!Whole(other.Fields(kFields))) ++partial;
        seen.insert(count);
        return count >= 400;
    };
    while (!lookAtNewest() && !ended) ended = ::waitpid(importer, nullptr, WNOHANG) == importer;
    if (!ended) {
        ::kill(importer, SIGKILL);
        ::waitpid(importer, nullptr, 0);
    }
    EXPECT_EQ(partial, 0) << "of " << seen.size() << " counts seen";
    // What the killed import left: every contact counted is whole.
    Database after{PhonebookRecord::NumberFields()};
    after.Open(path);
    int records = 0;
    for (after.MoveFirst(); !after.Eof(); after.MoveNext()) {
        const std::vector<std::string> fields = after.Fields(kFields);
        ++records;
        EXPECT_TRUE(Whole(fields)) << "record " << after.CurrentRecord();
        EXPECT_EQ(fields[3], Number(static_cast<int>(after.CurrentRecord()) - 1));
    }
    EXPECT_GE(records, 400);
}
