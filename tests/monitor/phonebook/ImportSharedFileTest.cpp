// An import into a phonebook that another process (a PC sharing the file)
// uses meanwhile: it finds the new contacts from the change ring alone, and
// never sees, not even after the importing process was killed, a contact
// with only some of its fields.
#include "monitor/phonebook/PhonebookImport.h"
#include "platform/MessageBoxes.h"
#include "tests/monitor/phonebook/PhonebookFixture.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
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

// The user, slow to answer a box: meanwhile another PC writes.
class MeanwhileInABox final : public platform::MessageBoxService {
public:
    explicit MeanwhileInABox(std::function<void()> meanwhile) : meanwhile_(std::move(meanwhile)) {
        platform::SetMessageBoxes(this);
    }
    ~MeanwhileInABox() override { platform::SetMessageBoxes(nullptr); }
    platform::Answer Show(const platform::BoxRequest&) override {
        meanwhile_();
        return platform::Answer::OK;
    }

private:
    std::function<void()> meanwhile_;
};

}  // namespace

TEST_F(PhonebookTest, TheDuplicateCheckFindsTheNumbersAddedWhileTheImportRuns) {
    // Another PC adds a contact between two batches of records, and one
    // while the box of a record with a field too many waits; the file
    // itself repeats a number a few records on.
    Database other{PhonebookRecord::NumberFields()};
    other.Open(path);
    const auto otherAdds = [&](int i) {
        pbtest::AddContact(other, {{"First", "Other"}, {"Last", "O" + std::to_string(i)}, {"Phone1", Number(i)}});
    };
    std::string file = "FIRST,LAST,PHONE1,NOTES\r\n";
    for (int i = 0; i < 300; ++i)
        file += "F" + std::to_string(i) + ",L" + std::to_string(i) + "," + Number(i == 120 ? 100 : i) +
                (i == 250 ? ",note,extra\r\n" : ",note\r\n");
    MeanwhileInABox user([&] { otherAdds(252); });
    PhonebookImport import(db, ',', true);
    import.BetweenBatches = [&](int read, int) {
        if (read == PhonebookImport::kBatchRecords) otherAdds(200);
        return false;
    };
    ASSERT_EQ(import.Run(file), PhonebookImport::Outcome::Done);
    EXPECT_EQ(import.Counters().badFieldCount, 1);
    EXPECT_EQ(import.Counters().duplicates, 3);
    EXPECT_EQ(import.Counters().imported, 296);
    // Each duplicate's first name went into the notes of the contact that
    // had its number first.
    for (const auto& [number, first] : {std::pair{200, "F200"}, std::pair{252, "F252"}, std::pair{100, "F120"}}) {
        ASSERT_TRUE(DBmodule::MatchNumber(db, Number(number))) << number;
        EXPECT_EQ(db.Field("Notes").substr(0, 4), first) << number;
    }
    EXPECT_EQ(db.RecordCount(), 298);
}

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
