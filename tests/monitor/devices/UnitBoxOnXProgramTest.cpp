// The real monitor on a desktop, its Ethernet unit on the other host of a
// private network: a record for a line beyond the configured count raises
// the "Processing Calls Stopped" box, a real window that waits for OK, and
// the unit goes on with 400 calls on line 1. Every one of them reaches the
// call log while the box is still up, and OK closes it.
#include "tests/support/MonitorSandbox.h"
#include "tests/support/NetLab.h"
#include "tests/support/TestEnv.h"
#include "tests/support/XServerView.h"

#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace {

namespace fs = std::filesystem;

constexpr int kCalls = 400;

bool WaitFor(const std::function<bool()>& done, int ms) {
    for (int waited = 0; waited < ms && !done(); waited += 50) QThread::msleep(50);
    return done();
}

std::size_t LinesIn(const std::string& path) {
    if (!fs::exists(path)) return 0;
    return qvtest::CrLfLines(qvtest::ReadFile(path)).size();
}

// The X windows whose title is exactly title and that are mapped.
std::string ShownWindows(const std::string& title) {
    QProcess search;
    search.start("xdotool", {"search", "--onlyvisible", "--name", QString::fromStdString("^" + title + "$")});
    search.waitForFinished(5000);
    return search.readAllStandardOutput().trimmed().toStdString();
}

// A unit of four lines that reports a call on line 5, then kCalls calls on
// line 1 over about eleven seconds, each from a number of its own.
std::string Script() {
    std::string script = "wait ^^Id-T\ndelay 800\nring 5\n";
    for (int i = 0; i < kCalls; ++i) {
        const std::string number = "55512" + std::to_string(10000 + i);
        script += "ring 1\ncall 1 " + number + " CALLER " + std::to_string(i) + "\nhangup 1\ndelay 27\n";
    }
    return script;
}

TEST(UnitBoxOnX, CallsOfOtherLinesAreLoggedWhileTheLineTooHighBoxWaitsForOk) {
    QV_REQUIRE_X_DESKTOP();
    std::string why;
    auto lab = qvtest::NetLab::Make(2, why);
    if (!lab) GTEST_SKIP() << why;
    qvtest::TempDir dir;
    const qvtest::MonitorSandbox monitorHost(dir);
    qvtest::WriteFile(monitorHost.Data() + "/Quorvane.ini",
                      qvtest::kEthernetWhozzSettings);
    qvtest::WriteFile(dir / "calls.txt", Script());
    QProcess& unit = lab->Start(1, qvtest::BinFolder() + "/unit-sim",
                                {"--ethernet", "--model", "3", "--lines", "4", "--to",
                                 QString::fromStdString(lab->Address(0)), "--exit-after-script", "--script",
                                 QString::fromStdString(dir / "calls.txt")});
    ASSERT_TRUE(unit.waitForReadyRead(5000)) << unit.readAllStandardError().toStdString();

    // Real boxes on this desktop: nobody answers them but this test.
    QProcessEnvironment env = monitorHost.Environment();
    env.remove("QUORVANE_MSGBOX_LOG");
    env.insert("QT_QPA_PLATFORM", "xcb");
    for (const char* kept : {"DISPLAY", "XAUTHORITY"})
        if (const char* value = std::getenv(kept)) env.insert(kept, value);
    QProcess& monitor = lab->Start(0, monitorHost.Program(), {}, env, QProcess::ForwardedChannels);
    ASSERT_TRUE(monitor.waitForStarted(5000));

    const std::string title = "Processing Calls Stopped";
    ASSERT_TRUE(WaitFor([&] { return !ShownWindows(title).empty(); }, 60000)) << "the box never came up";
    const std::string box = ShownWindows(title);
    const std::string callLog = monitorHost.Data() + "/CallLogs.txt";
    const bool allLogged = WaitFor([&] { return LinesIn(callLog) >= kCalls; }, 60000);
    const std::size_t loggedWhileUp = LinesIn(callLog);
    EXPECT_TRUE(allLogged) << loggedWhileUp << " of " << kCalls << " calls logged while the box waited";
    EXPECT_EQ(ShownWindows(title), box) << "the box went away by itself";

    QProcess::execute("wmctrl", {"-i", "-c", QString::fromStdString(box)});
    EXPECT_TRUE(WaitFor([&] { return ShownWindows(title).empty(); }, 10000)) << "OK did not close the box";
    WaitFor([&] { return LinesIn(callLog) >= kCalls; }, 20000);
    EXPECT_EQ(LinesIn(callLog), static_cast<std::size_t>(kCalls));
    EXPECT_TRUE(monitor.state() == QProcess::Running);
}

}  // namespace
