// The real monitor ended by SIGTERM (a logout) while it sets its unit up
// at the start: at each step of the set-up the unit sees (the properties
// query and the wait for its answer, the toggles, the clock, the moments
// after it, the download of the stored calls), serial and Ethernet. The
// monitor ends through its unload, with exit code 0, within seconds, and
// the unit forgets no call the log does not hold.
#include "tests/monitor/devices/SimulatedUnit.h"
#include "tests/support/MonitorSandbox.h"
#include "tests/support/NetLab.h"
#include "tests/support/TestEnv.h"

#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// A call the unit kept while the PC was off: its download at the start
// brings it into the log, and the unit erases it only then.
constexpr const char* kStoredCall = "stored 2 01/14 22:32 in 125 3 5551234567 PETRA LINDQVO\n";
constexpr const char* kStoredNumber = "(555) 123-4567";

struct Moment {
    const char* name;
    int model;
    bool silent;                     // the unit answers no command
    std::vector<std::string> steps;  // what the unit has received, in this order, when the signal goes

    friend void PrintTo(const Moment& m, std::ostream* out) { *out << m.name; }
};

// The steps were received, each after the one before.
bool Received(const std::string& text, const std::vector<std::string>& steps) {
    std::size_t at = 0;
    for (const std::string& step : steps) {
        at = text.find(step, at);
        if (at == std::string::npos) return false;
        at += step.size();
    }
    return true;
}

bool WaitFor(const std::function<bool()>& done, int ms) {
    for (int waited = 0; !done() && waited < ms; waited += 2) QThread::msleep(2);
    return done();
}

std::string CaseName(const ::testing::TestParamInfo<Moment>& info) { return info.param.name; }

// Sends SIGTERM once the unit has received the moment's steps and holds the
// monitor's end against what a logout needs.
void TermAtMoment(QProcess& monitor, const Moment& moment, const std::function<std::string()>& received,
                  const qvtest::TempDir& dir, const qvtest::MonitorSandbox& sandbox, const std::string& eraseCommand) {
    ASSERT_TRUE(WaitFor([&] { return Received(received(), moment.steps); }, 30000)) << received();
    ::kill(static_cast<pid_t>(monitor.processId()), SIGTERM);
    ASSERT_TRUE(monitor.waitForFinished(20000)) << "still running 20 s after SIGTERM";
    EXPECT_EQ(monitor.exitStatus(), QProcess::NormalExit) << "ended by signal " << monitor.exitCode();
    EXPECT_EQ(monitor.exitCode(), 0);
    // The unload ran: the window's state is stored.
    EXPECT_TRUE(qvtest::FileHolds(dir / "config/Quorvane/Quorvane Verasco.ini", "WindowState="));
    // An erase only once the log holds the unit's call.
    if (received().find(eraseCommand) != std::string::npos) {
        EXPECT_TRUE(qvtest::FileHolds(sandbox.Data() + "/CallLogs.txt", kStoredNumber));
    }
}

class SerialSetUpExit : public ::testing::TestWithParam<Moment> {};

TEST_P(SerialSetUpExit, EndsInOrder) {
    const Moment& moment = GetParam();
    qvtest::TempDir dir;
    const qvtest::MonitorSandbox sandbox(dir);
    qvtest::WriteFile(sandbox.Data() + "/Quorvane.ini",
                      "[Ports]\r\nDrolmHardware=" + std::to_string(moment.model) +
                          "\r\nHardwareName=Whozz Calling\r\nDrolmPort=1\r\nActiveLines=4\r\nDownLoad=1\r\n"
                          "[Network]\r\nDrolm_Attached=1\r\n");
    qvtest::WriteFile(dir / "unit.txt", kStoredCall);
    QStringList options{"--lines", "4", "--link", QString::fromStdString(dir / "com1")};
    if (moment.silent) options << "--silent";
    devtest::SimulatedUnit unit(dir.path(), moment.model, dir / "unit.txt", 1, options);
    ASSERT_FALSE(unit.path().empty());
    QProcess monitor;
    ASSERT_TRUE(sandbox.StartOnPort(monitor, dir / "com1"));
    TermAtMoment(monitor, moment, [&] { return unit.ReceivedText(); }, dir, sandbox, "Y");
}

// The unit lacks the toggle "T", so the monitor sends it before the clock.
INSTANTIATE_TEST_SUITE_P(
    Moments, SerialSetUpExit,
    ::testing::Values(Moment{"Model3WaitingForTheAnswer", 3, true, {"V"}},
                      Moment{"Model7WaitingForTheAnswer", 7, true, {"V"}},
                      Moment{"Model3SendingAToggle", 3, false, {"V", "T"}},
                      Moment{"Model7SendingTheClock", 7, false, {"V", "Z"}},
                      Moment{"Model3SendingTheClock", 3, false, {"V", "Z"}},
                      Moment{"Model7AfterTheClock", 7, false, {"V", "Z", "\r"}},
                      Moment{"Model7Downloading", 7, false, {"V", "Z", "\r", "@"}}),
    CaseName);

class EthernetSetUpExit : public ::testing::TestWithParam<Moment> {};

TEST_P(EthernetSetUpExit, EndsInOrder) {
    const Moment& moment = GetParam();
    std::string why;
    auto lab = qvtest::NetLab::Make(2, why);
    if (!lab) GTEST_SKIP() << why;
    qvtest::TempDir dir;
    const qvtest::MonitorSandbox sandbox(dir);
    qvtest::WriteFile(sandbox.Data() + "/Quorvane.ini",
                      std::string(qvtest::kEthernetWhozzSettings) + "DownLoad=1\r\n");
    qvtest::WriteFile(dir / "unit.txt", kStoredCall);
    // A unit that sends to this PC alone until told to broadcast.
    QStringList options{"--ethernet", "--model", "3", "--lines", "4", "--to", QString::fromStdString(lab->Address(0)),
                        "--dest-mac", "001122334455", "--script", QString::fromStdString(dir / "unit.txt"),
                        "--log", QString::fromStdString(dir / "bytes.log")};
    if (moment.silent) options << "--silent";
    QProcess& unit = lab->Start(1, qvtest::BinFolder() + "/unit-sim", options);
    ASSERT_TRUE(unit.waitForReadyRead(5000)) << unit.readAllStandardError().toStdString();
    QProcess& monitor = lab->Start(0, sandbox.Program(), {}, sandbox.Environment(), QProcess::ForwardedChannels);
    ASSERT_TRUE(monitor.waitForStarted(5000));
    TermAtMoment(monitor, moment, [&] { return qvtest::SimulatorReceived(dir / "bytes.log"); }, dir, sandbox,
                 "^^Id-Y");
}

INSTANTIATE_TEST_SUITE_P(
    Moments, EthernetSetUpExit,
    ::testing::Values(Moment{"SearchingAnAbsentUnit", 3, true, {"^^IdX"}},
                      Moment{"AskingForTheUnit", 3, false, {"^^IdX"}},
                      Moment{"TellingItToBroadcast", 3, false, {"^^IdD"}},
                      Moment{"WaitingForTheProperties", 3, false, {"^^Id-V"}},
                      Moment{"SendingTheClock", 3, false, {"^^Id-Z"}},
                      Moment{"SendingAToggle", 3, false, {"^^Id-S"}},
                      Moment{"Downloading", 3, false, {"^^Id-F"}}),
    CaseName);

}  // namespace
