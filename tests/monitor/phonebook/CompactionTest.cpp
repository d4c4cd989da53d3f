/*
 * Tests compaction of a phonebook database, first that deleted records are dropped, survivors keep
 * their order and number lookups, the ".compacting" temporary file is gone, and progress reports
 * come only from a compaction armed by ShowProgress. The second test times one compaction, then in
 * twelve rounds kills a forked child at a random moment during its compaction. After each kill it
 * checks that the file holds either the whole old record set or the whole new one, and that a
 * later compaction still finishes.
 */
#include "monitor/phonebook/DbCompaction.h"
#include "tests/monitor/phonebook/PhonebookFixture.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

using namespace phonebook;
using pbtest::PhonebookTest;

TEST_F(PhonebookTest, CompactDropsDeletedRecordsAndKeepsTheRest) {
    for (int i = 1; i <= 6; ++i) Add({{"Last", "L" + std::to_string(i)}, {"Phone1", "555000000" + std::to_string(i)}});
    // Deleting records 1, 4 and 5 of six leaves 2, 3 and 6, so the walk reads "L2L3L6" and record
    // 6's number is found at record 3.
    for (RecordNo r : {1, 4, 5}) {
        db.SetCurrentRecord(r);
        db.Delete();
    }
    std::vector<std::string> reports;
    db.SetProgressSink([&](const std::string& caption, int x, int y, std::uint64_t done, std::uint64_t total) {
        reports.push_back(caption + " " + std::to_string(x) + "," + std::to_string(y) + " " +
                          std::to_string(done) + "/" + std::to_string(total));
    });
    db.ShowProgress(400, 300, "Compacting Database", 1);
    db.Close();
    db.Compact(path);
    db.Open(path);
    ASSERT_FALSE(reports.empty());
    // The count reaches 6 of 6, the deleted records included, so progress counts every record read
    // from the old file.
    EXPECT_EQ(reports.back(), "Compacting Database 400,300 6/6");

    std::string walked;
    for (db.MoveFirst(); !db.Eof(); db.MoveNext()) {
        EXPECT_FALSE(db.Deleted());
        walked += db.Field("Last");
    }
    EXPECT_EQ(walked, "L2L3L6");
    ASSERT_TRUE(DBmodule::MatchNumber(db, "5550000006"));
    EXPECT_EQ(db.CurrentRecord(), 3);
    EXPECT_FALSE(std::filesystem::exists(path + ".compacting"));

    // The next compaction reports nothing unless armed again.
    reports.clear();
    db.Compact(path);
    EXPECT_TRUE(reports.empty());
}

TEST_F(PhonebookTest, KilledCompactionLeavesTheOldFileOrTheNewOne) {
    constexpr int kRecords = 3000;
    for (int i = 1; i <= kRecords; ++i) {
        Add({{"Last", std::to_string(i)}});
        // Every even-numbered record is deleted, so a finished compaction leaves 1500 records, all
        // odd.
        if (i % 2 == 0) db.Delete();
    }
    db.Close();
    const std::string pristine = dir / "pristine.dat";
    std::filesystem::copy_file(path, pristine);

    const auto started = std::chrono::steady_clock::now();
    CompactFile(path);
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);

    std::mt19937 random(12345);
    // Kill moments span 0 to 1.5 times the measured duration, so a round can land anywhere in the
    // compaction or after it ends.
    std::uniform_int_distribution<long> moment(0, took.count() * 3 / 2);
    int sawOld = 0, sawNew = 0;
    for (int round = 0; round < 12; ++round) {
        std::filesystem::copy_file(pristine, path, std::filesystem::copy_options::overwrite_existing);
        const pid_t child = ::fork();
        // The child swallows any exception and leaves by _exit, so it never runs the test
        // framework's code after its fork.
        if (child == 0) {
            try {
                CompactFile(path);
            } catch (...) {
            }
            ::_exit(0);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);

        Database after;
        after.Open(path);  // throws on a mix of both
        const bool isNew = after.RecordCount() == kRecords / 2;
        ASSERT_TRUE(isNew || after.RecordCount() == kRecords) << after.RecordCount();
        (isNew ? sawNew : sawOld)++;
        int expected = 1;
        for (after.MoveFirst(); !after.Eof(); after.MoveNext(), ++expected) {
            // The new file has no even values, so expected skips them: 1, 3, 5 and so on.
            if (isNew && expected % 2 == 0) ++expected;
            ASSERT_EQ(after.Field("Last"), std::to_string(expected));
            // The old file still has every value, with the even ones marked deleted.
            ASSERT_EQ(after.Deleted(), !isNew && expected % 2 == 0);
        }
        // A compaction after the killed one cleans up and succeeds.
        after.Close();
        CompactFile(path);
        after.Open(path);
        EXPECT_EQ(after.RecordCount(), kRecords / 2);
    }
    EXPECT_EQ(sawOld + sawNew, 12);
    std::cout << "killed compactions: " << sawOld << " left the old file, " << sawNew << " the new one\n";
}
