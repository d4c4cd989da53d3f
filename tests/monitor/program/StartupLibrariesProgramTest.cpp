// The real monitor, started as a user starts it, showing its first call:
// what it has mapped by then of the libraries that a run may never use.
// The speech engine and the sound server's client are opened only with
// speech on; the print server's client, TLS and the cipher library behind
// the mail password only when something prints or mails; Qt's network
// library only with the first socket, which a PC with a serial unit and no
// LAN role opens for the first mail; the image format plugins only when an
// image file is read; Qt's printer support never.
#include "tests/monitor/devices/SimulatedUnit.h"
#include "tests/support/MonitorSandbox.h"
#include "tests/support/TestEnv.h"

#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

bool WaitFor(const std::function<bool()>& done, int ms) {
    for (int waited = 0; !done() && waited < ms; waited += 100) QThread::msleep(100);
    return done();
}

// The libraries of the alerts, of printing, of the sockets and of image
// files, by the start of their file names.
const std::vector<std::string> kDeferredLibraries = {
    "libespeak-ng.so", "libpulse-simple.so", "libpulse.so", "libcups.so", "libQt6PrintSupport.so",
    "libssl.so",       "libcrypto.so",       "libqopensslbackend.so", "libQt6Network.so",
    "libqjpeg.so",     "libqgif.so",         "libqico.so",  "libqsvg.so", "libjpeg.so"};

// Which of those the process has mapped.
std::set<std::string> MappedOf(qint64 pid, const std::vector<std::string>& libraries) {
    std::set<std::string> mapped;
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    for (std::string line; std::getline(maps, line);) {
        const std::size_t slash = line.rfind('/');
        if (slash == std::string::npos) continue;
        for (const std::string& library : libraries)
            if (line.compare(slash + 1, library.size(), library) == 0) mapped.insert(library);
    }
    return mapped;
}

struct StartCase {
    const char* name;
    const char* options;  // the [Options] lines of the settings file
    std::set<std::string> expected;

    friend void PrintTo(const StartCase& c, std::ostream* out) { *out << c.name; }
};

class StartupLibrariesProgram : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartupLibrariesProgram, OnlyTheAlertsSwitchedOnHaveTheirLibrariesMappedWhenTheFirstCallShows) {
    qvtest::TempDir dir;
    const qvtest::MonitorSandbox sandbox(dir);
    qvtest::WriteFile(sandbox.Data() + "/Quorvane.ini",
                      std::string(qvtest::kAttachedWhozzSettings) + "[Options]\r\n" + GetParam().options);
    // The call comes once the unit's start is over (the clock set).
    qvtest::WriteFile(dir / "call.txt", "wait Z\nwait \\r\ndelay 300\nring 1\ncall 1 5551234567 CALLER NAME\n");
    devtest::SimulatedUnit unit(dir.path(), 4, dir / "call.txt", 1);
    ASSERT_FALSE(unit.path().empty());

    QProcess monitor;
    QProcessEnvironment env = sandbox.Environment();
    // No sound server is reached, nor started, from here.
    env.insert("PULSE_SERVER", QString::fromStdString("unix:" + (dir / "no-sound-server")));
    env.insert("QUORVANE_COM1", QString::fromStdString(unit.path()));
    monitor.setProcessEnvironment(env);
    monitor.setProcessChannelMode(QProcess::ForwardedChannels);
    monitor.start(QString::fromStdString(sandbox.Program()), {});
    ASSERT_TRUE(monitor.waitForStarted(5000));
    // The row comes from the event loop, so the main window's load is over.
    const bool shown = WaitFor([&] { return sandbox.Rows().find("\tCaller Name\t") != std::string::npos; }, 30000);
    const std::set<std::string> mapped = MappedOf(monitor.processId(), kDeferredLibraries);
    monitor.terminate();
    if (!monitor.waitForFinished(15000)) monitor.kill();
    monitor.waitForFinished();

    ASSERT_TRUE(shown) << "the call was not shown within 30 s: " << sandbox.Rows();
    EXPECT_EQ(mapped, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Alerts, StartupLibrariesProgram,
    ::testing::Values(StartCase{"AlertsOff", "Speech=0\r\n", {}},
                      // Speech on: the engine is asked for its voices at
                      // load, so a missing one is told then.
                      StartCase{"SpeechOn", "Speech=1\r\n", {"libespeak-ng.so", "libpulse-simple.so", "libpulse.so"}}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

}  // namespace
