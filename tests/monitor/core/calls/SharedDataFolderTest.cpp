// Two users sharing the all-users data folder: what the first creates, the
// second appends to, saves into and rewrites, whatever either's umask.
#include "monitor/core/calls/CallLogFile.h"
#include "monitor/phonebook/DBmodule.h"
#include "monitor/phonebook/PhonebookRecord.h"
#include "platform/ProfileFile.h"
#include "platform/testing/FakeClock.h"
#include "tests/monitor/core/calls/SampleCall.h"
#include "tests/support/PlantedFiles.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace {

constexpr uid_t kFirstUser = 47101;
constexpr uid_t kSecondUser = 47102;

// Runs work as another user of the office group, with a tight umask, in
// a child process; its exit code (0 when work returned true).
int AsUser(uid_t uid, const std::function<bool()>& work) {
    return qvtest::ExitCodeOf(qvtest::StartAsUser(uid, [&] {
        ::umask(077);
        return work();
    }));
}

unsigned ModeOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

TEST(SharedDataFolder, SecondUserAppendsSavesAndWritesWhatTheFirstCreated) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as two users of one group";
    // A folder both users can reach, outside the test's private tree.
    char base[] = "/tmp/qv-two-users-XXXXXX";
    ASSERT_NE(::mkdtemp(base), nullptr);
    ::chmod(base, 0755);
    const std::string data = std::string(base) + "/Quorvane Verasco";
    ASSERT_EQ(::mkdir(data.c_str(), 0), 0);
    ASSERT_EQ(::chown(data.c_str(), 0, qvtest::kOfficeGroup), 0);
    ASSERT_EQ(::chmod(data.c_str(), 02775), 0);  // what the install step makes
    const std::string log = data + "/CallLogs.txt";
    const std::string contacts = data + "/contacts.dat";
    const std::string ini = data + "/Quorvane.ini";
    platform::testing::FakeClock clock;

    const int first = AsUser(kFirstUser, [&] {
        phonebook::Database db{phonebook::PhonebookRecord::NumberFields()};
        if (!DBmodule::CreatePhonebook(db, contacts)) return false;
        db.Open(contacts);
        db.AddNew();
        db.SetField("Last", "Lee");
        return calls::AppendCallLogLine(log, callstest::SampleCall("Lee"), false).written &&
               platform::profile::WriteString(ini, "Ports", "ActiveLines", "4");
    });
    if (first == 90) {
        std::filesystem::remove_all(base);
        GTEST_SKIP() << "cannot switch to another user id here";
    }
    ASSERT_EQ(first, 0);
    for (const std::string& path : {log, contacts, ini}) EXPECT_EQ(ModeOf(path), 0664u) << path;

    const int second = AsUser(kSecondUser, [&] {
        phonebook::Database db{phonebook::PhonebookRecord::NumberFields()};
        db.Open(contacts);
        if (db.RecordCount() != 1) return false;
        db.SetCurrentRecord(1);
        db.SetField("NumCalls", "1");
        db.AddNew();
        db.SetField("Last", "Kim");
        return calls::AppendCallLogLine(log, callstest::SampleCall("Kim"), false).written &&
               platform::profile::WriteString(ini, "Options", "Speech", "1");
    });
    EXPECT_EQ(second, 0) << "the second user could not use the first user's files";

    EXPECT_EQ(qvtest::ReadFile(log),
              callstest::SampleCall("Lee").Text() + "\r\n" + callstest::SampleCall("Kim").Text() + "\r\n");
    EXPECT_EQ(platform::profile::ReadString(ini, "Options", "Speech", "", 10), "1");
    EXPECT_EQ(platform::profile::ReadString(ini, "Ports", "ActiveLines", "", 10), "4");
    phonebook::Database db;
    db.Open(contacts);
    EXPECT_EQ(db.RecordCount(), 2);
    db.SetCurrentRecord(1);
    EXPECT_EQ(db.Field("NumCalls"), "1");
    // The rewritten settings file stays shared, so the first user goes on.
    EXPECT_EQ(ModeOf(ini), 0664u);
    EXPECT_EQ(AsUser(kFirstUser, [&] { return platform::profile::WriteString(ini, "Options", "Speech", "0"); }), 0);
    std::filesystem::remove_all(base);
}

}  // namespace
