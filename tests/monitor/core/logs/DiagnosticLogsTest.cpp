/*
 * Runs each diagnostic log writer against a temporary folder set as the log folder, with a fake
 * clock, and reads the files back. The tests check each writer's line form, which file each LAN
 * role picks, how SMTP text is joined, and that an existing log is found in any letter case. They
 * also check that a missing or read-only folder is neither created nor written, that symbolic
 * links planted under log names are never written through, and how a full error log is moved
 * aside. The fixture clears the log folder on teardown.
 */
#include "monitor/core/logs/DiagnosticLogs.h"

#include "common/DataFolders.h"
#include "monitor/devices/DriverHost.h"
#include "platform/Folders.h"
#include "platform/testing/FakeClock.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

namespace {

class DiagnosticLogsTest : public ::testing::Test {
protected:
    DiagnosticLogsTest() {
        // Entries show only the time of day: hour 9, minute 5, second 3 and 7 ms appear as
        // 09:05:03:007.
        clock.Set(2024, 3, 14, 9, 5, 3, 7);
        modMain::SetLogFolder(dir.path());
    }
    // The destructor body runs before the members are destroyed, so the log folder is cleared
    // while the temporary folder still exists.
    ~DiagnosticLogsTest() override { modMain::SetLogFolder(""); }
    std::string Log(const std::string& name) const { return qvtest::ReadFile(dir / name); }

    platform::testing::FakeClock clock;
    qvtest::TempDir dir;
};

// Startup, device and SMTP entries carry the timestamp prefix; error and network entries do not;
// every entry ends in CRLF.
TEST_F(DiagnosticLogsTest, EachWriterAppendsItsLineForm) {
    const struct {
        std::function<void()> write;
        const char* file;
        const char* entry;
    } table[] = {
        {[] { modMain::WriteStartupLog("Caller Logs: x"); }, "StartupLog.txt",
         "09:05:03:007  Caller Logs: x\r\n"},
        {[] { modMain::WriteErrorLog("Bad record"); }, "ErrorLog.txt", "Bad record\r\n"},
        {[] { modMain::WriteDeviceLog("###DATA 01", false); }, "LogRawData.txt",
         "09:05:03:007  ###DATA 01\r\n"},
        {[] { modMain::WriteDeviceLog("Timed out waiting for IdX", true); }, "LogDownload.txt",
         "09:05:03:007  Timed out waiting for IdX\r\n"},
        {[] { modMain::WriteNetLog("[tx] /*CALLINFO 1*/", modMain::LanRole::Server); },
         "Server.log", "[tx] /*CALLINFO 1*/\r\n"},
        {[] { modMain::WriteNetLog("[rx] /*CALLINFO 1*/", modMain::LanRole::Client); },
         "Client.log", "[rx] /*CALLINFO 1*/\r\n"},
    };
    // Each writer runs twice and the file must hold the entry twice, so a writer that truncated
    // instead of appending would fail; the file name tags the failing row.
    for (const auto& row : table) {
        row.write();
        row.write();
        EXPECT_EQ(Log(row.file), std::string(row.entry) + row.entry) << row.file;
    }
}

// Roles come from a number and a flag: (0,false) gives None, (2,false) Server, (1,true) Client.
TEST_F(DiagnosticLogsTest, TheLanLogFollowsTheRole) {
    EXPECT_EQ(modMain::LanRoleOf(0, false), modMain::LanRole::None);
    EXPECT_EQ(modMain::LanRoleOf(2, false), modMain::LanRole::Server);
    EXPECT_EQ(modMain::LanRoleOf(1, true), modMain::LanRole::Client);
    // Writing with no role must create neither network log.
    modMain::WriteNetLog("[tx] x", modMain::LanRole::None);
    EXPECT_FALSE(platform::folders::FileExists(dir / "Server.log"));
    EXPECT_FALSE(platform::folders::FileExists(dir / "Client.log"));
}

// An embedded CRLF becomes one space ("250 OK\r\nready" gives "250 OK ready"), and a write of "\n"
// adds an untimestamped CRLF, so the next connection starts after a blank line.
TEST_F(DiagnosticLogsTest, MailLogJoinsLinesAndSetsConnectionsApart) {
    modMain::WriteSMTPLog("250 OK\r\nready");
    modMain::WriteSMTPLog("\n");
    modMain::WriteSMTPLog("Connecting to SMTP Server mail.example.com");
    EXPECT_EQ(Log("LogSMTP.txt"),
              "09:05:03:007  250 OK ready\r\n"
              "\r\n09:05:03:007  Connecting to SMTP Server mail.example.com\r\n");
}

TEST_F(DiagnosticLogsTest, AnExistingLogIsFoundInAnyLetterCase) {
    // The log already exists under a different case, so the writer must append to it rather than
    // make a second "StartupLog.txt".
    qvtest::WriteFile(dir / "startuplog.TXT", "old\r\n");
    modMain::WriteStartupLog("new");
    EXPECT_EQ(Log("startuplog.TXT"), "old\r\n09:05:03:007  new\r\n");
}

TEST_F(DiagnosticLogsTest, AFolderThatCannotBeWrittenIsLeftAlone) {
    // The missing folder must not be created by either writer.
    modMain::SetLogFolder(dir / "missing");
    modMain::WriteStartupLog("lost");
    modMain::WriteSMTPLog("lost");
    EXPECT_FALSE(platform::folders::FolderExists(dir / "missing"));

    const std::string locked = dir / "locked";
    ::mkdir(locked.c_str(), 0555);
    modMain::SetLogFolder(locked);
    modMain::WriteErrorLog("lost");
    if (::geteuid() != 0) {  // root writes anywhere
        EXPECT_FALSE(platform::folders::FileExists(locked + "/ErrorLog.txt"));
    }
    ::chmod(locked.c_str(), 0755);
}

TEST_F(DiagnosticLogsTest, ALinkPlantedAsALogIsNeverWrittenThrough) {
    // The link target lies in a separate temporary folder and must keep its exact contents after
    // every writer has run.
    qvtest::TempDir victim;
    const std::string profile = victim / ".bashrc";
    qvtest::WriteFile(profile, "alias ls='ls -F'\n");
    const struct {
        const char* file;
        std::function<void()> write;
    } logs[] = {
        {"StartupLog.txt", [] { modMain::WriteStartupLog("x"); }},
        {"ErrorLog.txt", [] { modMain::WriteErrorLog("x"); }},
        {"LogRawData.txt", [] { modMain::WriteDeviceLog("x", false); }},
        {"LogDownload.txt", [] { modMain::WriteDeviceLog("x", true); }},
        {"LogSMTP.txt", [] { modMain::WriteSMTPLog("x"); }},
        {"Server.log", [] { modMain::WriteNetLog("x", modMain::LanRole::Server); }},
        {"Client.log", [] { modMain::WriteNetLog("x", modMain::LanRole::Client); }},
    };
    for (const auto& log : logs) {
        ::symlink(profile.c_str(), (dir / log.file).c_str());
        log.write();
    }
    // The serial driver writes the unit's raw records and its errors to
    // the data folder itself.
    const std::string data = DataFolders::DataPath();
    std::filesystem::create_directories(data);
    // The driver host's writers are checked through links planted in the data folder as well.
    for (const char* file : {"ErrorLog.txt", "LogRawData.txt"}) ::symlink(profile.c_str(), (data + "/" + file).c_str());
    devices::DefaultDriverHost().WriteErrorLog("###DATA 01");
    devices::DefaultDriverHost().WriteDeviceLog("###DATA 01", false);
    EXPECT_EQ(qvtest::ReadFile(profile), "alias ls='ls -F'\n");
    // The data folder lies outside the fixture's folder, so it is removed here.
    std::filesystem::remove_all(data);
}

}  // namespace

namespace {

// A full error log is moved aside whole and a new one begins: the newest
// entries are always in "ErrorLog.txt", and the two files together stay
// near twice the limit however much is written.
TEST_F(DiagnosticLogsTest, AFullErrorLogIsMovedAsideAndANewOneBegins) {
    // The limit is 1 MiB, 1048576 bytes.
    constexpr std::uintmax_t kLimit = 1024 * 1024;
    const std::string full(kLimit - 10, 'x');
    qvtest::WriteFile(dir / "ErrorLog.txt", full);
    qvtest::WriteFile(dir / "ErrorLog.old.txt", "older still\r\n");
    // 1048566 bytes plus "fits\r\n" (6) gives 1048570, still within the limit, so it is appended.
    modMain::WriteErrorLog("fits");
    EXPECT_EQ(Log("ErrorLog.txt"), full + "fits\r\n");
    // Another 18 bytes would make 1048588, over the limit, so the full file replaces
    // ErrorLog.old.txt ("older still" is lost) and a fresh file begins.
    modMain::WriteErrorLog("the one too many");
    EXPECT_EQ(Log("ErrorLog.txt"), "the one too many\r\n");
    EXPECT_EQ(Log("ErrorLog.old.txt"), full + "fits\r\n");
    // About 3 MB in 1002-byte entries forces repeated moves; neither file may grow past the limit.
    for (int i = 0; i < 3000; ++i) modMain::WriteErrorLog(std::string(1000, 'y'));
    EXPECT_LE(std::filesystem::file_size(dir / "ErrorLog.txt"), kLimit);
    EXPECT_LE(std::filesystem::file_size(dir / "ErrorLog.old.txt"), kLimit);
}

}  // namespace
