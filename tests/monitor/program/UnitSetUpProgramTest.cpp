// The real monitor while it sets its unit up at the start (the properties
// query and the wait for its answer, the toggles, the clock, the moments
// after it, the download of the stored calls), serial on a pseudo-terminal
// and Ethernet in a private network. A call the unit reports at any step
// of it reaches the call log once, as the calls a unit reports while it is
// taken back after a replug do. SIGTERM (a logout) at any step the unit
// sees ends the monitor through its unload, with exit code 0, within
// seconds, and the unit forgets no call the log does not hold.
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

// The monitor and its unit, played by the simulator from a script: a
// Whozz Calling unit of the model on port 1, or the Whozz Calling 2
// Ethernet unit on the other host of a private network, which sends to
// this PC alone until told to broadcast.
struct UnitStart {
    // ports: [Ports] lines beyond the unit's own; silent: the unit answers
    // no command (the script may). True once both run; false with whyNot
    // set when no private network can be made.
    bool Start(bool ethernet, int model, const std::string& ports, const std::string& script, bool silent) {
        qvtest::WriteFile(dir / "unit.txt", script);
        QStringList options{"--lines", "4", "--script", QString::fromStdString(dir / "unit.txt"), "--log",
                            QString::fromStdString(dir / "bytes.log")};
        if (silent) options << "--silent";
        if (ethernet) return StartEthernet(ports, options);
        qvtest::WriteFile(sandbox.Data() + "/Quorvane.ini",
                          "[Ports]\r\nDrolmHardware=" + std::to_string(model) +
                              "\r\nHardwareName=Whozz Calling\r\nDrolmPort=1\r\nActiveLines=4\r\n" + ports +
                              "[Network]\r\nDrolm_Attached=1\r\n");
        serialUnit = std::make_unique<QProcess>();
        const std::string link = dir / "com1";
        if (devtest::StartPtyPeer(*serialUnit, "unit-sim", QStringList{"--model", QString::number(model)} + options,
                                  1, link)
                .empty())
            return false;
        monitor = &serialMonitor;
        return sandbox.StartOnPort(serialMonitor, link);
    }
    ~UnitStart() {
        if (monitor) {
            monitor->terminate();
            monitor->waitForFinished(20000);
        }
        if (serialUnit) devtest::StopPtyPeer(*serialUnit, dir / "com1");
    }
    std::string Received() const { return qvtest::SimulatorReceived(dir / "bytes.log"); }
    std::string CallLog() const { return sandbox.Data() + "/CallLogs.txt"; }

    qvtest::TempDir dir;
    qvtest::MonitorSandbox sandbox{dir};
    std::string whyNot;
    QProcess* monitor = nullptr;

private:
    bool StartEthernet(const std::string& ports, const QStringList& options) {
        lab = qvtest::NetLab::Make(2, whyNot);
        if (!lab) return false;
        qvtest::WriteFile(sandbox.Data() + "/Quorvane.ini", std::string(qvtest::kEthernetWhozzSettings) + ports);
        QProcess& unit = lab->Start(1, qvtest::BinFolder() + "/unit-sim",
                                    QStringList{"--ethernet", "--model", "3", "--to",
                                                QString::fromStdString(lab->Address(0)), "--dest-mac",
                                                "001122334455"} +
                                        options);
        if (!unit.waitForReadyRead(5000)) return false;
        monitor = &lab->Start(0, sandbox.Program(), {}, sandbox.Environment(), QProcess::ForwardedChannels);
        return monitor->waitForStarted(5000);
    }

    std::unique_ptr<qvtest::NetLab> lab;
    std::unique_ptr<QProcess> serialUnit;
    QProcess serialMonitor;
};

struct SetUpStep {
    const char* name;
    bool ethernet;
    int model;
    bool answersItself;  // the unit answers "V" at once, else the script does
    const char* before;  // the script's lines before the call
    const char* rest;    // and after it, up to the end of the set-up

    friend void PrintTo(const SetUpStep& s, std::ostream* out) { *out << s.name; }
};

// The call, start and end record, with nothing between them.
constexpr const char* kCall = "ring 2\ncall 2 5551234567 PETRA LINDQVO\nhangup 2\n";
// Up to the end of the serial unit's clock command.
constexpr const char* kToClock = "wait Z\nwait \\r\n";
// Up to the Ethernet unit's last toggle (sent twice, 10 ms apart).
constexpr const char* kToLastToggle = "wait ^^Id-T\n";
// The answer to "V" of a serial unit that lacks the toggle "T".
constexpr const char* kAnswer = "raw V4.2 cdoAEXu 01 4\\r\\n\n";

class SetUpCalls : public ::testing::TestWithParam<SetUpStep> {};

TEST_P(SetUpCalls, AreLoggedOnce) {
    const SetUpStep& step = GetParam();
    UnitStart start;
    // The call, then a second one once the set-up is over: when it is
    // logged, the monitor has handled whatever came before.
    if (!start.Start(step.ethernet, step.model, "",
                     std::string(step.before) + kCall + (step.answersItself ? "" : kAnswer) + step.rest +
                         "delay 500\nring 3\ncall 3 2125550177 AFTER SETUP\nhangup 3\n",
                     !step.answersItself)) {
        if (!start.whyNot.empty()) GTEST_SKIP() << start.whyNot;
        FAIL() << "the unit or the monitor did not start";
    }
    const bool after = WaitFor([&] { return qvtest::FileHolds(start.CallLog(), "(212) 555-0177"); }, 30000);
    ASSERT_TRUE(after) << "the call after the set-up was not logged; the unit got: " << start.Received();
    const std::string log = qvtest::ReadFile(start.CallLog());
    EXPECT_EQ(Count(log, kLoggedNumber), 1u) << log;
}

INSTANTIATE_TEST_SUITE_P(
    Steps, SetUpCalls,
    ::testing::Values(SetUpStep{"Model3BeforeTheAnswer", false, 3, false, "wait V\n", kToClock},
                      SetUpStep{"Model7BeforeTheAnswer", false, 7, false, "wait V\n", kToClock},
                      SetUpStep{"Model3WhileTheToggleGoesOut", false, 3, true, "wait V\n", kToClock},
                      SetUpStep{"Model7WhileTheToggleGoesOut", false, 7, true, "wait V\n", kToClock},
                      SetUpStep{"Model3WhileTheClockGoesOut", false, 3, true, "wait Z\n", "wait \\r\n"},
                      SetUpStep{"Model7WhileTheClockGoesOut", false, 7, true, "wait Z\n", "wait \\r\n"},
                      SetUpStep{"Model3AfterTheClockCommand", false, 3, true, kToClock, ""},
                      SetUpStep{"Model7AfterTheClockCommand", false, 7, true, kToClock, ""},
                      SetUpStep{"EthernetAfterTheProperties", true, 3, true, "wait ^^Id-V\n", kToLastToggle},
                      SetUpStep{"EthernetWhileTheClockGoesOut", true, 3, true, "wait ^^Id-Z\n", kToLastToggle},
                      SetUpStep{"EthernetWhileTheTogglesGoOut", true, 3, true, "wait ^^Id-S\n", kToLastToggle}),
    [](const ::testing::TestParamInfo<SetUpStep>& info) { return std::string(info.param.name); });

struct Moment {
    const char* name;
    bool ethernet;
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

class SetUpExit : public ::testing::TestWithParam<Moment> {};

// SIGTERM once the unit has received the moment's steps; the monitor's end
// held against what a logout needs.
TEST_P(SetUpExit, EndsInOrder) {
    const Moment& moment = GetParam();
    UnitStart start;
    if (!start.Start(moment.ethernet, moment.model, "DownLoad=1\r\n", kStoredCall, moment.silent)) {
        if (!start.whyNot.empty()) GTEST_SKIP() << start.whyNot;
        FAIL() << "the unit or the monitor did not start";
    }
    ASSERT_TRUE(WaitFor([&] { return Received(start.Received(), moment.steps); }, 30000)) << start.Received();
    QProcess& monitor = *start.monitor;
    ::kill(static_cast<pid_t>(monitor.processId()), SIGTERM);
    ASSERT_TRUE(monitor.waitForFinished(20000)) << "still running 20 s after SIGTERM";
    EXPECT_EQ(monitor.exitStatus(), QProcess::NormalExit) << "ended by signal " << monitor.exitCode();
    EXPECT_EQ(monitor.exitCode(), 0);
    // The unload ran: the window's state is stored.
    EXPECT_TRUE(qvtest::FileHolds(start.dir / "config/Quorvane/Quorvane Verasco.ini", "WindowState="));
    // An erase only once the log holds the unit's call.
    if (start.Received().find(moment.ethernet ? "^^Id-Y" : "Y") != std::string::npos) {
        EXPECT_TRUE(qvtest::FileHolds(start.CallLog(), kLoggedNumber));
    }
}

// The serial unit lacks the toggle "T", so the monitor sends it before the
// clock; the Ethernet unit lacks "S" and "T".
INSTANTIATE_TEST_SUITE_P(
    Moments, SetUpExit,
    ::testing::Values(Moment{"Model3WaitingForTheAnswer", false, 3, true, {"V"}},
                      Moment{"Model7WaitingForTheAnswer", false, 7, true, {"V"}},
                      Moment{"Model3SendingAToggle", false, 3, false, {"V", "T"}},
                      Moment{"Model7SendingTheClock", false, 7, false, {"V", "Z"}},
                      Moment{"Model3SendingTheClock", false, 3, false, {"V", "Z"}},
                      Moment{"Model7AfterTheClock", false, 7, false, {"V", "Z", "\r"}},
                      Moment{"Model7Downloading", false, 7, false, {"V", "Z", "\r", "@"}},
                      Moment{"EthernetSearchingAnAbsentUnit", true, 3, true, {"^^IdX"}},
                      Moment{"EthernetAskingForTheUnit", true, 3, false, {"^^IdX"}},
                      Moment{"EthernetTellingItToBroadcast", true, 3, false, {"^^IdD"}},
                      Moment{"EthernetWaitingForTheProperties", true, 3, false, {"^^Id-V"}},
                      Moment{"EthernetSendingTheClock", true, 3, false, {"^^Id-Z"}},
                      Moment{"EthernetSendingAToggle", true, 3, false, {"^^Id-S"}},
                      Moment{"EthernetDownloading", true, 3, false, {"^^Id-F"}}),
    [](const ::testing::TestParamInfo<Moment>& info) { return std::string(info.param.name); });

}  // namespace
