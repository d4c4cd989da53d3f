// The real monitor, started as a user starts it, with a FIFO where its
// shared settings file was: put there by another member of the data
// folder's group while the monitor runs, or there before it starts. A FIFO
// nobody writes holds a plain open until a writer comes; the monitor reads
// the settings at every call, so the next call would never be shown and
// SIGTERM, which the event loop handles, would no longer end it. It reads
// no such file: the call is shown and logged, and SIGTERM ends it.
//
// The unit is played by the test itself on a pseudo-terminal, so the call
// comes only once the FIFO is in place.
#include "tests/monitor/program/PtyUnit.h"
#include "tests/support/MonitorSandbox.h"
#include "tests/support/TestEnv.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>

namespace {

namespace fs = std::filesystem;

bool WaitFor(const std::function<bool()>& done, int ms) {
    for (int waited = 0; !done() && waited < ms; waited += 50) QThread::msleep(50);
    return done();
}

// The whole call of the Whozz Calling 4/8 fixture, as the unit sends it.
constexpr const char* kCallRecords =
    "$02 R S 0000 G A1 03/14 10:30 PM\r\n"
    "$02 I S 0000 G A1 03/14 10:30 PM 5551234567 CALLER NAME\r\n"
    "$02 F S 0000 G A1 03/14 10:30 PM\r\n";
constexpr const char* kCallEnd =
    "$02 N E 0000 G A1 03/14 10:31 PM\r\n"
    "$02 I E 0125 G A3 03/14 10:31 PM 5551234567\r\n";

// Puts a FIFO in the file's place the way another user would: made beside
// it and renamed over it.
void ReplaceWithFifo(const std::string& path) {
    const std::string fifo = path + ".fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0664), 0) << std::strerror(errno);
    ASSERT_EQ(std::rename(fifo.c_str(), path.c_str()), 0) << std::strerror(errno);
}

// SIGTERM; true when the monitor ended within the time a loaded machine
// needs for the unload.
bool EndsOnSigterm(QProcess& monitor) {
    monitor.terminate();
    const bool ended = monitor.waitForFinished(15000);
    if (!ended) monitor.kill();
    monitor.waitForFinished();
    return ended;
}

TEST(PlantedFifoProgram, AFifoPutInPlaceOfTheSettingsFileHoldsNeitherTheNextCallNorTheExit) {
    qvtest::TempDir dir;
    const qvtest::MonitorSandbox sandbox(dir);
    const std::string ini = sandbox.Data() + "/Quorvane.ini";
    qvtest::WriteFile(ini, qvtest::kAttachedWhozzSettings);
    programtest::PtyUnit unit;
    ASSERT_FALSE(unit.path().empty());

    QProcess monitor;
    ASSERT_TRUE(sandbox.StartOnPort(monitor, unit.path()));
    // Initialised (the clock set), and past the start of its phonebook,
    // which comes after the unit's start: records are taken from now on.
    ASSERT_TRUE(unit.WaitForReceived("Z", 30000));
    ASSERT_TRUE(unit.WaitForReceived("\r", 5000));
    ASSERT_TRUE(WaitFor([&] { return fs::exists(sandbox.Data() + "/contacts.dat"); }, 10000));

    ReplaceWithFifo(ini);
    unit.Send(kCallRecords);
    const std::string callLog = sandbox.Data() + "/CallLogs.txt";
    const bool shown = WaitFor([&] { return sandbox.Rows().find("\tCaller Name\t") != std::string::npos; }, 20000);
    if (shown) {
        unit.Send(kCallEnd);
        WaitFor([&] { return qvtest::FileHolds(callLog, "Caller Name"); }, 20000);
    }
    const bool logged = qvtest::FileHolds(callLog, "Caller Name");
    const bool ended = EndsOnSigterm(monitor);

    EXPECT_TRUE(shown) << "the call was not shown within 20 s: " << sandbox.Rows();
    EXPECT_TRUE(logged) << "the call was not logged";
    EXPECT_TRUE(ended) << "SIGTERM did not end the monitor within 15 s";
    struct stat st {};
    ASSERT_EQ(::lstat(ini.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "another user's FIFO is left where it is";
}

TEST(PlantedFifoProgram, ASettingsFileThatIsAFifoAtTheStartIsSkippedAsAMissingOne) {
    qvtest::TempDir dir;
    const qvtest::MonitorSandbox sandbox(dir);
    // Something else in the folder, so the start takes it for a folder in
    // use and runs no set-up wizard.
    qvtest::WriteFile(sandbox.Data() + "/StartupLog.txt", "");
    const std::string ini = sandbox.Data() + "/Quorvane.ini";
    ASSERT_EQ(::mkfifo(ini.c_str(), 0664), 0);

    QProcess monitor;
    monitor.setProcessEnvironment(sandbox.Environment());
    monitor.setProcessChannelMode(QProcess::ForwardedChannels);
    monitor.start(QString::fromStdString(sandbox.Program()), {});
    ASSERT_TRUE(monitor.waitForStarted(5000));
    // Loaded as with no settings file: the phonebook is made, after the
    // settings and the unit's start.
    const bool loaded = WaitFor([&] { return fs::exists(sandbox.Data() + "/contacts.dat"); }, 30000);
    const bool ended = EndsOnSigterm(monitor);
    EXPECT_TRUE(loaded) << "the monitor never loaded";
    EXPECT_TRUE(ended) << "SIGTERM did not end the monitor within 15 s";
}

}  // namespace
