// The real monitor, started as a user starts it, writing a call to a log
// that another PC sharing it rewrites meanwhile (a name update or a save of
// the call-log window on a large log), for longer than an append waits for
// its lock, and for longer than a minute: the calls land in the log that
// remains, and the monitor goes on with its calls meanwhile.
#include "monitor/core/history/CallLogRewrite.h"
#include "tests/monitor/devices/SimulatedUnit.h"
#include "tests/support/MonitorSandbox.h"
#include "tests/support/TestEnv.h"

#include "tests/support/FileLocks.h"
#include "tests/support/Waiting.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <unistd.h>

namespace {

TEST(CallLogRewriteProgram, ACallEndingDuringALongRewriteOfTheLogIsLogged) {
    qvtest::TempDir dir;
    qvtest::MonitorSandbox sandbox(dir);
    qvtest::WriteFile(sandbox.Data() + "/Quorvane.ini",
                      qvtest::kAttachedWhozzSettings);
    const std::string callLog = sandbox.Data() + "/CallLogs.txt";
    const std::string earlier = "01/05/2026 10:00am     (555) 987-0002 Old Name" + std::string(32, ' ') +
                                " 2   In    00:30 Yes   1 \r\n";
    qvtest::WriteFile(callLog, earlier);
    // The call ends a second and a half after it starts.
    qvtest::WriteFile(dir / "calls.txt", "wait Z\nwait \\r\ndelay 300\nring 1\ncall 1 5551234567 DURING REWRITE\n"
                                         "delay 1500\nhangup 1\n");
    devtest::SimulatedUnit unit(dir.path(), 4, dir / "calls.txt", 1);
    ASSERT_FALSE(unit.path().empty());
    QProcess monitor;
    ASSERT_TRUE(sandbox.StartOnPort(monitor, unit.path()));
    for (int i = 0; i < 300 && sandbox.Rows().find("During Rewrite") == std::string::npos; ++i) QThread::msleep(50);
    ASSERT_NE(sandbox.Rows().find("During Rewrite"), std::string::npos);

    // The rewrite holds the appenders' lock for six seconds, twice as long
    // as an append waits, and renames its new file over the log.
    const history::RewriteResult rewrite = history::RewriteCallLog(callLog, [](const std::string& bytes) {
        std::this_thread::sleep_for(std::chrono::seconds(6));
        std::string changed = bytes;
        changed.replace(changed.find("Old Name"), 8, "New Name");
        return std::optional<std::string>(changed);
    });
    EXPECT_TRUE(rewrite.written) << rewrite.description;
    for (int i = 0; i < 100 && !qvtest::FileHolds(callLog, "During Rewrite"); ++i) QThread::msleep(50);
    monitor.terminate();
    if (!monitor.waitForFinished(10000)) monitor.kill();
    monitor.waitForFinished();

    const std::vector<std::string> lines = qvtest::CrLfLines(qvtest::ReadFile(callLog));
    ASSERT_EQ(lines.size(), 2u) << qvtest::ReadFile(callLog);
    EXPECT_NE(lines[0].find("New Name"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("(555) 123-4567 During Rewrite"), std::string::npos) << lines[1];
}

// The rewrite holds the lock for seventy seconds, longer than an append ever
// waited for one. Meanwhile the monitor shows the next call at once and
// writes nothing into the file that is about to be replaced; the calls that
// ended during the rewrite land, in order, in the log that remains.
TEST(CallLogRewriteProgram, CallsEndingDuringARewriteOfSeventySecondsWaitForItAndTheWindowGoesOn) {
    qvtest::TempDir dir;
    qvtest::MonitorSandbox sandbox(dir);
    qvtest::WriteFile(sandbox.Data() + "/Quorvane.ini", qvtest::kAttachedWhozzSettings);
    const std::string callLog = sandbox.Data() + "/CallLogs.txt";
    const std::string earlier = "01/05/2026 10:00am     (555) 987-0002 Old Name" + std::string(32, ' ') +
                                " 2   In    00:30 Yes   1 \r\n";
    qvtest::WriteFile(callLog, earlier);
    // Another PC's rewrite holds the appenders' lock.
    const int rewrite = qvtest::HoldWholeFileLock(callLog);
    ASSERT_GE(rewrite, 0);
    QElapsedTimer held;
    held.start();

    qvtest::WriteFile(dir / "calls.txt", "wait Z\nwait \\r\ndelay 300\nring 1\ncall 1 5551234567 FIRST CALLER\n"
                                         "delay 500\nhangup 1\ndelay 1000\nring 2\ncall 2 5559876543 SECOND CALLER\n"
                                         "delay 500\nhangup 2\n");
    devtest::SimulatedUnit unit(dir.path(), 4, dir / "calls.txt", 1);
    ASSERT_FALSE(unit.path().empty());
    QProcess monitor;
    ASSERT_TRUE(sandbox.StartOnPort(monitor, unit.path()));
    // A row completed: the call's duration is in it.
    const auto completed = [&](const std::string& name) {
        const std::string rows = sandbox.Rows();
        const std::size_t row = rows.find(name);
        return row != std::string::npos && rows.find(name, row + 1) != std::string::npos;
    };
    ASSERT_TRUE(qvtest::WaitFor([&] { return completed("First Caller"); }, 60000)) << sandbox.Rows();
    EXPECT_TRUE(qvtest::WaitFor([&] { return completed("Second Caller"); }, 20000))
        << "the next call did not show while the first one's line waited: " << sandbox.Rows();
    EXPECT_TRUE(qvtest::HoldsFor([&] { return qvtest::ReadFile(callLog) == earlier; },
                                 std::max<int>(0, 70000 - static_cast<int>(held.elapsed()))))
        << "written into the log that the rewrite replaces";

    std::string changed = earlier;
    changed.replace(changed.find("Old Name"), 8, "New Name");
    qvtest::WriteFile(callLog + ".new", changed);
    ASSERT_EQ(std::rename((callLog + ".new").c_str(), callLog.c_str()), 0);
    ::close(rewrite);
    EXPECT_TRUE(qvtest::WaitFor([&] { return qvtest::FileHolds(callLog, "Second Caller"); }, 20000));
    monitor.terminate();
    if (!monitor.waitForFinished(10000)) monitor.kill();
    monitor.waitForFinished();

    const std::vector<std::string> lines = qvtest::CrLfLines(qvtest::ReadFile(callLog));
    ASSERT_EQ(lines.size(), 3u) << qvtest::ReadFile(callLog);
    EXPECT_NE(lines[0].find("New Name"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("(555) 123-4567 First Caller"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("(555) 987-6543 Second Caller"), std::string::npos) << lines[2];
}

}  // namespace
