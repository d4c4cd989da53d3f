// Reads of a phonebook another process writes to: never a mix of old and
// new, indexes kept current from the change ring, files replaced under
// the reader followed, older files still used.
#include "monitor/phonebook/DbCompaction.h"
#include "monitor/phonebook/DbError.h"
#include "tests/monitor/phonebook/PhonebookFixture.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

using namespace phonebook;
using pbtest::PhonebookTest;

namespace {

ino_t InodeOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_ino;
}

}  // namespace

TEST_F(PhonebookTest, AFieldRewrittenByAnotherProcessIsNeverReadHalfOldHalfNew) {
    Add({{"Last", "Notes"}, {"Notes", std::string(700, 'a')}});
    const pid_t writer = ::fork();
    if (writer == 0) {
        Database mine;
        mine.Open(path);
        mine.SetCurrentRecord(1);
        for (int i = 0;; ++i) mine.SetField("Notes", std::string(700, i % 2 == 0 ? 'b' : 'a'));
    }
    int mixed = 0, reads = 0;
    for (; reads < 40000; ++reads) {
        const std::string notes = db.Field("Notes");
        if (notes != std::string(700, 'a') && notes != std::string(700, 'b')) ++mixed;
    }
    ::kill(writer, SIGKILL);
    ::waitpid(writer, nullptr, 0);
    EXPECT_EQ(mixed, 0) << "of " << reads << " reads";
}

TEST_F(PhonebookTest, AnotherProcessesWritesAreIndexedWithoutARebuild) {
    for (int i = 0; i < 50; ++i) Add({{"Last", std::to_string(i)}, {"Phone1", "55500000" + std::to_string(10 + i)}});
    Database other{PhonebookRecord::NumberFields()};
    other.Open(path);
    const std::uint64_t rebuilds = other.IndexRebuilds();

    // A number changed, a contact added, one deleted: each found (or not)
    // at the other handle's next lookup, from the ring alone.
    db.SetCurrentRecord(3);
    db.SetField("Phone1", "5559990003");
    Add({{"Last", "New"}, {"Phone2", "5559990051"}});
    db.SetCurrentRecord(4);
    db.Delete();
    ASSERT_TRUE(DBmodule::MatchNumber(other, "5559990003"));
    EXPECT_EQ(other.CurrentRecord(), 3);
    EXPECT_FALSE(DBmodule::MatchNumber(other, "5550000012"));  // record 3's old number
    ASSERT_TRUE(DBmodule::MatchNumber(other, "5559990051"));
    EXPECT_EQ(other.CurrentRecord(), 51);
    EXPECT_FALSE(DBmodule::MatchNumber(other, "5550000013"));  // deleted
    EXPECT_EQ(other.IndexRebuilds(), rebuilds);

    // More writes than the ring holds: a rebuild, with the same results.
    db.SetCurrentRecord(5);
    for (int i = 0; i < 600; ++i) db.SetField("Notes", std::to_string(i));
    db.SetField("Phone1", "5559990005");
    ASSERT_TRUE(DBmodule::MatchNumber(other, "5559990005"));
    EXPECT_EQ(other.CurrentRecord(), 5);
    EXPECT_EQ(other.IndexRebuilds(), rebuilds + 1);

    // Writes of its own after another's keep both handles current.
    other.SetCurrentRecord(6);
    other.SetField("Phone3", "5559990006");
    ASSERT_TRUE(DBmodule::MatchNumber(db, "5559990006"));
    EXPECT_EQ(db.CurrentRecord(), 6);
    ASSERT_TRUE(DBmodule::MatchNumber(other, "5559990003"));
}

TEST_F(PhonebookTest, CompactionWithNothingDeletedLeavesTheFileAsItIs) {
    for (int i = 0; i < 5; ++i) Add({{"Last", std::to_string(i)}});
    db.Close();
    const ino_t before = InodeOf(path);
    const std::string bytes = qvtest::ReadFile(path);
    CompactFile(path);
    EXPECT_EQ(InodeOf(path), before);
    EXPECT_EQ(qvtest::ReadFile(path), bytes);

    db.Open(path);
    db.SetCurrentRecord(2);
    db.Delete();
    db.Close();
    CompactFile(path);
    EXPECT_NE(InodeOf(path), before);
    db.Open(path);
    EXPECT_EQ(db.RecordCount(), 4);
}

TEST_F(PhonebookTest, AWriteFollowsACompactionKilledBeforeItMarkedTheOldFile) {
    Add({{"Last", "Gone"}});
    Add({{"Last", "Kept"}, {"Phone1", "5551111111"}});
    db.SetCurrentRecord(1);
    db.Delete();
    Database other{PhonebookRecord::NumberFields()};
    other.Open(path);
    // What a compaction killed between its rename and its mark leaves: the
    // new file at the name, the old one unmarked and still open here.
    const std::string fresh = dir / "fresh.dat";
    db.Close();
    std::filesystem::copy_file(path, fresh);
    CompactFile(fresh);
    ASSERT_EQ(::rename(fresh.c_str(), path.c_str()), 0);

    other.AddNew();  // lands in the file at the name
    other.SetField("Last", "Added");
    db.Open(path);
    ASSERT_EQ(db.RecordCount(), 2);
    db.SetCurrentRecord(2);
    EXPECT_EQ(db.Field("Last"), "Added");
}

TEST_F(PhonebookTest, AnOlderFileOpensWorksAndIsUpgradedByItsCompaction) {
    db.Close();
    const std::string older = qvtest::DataFile("phonebook/contacts-sound.dat");
    qvtest::WriteFile(path, older);
    db.Open(path);
    EXPECT_EQ(qvtest::ReadFile(path), older) << "opening rewrote the file";
    Database other{PhonebookRecord::NumberFields()};
    other.Open(path);
    ASSERT_TRUE(DBmodule::MatchNumber(other, "5559876543"));
    db.SetCurrentRecord(2);
    db.SetField("Phone1", "5550000002");
    ASSERT_TRUE(DBmodule::MatchNumber(other, "5550000002"));
    EXPECT_EQ(other.CurrentRecord(), 2);

    db.Close();
    db.Compact(path);  // no deleted record, but an older version
    const std::string upgraded = qvtest::ReadFile(path);
    EXPECT_EQ(upgraded.substr(8, 4), std::string("\x02\0\0\0", 4));
    db.Open(path);
    ASSERT_EQ(db.RecordCount(), 2);
    ASSERT_TRUE(DBmodule::MatchNumber(db, "5550000002"));
    EXPECT_EQ(db.Field("Last"), "M\xfcller");
    // The handle on the old file follows to the upgraded one.
    ASSERT_TRUE(DBmodule::MatchNumber(other, "5550000002"));
    EXPECT_EQ(other.Field("Last"), "M\xfcller");
}
