// The real monitor, started as a user starts it, looking callers up in a
// contacts folder searched with its sub-folders, where links lead back to
// the folder itself: a call is shown with the contact's name at once and
// SIGTERM ends the monitor, as with a folder without the links.
#include "tests/monitor/devices/SimulatedUnit.h"
#include "tests/support/MonitorSandbox.h"
#include "tests/support/TestEnv.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(ContactsProgram, LinksBackToTheContactsFolderHoldNeitherTheCallNorTheExit) {
    qvtest::TempDir dir;
    qvtest::MonitorSandbox sandbox(dir);
    const std::string folder = dir / "data/contacts";
    std::filesystem::create_directories(folder + "/Family");
    qvtest::WriteFile(folder + "/Family/petra.vcf",
                      "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Petra Lindqvo\r\nN:Lindqvo;Petra;;;\r\n"
                      "TEL;TYPE=WORK:(555) 123-4567\r\nEND:VCARD\r\n");
    qvtest::WriteFile(folder + "/anna.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Anna Berg\r\nEND:VCARD\r\n");
    std::filesystem::create_directory_symlink(".", folder + "/x");
    std::filesystem::create_directory_symlink(".", folder + "/y");
    qvtest::WriteFile(sandbox.Data() + "/Quorvane.ini",
                      std::string(qvtest::kAttachedWhozzSettings) +
                      "[PhoneBook]\r\nUseOutLook=1\r\nSearchSubFolders=1\r\n");
    devtest::SimulatedUnit unit(dir.path(), 4, qvtest::SourceFolder() + "/tests/data/devices/unit-calls/whozz48.sim", 1);
    ASSERT_FALSE(unit.path().empty());

    QProcess monitor;

    ASSERT_TRUE(sandbox.StartOnPort(monitor, unit.path()));
    const std::string callLog = sandbox.Data() + "/CallLogs.txt";
    for (int i = 0; i < 200 && !qvtest::FileHolds(callLog, "Petra Lindqvo"); ++i) QThread::msleep(100);
    const std::string rows = sandbox.Rows();
    const bool logged = qvtest::FileHolds(callLog, "Petra Lindqvo");
    QElapsedTimer exit;
    exit.start();
    monitor.terminate();
    const bool ended = monitor.waitForFinished(10000);
    if (!ended) monitor.kill();
    monitor.waitForFinished();
    EXPECT_TRUE(logged) << "the call was not logged within 20 s";
    EXPECT_NE(rows.find("Petra Lindqvo"), std::string::npos) << rows;
    EXPECT_TRUE(ended) << "SIGTERM did not end the monitor within 10 s";
}

}  // namespace
