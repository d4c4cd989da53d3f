// Several handles and processes on one file, as PCs sharing the phonebook.
#include "monitor/phonebook/DbError.h"
#include "tests/monitor/phonebook/PhonebookFixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <set>

using namespace phonebook;
using pbtest::PhonebookTest;

namespace {

// Runs work in a child process; its exit status, 0 when work returned.
pid_t Spawn(const std::function<void()>& work) {
    // fork returns 0 in the child, which runs work and leaves through _exit, so it never returns
    // into the test runner or runs its exit handlers. An exception from work gives status 1. The
    // parent gets the child's pid back.
    const pid_t pid = ::fork();
    if (pid == 0) {
        int status = 0;
        try {
            work();
        } catch (...) {
            status = 1;
        }
        ::_exit(status);
    }
    return pid;
}

int Wait(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child that did not exit normally, for example one killed by a signal, gives -1 rather than
    // an exit code.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

// A second handle on the same file sees appends and field changes made through the first, and its
// number lookups follow them.
TEST_F(PhonebookTest, AnotherHandlesChangesAreFoundByNumber) {
    Add({{"Last", "Lee"}, {"Phone1", "5551111111"}});
    Database other{PhonebookRecord::NumberFields()};
    other.Open(path);
    ASSERT_TRUE(DBmodule::MatchNumber(other, "5551111111"));

    db.SetCurrentRecord(1);
    db.SetField("Phone1", "5552222222");
    Add({{"Last", "Kim"}, {"Phone3", "5551111111"}});
    EXPECT_EQ(other.RecordCount(), 2);
    ASSERT_TRUE(DBmodule::MatchNumber(other, "5552222222"));
    // The changed number is found at record 1 and the old number now at record 2 (through Phone3),
    // so other did not answer from the numbers it had before.
    EXPECT_EQ(other.CurrentRecord(), 1);
    ASSERT_TRUE(DBmodule::MatchNumber(other, "5551111111"));
    EXPECT_EQ(other.CurrentRecord(), 2);

    // And the other way round, after the first handle's index went stale.
    other.SetField("Phone3", "");
    // Blanking Phone3 through other leaves no record with that number, and db, which made the
    // earlier changes, must see that.
    EXPECT_FALSE(DBmodule::MatchNumber(db, "5551111111"));
}

// Two processes each make 60 writes to their own field of record 1 and 60 appends. None may be
// lost: 1 + 120 records, each shared field holds its writer's last value, and every appended
// record has First "x" and its own Phone1.
TEST_F(PhonebookTest, TwoProcessesWritingLoseNoFieldWrite) {
    Add({{"Last", "Shared"}});
    constexpr int kEach = 60;
    const auto writer = [&](const std::string& who, const char* field) {
        // Each child opens its own handle on the path; who and field are copied into the lambda
        // that runs after the fork.
        return [=, this] {
            Database mine{PhonebookRecord::NumberFields()};
            mine.Open(path);
            for (int i = 0; i < kEach; ++i) {
                // Both processes rewrite their own field of record 1 between appends.
                mine.SetCurrentRecord(1);
                mine.SetField(field, who + std::to_string(i));
                pbtest::AddContact(mine, {{"Last", who}, {"Phone1", who + std::to_string(i)}, {"First", "x"}});
            }
        };
    };
    const pid_t a = Spawn(writer("111", "Company"));
    const pid_t b = Spawn(writer("222", "City"));
    ASSERT_EQ(Wait(a), 0);
    ASSERT_EQ(Wait(b), 0);

    ASSERT_EQ(db.RecordCount(), 1 + 2 * kEach);
    db.SetCurrentRecord(1);
    EXPECT_EQ(db.Field("Company"), "111" + std::to_string(kEach - 1));
    EXPECT_EQ(db.Field("City"), "222" + std::to_string(kEach - 1));
    std::set<std::string> numbers;
    // MoveFirst then MoveNext skips record 1, the shared one, so only appended records are
    // checked.
    for (db.MoveFirst(), db.MoveNext(); !db.Eof(); db.MoveNext()) {
        EXPECT_EQ(db.Field("First"), "x");  // each field write of the appended record arrived
        numbers.insert(db.Field("Phone1"));
    }
    // 120 distinct numbers: no append overwrote another.
    EXPECT_EQ(numbers.size(), 2u * kEach);
    for (int i = 0; i < kEach; ++i) {
        EXPECT_TRUE(DBmodule::MatchNumber(db, "111" + std::to_string(i)));
        EXPECT_TRUE(DBmodule::MatchNumber(db, "222" + std::to_string(i)));
    }
}

// Compact rewrites the file without deleted record 1, so old record 2 becomes record 1 of a new
// file while other is still positioned on record 2 of the old one.
TEST_F(PhonebookTest, HandleOnACompactedFileMovesToTheNewOne) {
    Add({{"Last", "Gone"}, {"Phone1", "5550000000"}});
    Add({{"Last", "Kept"}, {"Phone1", "5551111111"}});
    db.SetCurrentRecord(1);
    db.Delete();
    Database other{PhonebookRecord::NumberFields()};
    other.Open(path);
    other.SetCurrentRecord(2);

    db.Close();
    db.Compact(path);
    db.Open(path);
    ASSERT_EQ(db.RecordCount(), 1);

    // A write meant for old record 2 must not land anywhere.
    try {
        other.SetField("Last", "Lost");
        FAIL() << "wrote into the replaced file";
    } catch (const DbError& error) {
        EXPECT_EQ(error.code(), DbErrorCode::NoCurrentRecord);
    }
    // After the failed write, other reports the compacted file's single record, and a number
    // lookup positions it there.
    EXPECT_EQ(other.RecordCount(), 1);
    ASSERT_TRUE(DBmodule::MatchNumber(other, "5551111111"));
    EXPECT_EQ(other.CurrentRecord(), 1);
    other.SetField("City", "Here");
    db.SetCurrentRecord(1);
    // A field written through other is read through db, so both handles are on the new file.
    EXPECT_EQ(db.Field("City"), "Here");
    EXPECT_EQ(db.Field("Last"), "Kept");
}
