// Callers named while another PC compacts the shared phonebook.
#include "monitor/core/calls/GetNameMatch.h"
#include "monitor/phonebook/DBmodule.h"
#include "monitor/phonebook/DbCompaction.h"
#include "monitor/phonebook/PhonebookRecord.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>

namespace {

constexpr int kContacts = 300;

std::string NumberOf(int i) { return std::to_string(5552000000LL + i); }

TEST(CompactionDuringCalls, EveryCallerIsNamedAndHisBlockFlagRead) {
    qvtest::TempDir dir;
    const std::string path = dir / "contacts.dat";
    phonebook::Database db{phonebook::PhonebookRecord::NumberFields()};
    ASSERT_TRUE(DBmodule::CreatePhonebook(db, path));
    db.Open(path);
    for (int i = 0; i < kContacts; ++i) {
        db.AddNew();
        db.SetField("First", "Caller");
        db.SetField("Last", std::to_string(i));
        db.SetField("Phone1", NumberOf(i));
        db.SetField("BlockPage", i % 2 == 0 ? "1" : "0");
    }

    // Shared with the compacting process: how often it compacted, and when
    // to stop.
    auto* shared = static_cast<std::atomic<int>*>(
        ::mmap(nullptr, 2 * sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(shared, MAP_FAILED);
    std::atomic<int>& compactions = shared[0];
    std::atomic<int>& stop = shared[1];
    compactions = 0;
    stop = 0;
    const pid_t other = ::fork();
    if (other == 0) {
        try {
            phonebook::Database mine;
            while (stop == 0) {
                // A contact added and deleted again, then the file compacted
                // as the other PC's exit does.
                mine.Open(path);
                mine.AddNew();
                mine.Delete();
                mine.Close();
                phonebook::CompactFile(path);
                ++compactions;
            }
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(0);
    }

    calls::NameMatchOptions options;
    calls::NameMatchServices services{&db, {}, {}};
    int wrong = 0, calls = 0;
    // The calls go on until the other process has compacted the file often
    // enough, however little time a busy machine gives it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while ((calls < 200 || compactions < 50) && std::chrono::steady_clock::now() < deadline) {
        const int who = (calls * 7) % kContacts;
        calls::CallerMatch match;
        const std::string name =
            calls::GetNameMatch(1, NumberOf(who), "Unknown Name", "In", false, match, options, services);
        if (name != "Caller " + std::to_string(who) || !match.matched || match.noNotify != (who % 2 == 0)) ++wrong;
        ++calls;
    }
    stop = 1;
    int status = 0;
    ::waitpid(other, &status, 0);
    const int made = compactions;
    ::munmap(shared, 2 * sizeof(std::atomic<int>));
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the compacting process failed";
    EXPECT_GE(made, 5) << "too few compactions met the calls to show anything";
    EXPECT_EQ(wrong, 0) << "of " << calls << " calls, during " << made << " compactions";
}

}  // namespace
