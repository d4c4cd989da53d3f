// The real monitor, started as a user starts it, with a Whozz Calling 4/8
// on a pseudo-terminal that goes away under it (the unit unplugged: the
// pty's other end closes), then comes back on the same device.
#include "tests/monitor/devices/SimulatedUnit.h"
#include "tests/support/MonitorSandbox.h"
#include "tests/support/TestEnv.h"

#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <sstream>
#include <unistd.h>

namespace {

// The CPU time the process used so far, in seconds.
double CpuSeconds(qint64 pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // Fields after the command's closing parenthesis; utime and stime are
    // the 14th and 15th of the whole line.
    std::istringstream rest(text.substr(text.rfind(')') + 2));
    std::string field;
    long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) utime = std::stoll(field);
        if (i == 15) stime = std::stoll(field);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

bool WaitFor(const std::function<bool()>& done, int ms) {
    for (int waited = 0; !done() && waited < ms; waited += 100) QThread::msleep(100);
    return done();
}

TEST(SerialUnitLost, TheMonitorSaysSoRestsAndResumesWhenTheUnitIsBack) {
    qvtest::TempDir dir;
    qvtest::MonitorSandbox sandbox(dir);
    qvtest::WriteFile(sandbox.Data() + "/Quorvane.ini",
                      qvtest::kAttachedWhozzSettings);
    // The unit's second life plays a call once the monitor initialised it.
    qvtest::WriteFile(dir / "back.txt", "wait Z\nwait \\r\ndelay 300\nring 1\ncall 1 5551234567 BACK AGAIN\n"
                                        "delay 200\nhangup 1\n");
    qvtest::WriteFile(dir / "first.txt", "");
    const std::string link = dir / "com1";
    std::filesystem::create_directory(dir / "first");
    std::filesystem::create_directory(dir / "back");
    auto unit = std::make_unique<devtest::SimulatedUnit>(dir / "first", 4, dir / "first.txt", 1,
                                                         QStringList{"--link", QString::fromStdString(link)});
    ASSERT_FALSE(unit->path().empty());

    QProcess monitor;
    ASSERT_TRUE(sandbox.StartOnPort(monitor, link));
    // Initialised: the clock command has gone out.
    ASSERT_TRUE(WaitFor([&] { return unit->ReceivedText().find('Z') != std::string::npos; }, 30000));
    QThread::msleep(500);

    unit.reset();  // unplugged
    const std::string errorLog = sandbox.Data() + "/ErrorLog.txt";
    EXPECT_TRUE(WaitFor([&] { return qvtest::FileHolds(errorLog, "Procedure Name: CommCtl_OnComm."); }, 5000))
        << (std::filesystem::exists(errorLog) ? qvtest::ReadFile(errorLog) : "no error log");
    // No busy loop while the unit is away: a spinning monitor uses about
    // all of the two seconds.
    const double before = CpuSeconds(monitor.processId());
    QThread::msleep(2000);
    EXPECT_LT(CpuSeconds(monitor.processId()) - before, 0.6);

    devtest::SimulatedUnit back(dir / "back", 4, dir / "back.txt", 1, {"--link", QString::fromStdString(link)});
    ASSERT_FALSE(back.path().empty());
    const std::string callLog = sandbox.Data() + "/CallLogs.txt";
    EXPECT_TRUE(WaitFor([&] { return qvtest::FileHolds(callLog, "Back Again"); }, 20000)) << back.ReceivedText();

    monitor.terminate();
    if (!monitor.waitForFinished(10000)) monitor.kill();
    monitor.waitForFinished();
}

}  // namespace
