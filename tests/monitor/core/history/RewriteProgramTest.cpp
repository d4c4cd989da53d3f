// The real monitor, started as a user starts it, writing a call to a log
// that another PC sharing it rewrites meanwhile (a name update or a save of
// the call-log window on a large log), for longer than an append waits for
// its lock: the call lands in the log that remains.
#include "monitor/core/history/CallLogRewrite.h"
#include "tests/monitor/devices/SimulatedUnit.h"
#include "tests/support/MonitorSandbox.h"
#include "tests/support/TestEnv.h"

#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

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

}  // namespace
