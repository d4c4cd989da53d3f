// The real monitor while it sets its unit up at the start (the properties
// query and the wait for its answer, the toggles, the clock, the moments
// after it, the download of the stored calls). A call the unit reports at
// any step of it reaches the call log once, as the calls a unit reports
// while it is taken back after a replug do. SIGTERM (a logout) at any step
// the unit sees, serial and Ethernet, ends the monitor through its unload,
// with exit code 0, within seconds, and the unit forgets no call the log
// does not hold.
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
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// A call the unit kept while the PC was off: its download at the start
// brings it into the log, and the unit erases it only then.
constexpr const char* kStoredCall = "stored 2 01/14 22:32 in 125 3 5551234567 PETRA LINDQVO\n";
// Its caller's number, and that of the calls below, as the log writes it.
constexpr const char* kLoggedNumber = "(555) 123-4567";

bool WaitFor(const std::function<bool()>& done, int ms) {
    for (int waited = 0; !done() && waited < ms; waited += 2) QThread::msleep(2);
    return done();
}

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t found = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
    return found;
}

// The monitor and a Whozz Calling unit of the model on its port 1, played
// by the simulator from a script.
struct SerialStart {
    // ports: [Ports] lines beyond the unit's own; silent: the unit answers
    // no command (the script may). True once both run.
    bool Start(int model, const std::string& ports, const std::string& script, bool silent) {
        qvtest::WriteFile(sandbox.Data() + "/Quorvane.ini",
                          "[Ports]\r\nDrolmHardware=" + std::to_string(model) +
                              "\r\nHardwareName=Whozz Calling\r\nDrolmPort=1\r\nActiveLines=4\r\n" + ports +
                              "[Network]\r\nDrolm_Attached=1\r\n");
        qvtest::WriteFile(dir / "unit.txt", script);
        QStringList options{"--lines", "4", "--link", QString::fromStdString(dir / "com1")};
        if (silent) options << "--silent";
        unit = std::make_unique<devtest::SimulatedUnit>(dir.path(), model, dir / "unit.txt", 1, options);
        return !unit->path().empty() && sandbox.StartOnPort(monitor, dir / "com1");
    }
    ~SerialStart() {
        monitor.terminate();
        monitor.waitForFinished(20000);
    }
    std::string CallLog() const { return sandbox.Data() + "/CallLogs.txt"; }

    qvtest::TempDir dir;
    qvtest::MonitorSandbox sandbox{dir};
    std::unique_ptr<devtest::SimulatedUnit> unit;
    QProcess monitor;
};

struct SetUpStep {
    const char* name;
    int model;
    bool answersItself;  // the unit answers "V" at once, else the script does
    const char* before;  // the script's lines before the call
    const char* rest;    // and after it, up to the end of the set-up

    friend void PrintTo(const SetUpStep& s, std::ostream* out) { *out << s.name; }
};

// The call, start and end record, with nothing between them.
constexpr const char* kCall = "ring 2\ncall 2 5551234567 PETRA LINDQVO\nhangup 2\n";
// Up to the end of the clock command.
constexpr const char* kToClock = "wait Z\nwait \\r\n";
// The answer to "V" of a unit that lacks the toggle "T".
constexpr const char* kAnswer = "raw V4.2 cdoAEXu 01 4\\r\\n\n";

class SetUpCalls : public ::testing::TestWithParam<SetUpStep> {};

TEST_P(SetUpCalls, AreLoggedOnce) {
    const SetUpStep& step = GetParam();
    SerialStart start;
    // The call, then a second one once the set-up is over: when it is
    // logged, the monitor has handled whatever came before.
    ASSERT_TRUE(start.Start(step.model, "",
                            std::string(step.before) + kCall + (step.answersItself ? "" : kAnswer) + step.rest +
                                "delay 500\nring 3\ncall 3 2125550177 AFTER SETUP\nhangup 3\n",
                            !step.answersItself));
    const bool after = WaitFor([&] { return qvtest::FileHolds(start.CallLog(), "(212) 555-0177"); }, 30000);
    ASSERT_TRUE(after) << "the call after the set-up was not logged; the unit got: " << start.unit->ReceivedText();
    const std::string log = qvtest::ReadFile(start.CallLog());
    EXPECT_EQ(Count(log, kLoggedNumber), 1u) << log;
}

INSTANTIATE_TEST_SUITE_P(
    Steps, SetUpCalls,
    ::testing::Values(SetUpStep{"Model3BeforeTheAnswer", 3, false, "wait V\n", kToClock},
                      SetUpStep{"Model7BeforeTheAnswer", 7, false, "wait V\n", kToClock},
                      SetUpStep{"Model3WhileTheToggleGoesOut", 3, true, "wait V\n", kToClock},
                      SetUpStep{"Model7WhileTheToggleGoesOut", 7, true, "wait V\n", kToClock},
                      SetUpStep{"Model3WhileTheClockGoesOut", 3, true, "wait Z\n", "wait \\r\n"},
                      SetUpStep{"Model7WhileTheClockGoesOut", 7, true, "wait Z\n", "wait \\r\n"},
                      SetUpStep{"Model3AfterTheClockCommand", 3, true, "wait Z\nwait \\r\n", ""},
                      SetUpStep{"Model7AfterTheClockCommand", 7, true, "wait Z\nwait \\r\n", ""}),
    [](const ::testing::TestParamInfo<SetUpStep>& info) { return std::string(info.param.name); });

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
        EXPECT_TRUE(qvtest::FileHolds(sandbox.Data() + "/CallLogs.txt", kLoggedNumber));
    }
}

class SerialSetUpExit : public ::testing::TestWithParam<Moment> {};

TEST_P(SerialSetUpExit, EndsInOrder) {
    const Moment& moment = GetParam();
    SerialStart start;
    ASSERT_TRUE(start.Start(moment.model, "DownLoad=1\r\n", kStoredCall, moment.silent));
    TermAtMoment(start.monitor, moment, [&] { return start.unit->ReceivedText(); }, start.dir, start.sandbox, "Y");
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
