// The real monitor, started as a user starts it, with a Whozz Calling 4/8
// on a pseudo-terminal that goes away under it (the unit unplugged: the
// pty's other end closes), then comes back on the same device; another
// program's pty taking the port's name meanwhile; and the monitor's window
// thread held up in the middle of a call while the unit goes on.
#include "tests/monitor/devices/SimulatedUnit.h"
#include "tests/support/MonitorSandbox.h"
#include "tests/support/TestEnv.h"

#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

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

// The call-log lines that name the caller.
std::vector<std::string> LoggedCalls(const std::string& callLog, const std::string& name) {
    std::vector<std::string> lines;
    if (!std::filesystem::exists(callLog)) return lines;
    for (const std::string& line : qvtest::CrLfLines(qvtest::ReadFile(callLog)))
        if (line.find(name) != std::string::npos) lines.push_back(line);
    return lines;
}

// The duration column of a call-log line (columns 88-94, "mm:ss"), in seconds.
int DurationSeconds(const std::string& line) {
    if (line.size() < 94) return -1;
    const std::string text = line.substr(87, 7);
    int minutes = 0, seconds = 0;
    if (std::sscanf(text.c_str(), "%d:%d", &minutes, &seconds) != 2) return -1;
    return minutes * 60 + seconds;
}

// The process has the device open (one of its descriptors leads there).
bool HoldsDevice(qint64 pid, const std::string& device) {
    const std::string folder = "/proc/" + std::to_string(pid) + "/fd";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::error_code unread;
        if (std::filesystem::read_symlink(entry.path(), unread) == device) return true;
    }
    return false;
}

// Another program on a pseudo-terminal under the port's name: a modem that
// echoes what it gets and answers only whole AT commands, never as a unit.
class ForeignDevice {
public:
    ForeignDevice(const std::string& folder, const std::string& link) : log_(folder + "/bytes.log") {
        path_ = devtest::StartPtyPeer(process_, "modem-sim",
                                      {"--echo", "--log", QString::fromStdString(log_), "--link",
                                       QString::fromStdString(link)},
                                      9);
    }
    ~ForeignDevice() {
        process_.terminate();
        if (!process_.waitForFinished(3000)) process_.kill();
        process_.waitForFinished(1000);
    }
    const std::string& path() const { return path_; }
    std::string ReceivedText() const { return qvtest::SimulatorReceived(log_); }

private:
    QProcess process_;
    std::string log_, path_;
};

// Holds the monitor's window thread (its main thread) where it stands while
// its other threads run on: the pipeline stalls, as a slow lookup stalls
// it, but what the port delivers meanwhile is still received.
class HeldWindowThread {
public:
    explicit HeldWindowThread(qint64 pid) : pid_(static_cast<pid_t>(pid)) {
        // Taken while it waits for events, so it holds none of the locks
        // the other threads need.
        WaitFor([&] { return WaitsForEvents(); }, 5000);
        if (::ptrace(PTRACE_SEIZE, pid_, nullptr, nullptr) != 0) {
            refused_ = errno == EPERM;
            return;
        }
        int status = 0;
        held_ = ::ptrace(PTRACE_INTERRUPT, pid_, nullptr, nullptr) == 0 && ::waitpid(pid_, &status, __WALL) == pid_ &&
                WIFSTOPPED(status);
    }
    ~HeldWindowThread() { ::ptrace(PTRACE_DETACH, pid_, nullptr, nullptr); }
    HeldWindowThread(const HeldWindowThread&) = delete;
    HeldWindowThread& operator=(const HeldWindowThread&) = delete;
    bool held() const { return held_; }
    // The system lets no process hold another's thread (no ptrace here).
    bool refused() const { return refused_; }

private:
    // In poll or ppoll, the event loop's wait.
    bool WaitsForEvents() const {
        std::ifstream syscall("/proc/" + std::to_string(pid_) + "/task/" + std::to_string(pid_) + "/syscall");
        long number = -1;
        if (!(syscall >> number)) return false;
#ifdef SYS_poll
        if (number == SYS_poll) return true;
#endif
        return number == SYS_ppoll;
    }

    pid_t pid_;
    bool held_ = false;
    bool refused_ = false;
};

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void Stop(QProcess& monitor) {
    monitor.terminate();
    if (!monitor.waitForFinished(10000)) monitor.kill();
    monitor.waitForFinished();
}

// A Whozz Calling 4/8 with memory, attached on port 1.
constexpr const char* kMemoryWhozzSettings =
    "[Ports]\r\nDrolmHardware=7\r\nHardwareName=Whozz Calling 4 or 8\r\nDrolmPort=1\r\n"
    "ActiveLines=4\r\n[Network]\r\nDrolm_Attached=1\r\n";

// The monitor with a Whozz Calling 4/8 on port 1, whose name is a link the
// simulated units (and other programs) make to their pseudo-terminals.
class SerialUnitLost : public ::testing::Test {
protected:
    SerialUnitLost() : sandbox(dir), link(dir / "com1") {
        qvtest::WriteFile(sandbox.Data() + "/Quorvane.ini", qvtest::kAttachedWhozzSettings);
    }
    ~SerialUnitLost() override { Stop(monitor); }

    // A unit at the port's name playing the script, its byte log in a
    // folder of its own.
    std::unique_ptr<devtest::SimulatedUnit> PlugIn(const std::string& name, const std::string& script, int model = 4) {
        std::filesystem::create_directory(dir / name);
        qvtest::WriteFile(dir / (name + ".txt"), script);
        return std::make_unique<devtest::SimulatedUnit>(dir / name, model, dir / (name + ".txt"), 1,
                                                        QStringList{"--link", QString::fromStdString(link)});
    }
    bool StartMonitor() { return sandbox.StartOnPort(monitor, link); }
    // The unit unplugged; true once the monitor said so in its error log.
    bool Unplug(std::unique_ptr<devtest::SimulatedUnit>& unit) {
        unit.reset();
        return WaitFor([&] { return qvtest::FileHolds(ErrorLog(), "Procedure Name: CommCtl_OnComm."); }, 5000);
    }
    std::string ErrorLog() const { return sandbox.Data() + "/ErrorLog.txt"; }
    std::string CallLog() const { return sandbox.Data() + "/CallLogs.txt"; }
    bool Logged(const std::string& name, int ms) {
        return WaitFor([&] { return !LoggedCalls(CallLog(), name).empty(); }, ms);
    }

    qvtest::TempDir dir;
    qvtest::MonitorSandbox sandbox;
    const std::string link;
    QProcess monitor;
};

TEST_F(SerialUnitLost, TheMonitorSaysSoRestsAndResumesWhenTheUnitIsBack) {
    auto unit = PlugIn("first", "");
    ASSERT_FALSE(unit->path().empty());
    ASSERT_TRUE(StartMonitor());
    // Initialised: the clock command has gone out.
    ASSERT_TRUE(WaitFor([&] { return unit->ReceivedText().find('Z') != std::string::npos; }, 30000));
    QThread::msleep(500);

    EXPECT_TRUE(Unplug(unit)) << (std::filesystem::exists(ErrorLog()) ? qvtest::ReadFile(ErrorLog()) : "no error log");
    // No busy loop while the unit is away: a spinning monitor uses about
    // all of the two seconds.
    const double before = CpuSeconds(monitor.processId());
    QThread::msleep(2000);
    EXPECT_LT(CpuSeconds(monitor.processId()) - before, 0.6);

    // The unit's second life plays a call once the monitor initialised it.
    auto back = PlugIn("back", "wait Z\nwait \\r\ndelay 300\nring 1\ncall 1 5551234567 BACK AGAIN\n"
                               "delay 200\nhangup 1\n");
    ASSERT_FALSE(back->path().empty());
    EXPECT_TRUE(WaitFor([&] { return qvtest::FileHolds(CallLog(), "Back Again"); }, 20000)) << back->ReceivedText();
}

// A unit that plays a call as soon as it is back: nothing of it is lost
// while the monitor finds the unit again and sets it up.
TEST_F(SerialUnitLost, TheFirstCallOfAUnitThatIsBackIsLogged) {
    auto unit = PlugIn("first", "");
    ASSERT_FALSE(unit->path().empty());
    ASSERT_TRUE(StartMonitor());
    ASSERT_TRUE(WaitFor([&] { return unit->ReceivedText().find('\r') != std::string::npos; }, 30000));
    QThread::msleep(300);
    ASSERT_TRUE(Unplug(unit));

    auto back = PlugIn("back", "delay 200\nring 2\ncall 2 5551230003 FIRST BACK\ndelay 300\nhangup 2\n");
    ASSERT_FALSE(back->path().empty());
    EXPECT_TRUE(Logged("First Back", 10000)) << back->ReceivedText();
}

// A unit unplugged in the middle of a call that ends while it is away,
// another program's pty under the port's name meanwhile, then the unit back
// under that name, with the line's next call as soon as it is.
TEST_F(SerialUnitLost, TheCallCutShortIsLoggedAForeignDeviceIsLeftAloneAndTheUnitIsTakenBackAtOnce) {
    auto unit = PlugIn("first", "wait Z\nwait \\r\ndelay 300\nring 1\ncall 1 5551230001 CUT SHORT\n");
    ASSERT_FALSE(unit->path().empty());
    ASSERT_TRUE(StartMonitor());
    ASSERT_TRUE(WaitFor([&] { return sandbox.Rows().find("Cut Short") != std::string::npos; }, 30000))
        << unit->ReceivedText();

    ASSERT_TRUE(Unplug(unit));  // while the call is up

    std::filesystem::create_directory(dir / "foreign");
    ForeignDevice foreign(dir / "foreign", link);
    ASSERT_FALSE(foreign.path().empty());
    // Asked once whether it is the unit, then let go.
    ASSERT_TRUE(WaitFor([&] { return foreign.ReceivedText().find('V') != std::string::npos; }, 10000));
    EXPECT_TRUE(WaitFor([&] { return !HoldsDevice(monitor.processId(), foreign.path()); }, 10000));

    // The unit back under the name, the other program still on its pty.
    auto back = PlugIn("back", "delay 300\nring 1\ncall 1 5551230002 BACK AGAIN\ndelay 300\nhangup 1\n");
    ASSERT_FALSE(back->path().empty());
    EXPECT_TRUE(Logged("Back Again", 20000)) << back->ReceivedText();
    // Its end came while the unit was away: the line's next call ends it.
    EXPECT_TRUE(Logged("Cut Short", 5000));
    EXPECT_TRUE(WaitFor([&] { return back->ReceivedText().find('Z') != std::string::npos; }, 5000))
        << "the unit's clock is set again";
    EXPECT_EQ(foreign.ReceivedText().find_first_not_of('V'), std::string::npos) << foreign.ReceivedText();

    Stop(monitor);
    EXPECT_EQ(LoggedCalls(CallLog(), "Cut Short").size(), 1u);
    const std::vector<std::string> again = LoggedCalls(CallLog(), "Back Again");
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(DurationSeconds(again[0]), 0) << again[0];
}

// The lines of the file that hold text (one a line).
std::size_t CountIn(const std::string& path, const std::string& text) {
    if (!std::filesystem::exists(path)) return 0;
    const std::string bytes = qvtest::ReadFile(path);
    std::size_t found = 0;
    for (std::size_t at = bytes.find(text); at != std::string::npos; at = bytes.find(text, at + 1)) ++found;
    return found;
}

// A Whozz Calling 4/8 with memory unplugged in the middle of an answered
// call and plugged in again, its end record after: the call is logged
// once, from its ring to that end.
TEST_F(SerialUnitLost, ACallUnderWayWhileTheUnitIsAwayIsLoggedOnceItsWholeLength) {
    qvtest::WriteFile(sandbox.Data() + "/Quorvane.ini", kMemoryWhozzSettings);
    auto unit = PlugIn("first", "wait Z\nwait \\r\ndelay 300\nring 1\ncall 1 5551230006 WHOLE CALL\n"
                                "delay 200\nanswer 1\n");
    ASSERT_FALSE(unit->path().empty());
    ASSERT_TRUE(StartMonitor());
    ASSERT_TRUE(WaitFor([&] { return sandbox.Rows().find("Whole Call") != std::string::npos; }, 30000))
        << unit->ReceivedText();
    const Clock::time_point rang = Clock::now();
    QThread::msleep(1000);
    ASSERT_TRUE(Unplug(unit));
    QThread::msleep(1000);

    auto back = PlugIn("back", "wait Z\nwait \\r\ndelay 1500\n"
                               "raw 01 I E 0000 G A1 01/15 10:31 PM 5551230006 WHOLE CALL\\r\\n\n");
    ASSERT_FALSE(back->path().empty());
    // Set up again (its clock written), it ends the call 1.5 s later.
    const auto setUp = [&] {
        const std::string heard = back->ReceivedText();
        const std::size_t clock = heard.find('Z');
        return clock != std::string::npos && heard.find('\r', clock) != std::string::npos;
    };
    ASSERT_TRUE(WaitFor(setUp, 20000)) << back->ReceivedText();
    const double lasted = SecondsSince(rang) + 1.5;
    ASSERT_TRUE(WaitFor([&] { return SecondsSince(rang) > lasted; }, 5000));
    EXPECT_TRUE(Logged("Whole Call", 20000)) << back->ReceivedText();
    Stop(monitor);
    const std::vector<std::string> calls = LoggedCalls(CallLog(), "Whole Call");
    ASSERT_EQ(calls.size(), 1u);
    // From the answer, a little after the row showed, to the end record.
    EXPECT_GE(DurationSeconds(calls[0]), static_cast<int>(lasted) - 1) << calls[0];
    EXPECT_LE(DurationSeconds(calls[0]), static_cast<int>(lasted) + 1) << calls[0];
}

// The unit's "stored" script line of a call that began at the moment
// given, on line 1, answered.
std::string StoredLineOf(std::time_t began, int seconds, const std::string& numberAndName) {
    std::tm local{};
    ::localtime_r(&began, &local);
    char when[32];
    std::strftime(when, sizeof when, "%m/%d %H:%M", &local);
    return "stored 1 " + std::string(when) + " in " + std::to_string(seconds) + " 1 " + numberAndName + "\n";
}

// A Whozz Calling 4/8 with memory unplugged in the middle of an answered
// call that ends while it is away; back on its port, the line's next call
// ends the call at the unplug, as far as the PC knows it. The next start's
// download gives the call as the unit kept it: the call is in the log once,
// its whole length, not cut short beside it.
TEST_F(SerialUnitLost, ACallThatEndedWhileTheUnitWasAwayIsLoggedOnceItsWholeLengthByTheNextDownload) {
    qvtest::WriteFile(sandbox.Data() + "/Quorvane.ini",
                      "[Ports]\r\nDrolmHardware=7\r\nHardwareName=Whozz Calling 4 or 8\r\nDrolmPort=1\r\n"
                      "ActiveLines=4\r\nDownLoad=1\r\n[Network]\r\nDrolm_Attached=1\r\n");
    auto unit = PlugIn("first", "wait Z\nwait \\r\ndelay 300\nring 1\ncall 1 5551230007 KEPT CALL\n"
                                "delay 200\nanswer 1\n",
                       7);
    ASSERT_FALSE(unit->path().empty());
    ASSERT_TRUE(StartMonitor());
    ASSERT_TRUE(WaitFor([&] { return sandbox.Rows().find("Kept Call") != std::string::npos; }, 30000))
        << unit->ReceivedText();
    const std::time_t rang = std::time(nullptr);
    QThread::msleep(1000);
    ASSERT_TRUE(Unplug(unit));

    // It hung up 9 s after the answer, while the unit was away.
    auto back = PlugIn("back", StoredLineOf(rang, 9, "5551230007 KEPT CALL") +
                                   "wait Z\nwait \\r\ndelay 500\n"
                                   "ring 1\ncall 1 5551230008 NEXT CALLER\ndelay 300\nhangup 1\n",
                       7);
    ASSERT_FALSE(back->path().empty());
    ASSERT_TRUE(Logged("Next Caller", 30000)) << back->ReceivedText();
    Stop(monitor);

    ASSERT_TRUE(StartMonitor());
    // The download read, logged and erased.
    const auto erased = [&] {
        const std::string heard = back->ReceivedText();
        return std::count(heard.begin(), heard.end(), 'Y') >= 2;
    };
    ASSERT_TRUE(WaitFor(erased, 30000)) << back->ReceivedText();
    Stop(monitor);
    const std::vector<std::string> calls = LoggedCalls(CallLog(), "Kept Call");
    ASSERT_EQ(calls.size(), 1u) << qvtest::ReadFile(CallLog());
    EXPECT_EQ(DurationSeconds(calls[0]), 9) << calls[0];
    EXPECT_EQ(LoggedCalls(CallLog(), "Next Caller").size(), 1u) << qvtest::ReadFile(CallLog());
}

// The monitor started with nothing at the port's name (the unit not
// plugged in): it says so, and takes the unit when it is plugged in.
TEST_F(SerialUnitLost, AUnitPluggedInAfterTheStartIsTakenAndItsCallsLogged) {
    ASSERT_TRUE(StartMonitor());
    const std::string boxes = dir.path() + "/boxes.log";
    ASSERT_TRUE(WaitFor([&] { return qvtest::FileHolds(boxes, "Invalid Port Number"); }, 30000));

    auto unit = PlugIn("late", "wait Z\nwait \\r\ndelay 300\nring 1\ncall 1 5551230005 PLUGGED LATE\n"
                               "delay 200\nhangup 1\n");
    ASSERT_FALSE(unit->path().empty());
    EXPECT_TRUE(Logged("Plugged Late", 20000)) << unit->ReceivedText();
    Stop(monitor);
    EXPECT_EQ(LoggedCalls(CallLog(), "Plugged Late").size(), 1u);
}

// A Whozz Calling 4/8 with memory set to four lines reports calls on lines
// 5, 05 and 6 (a unit set to more lines than the monitor), each followed by
// calls on line 1: each such record is in the error log, the box comes
// once, and the port stays open for every other line's calls.
TEST_F(SerialUnitLost, ALineBeyondTheCountIsLoggedAndBoxedOnceAndTheOtherLinesCallsGoOn) {
    constexpr int kCalls = 30;
    qvtest::WriteFile(sandbox.Data() + "/Quorvane.ini", kMemoryWhozzSettings);
    std::string script = "wait Z\nwait \\r\ndelay 300\n";
    for (int i = 0; i < kCalls; ++i) {
        if (i % 10 == 0) script += std::string("raw ") + (i == 0 ? "05" : i == 10 ? "5" : "06") +
                                   " R 0000 G A0 01/15 10:30 PM\\r\\n\n";
        script += "ring 1\ncall 1 55512" + std::to_string(10000 + i) + " CALLER " + std::to_string(i) +
                  "\nhangup 1\ndelay 30\n";
    }
    auto unit = PlugIn("unit", script);
    ASSERT_FALSE(unit->path().empty());
    ASSERT_TRUE(StartMonitor());
    const std::string last = "Caller " + std::to_string(kCalls - 1);
    EXPECT_TRUE(Logged(last, 30000)) << CountIn(CallLog(), "Caller ") << " of " << kCalls << " calls logged";
    Stop(monitor);

    EXPECT_EQ(CountIn(CallLog(), "Caller "), static_cast<std::size_t>(kCalls));
    EXPECT_EQ(CountIn(ErrorLog(), "Error 9: Line Number Too High in Class CallID.Proc_Whozz."), 3u)
        << qvtest::ReadFile(ErrorLog());
    EXPECT_EQ(CountIn(dir.path() + "/boxes.log", "Processing Calls Stopped\t"), 1u);
}

using SerialCallDuration = SerialUnitLost;

// The window thread held up between the ring and the hang-up (as a slow
// lookup holds it): the call lasts as long as the unit said, not as long as
// the pipeline took to reach its end.
TEST_F(SerialCallDuration, IsTheTimeBetweenTheUnitsRecordsHoweverLongThePipelineStalls) {
    // The unit hangs up when the test says so (digits are no command).
    auto unit = PlugIn("unit", "wait Z\nwait \\r\ndelay 300\nring 1\ncall 1 5551230004 HELD UP\nwait 4242\n"
                               "hangup 1\n");
    ASSERT_FALSE(unit->path().empty());
    // Opened before the monitor takes the port for itself.
    const int toUnit = ::open(unit->path().c_str(), O_WRONLY | O_NOCTTY);
    ASSERT_GE(toUnit, 0);
    ASSERT_TRUE(StartMonitor());
    ASSERT_TRUE(WaitFor([&] { return sandbox.Rows().find("Held Up") != std::string::npos; }, 30000))
        << unit->ReceivedText();

    double lasted = 0;
    bool refused = false;
    {
        HeldWindowThread held(monitor.processId());
        refused = held.refused();
        if (held.held()) {
            const Clock::time_point stalled = Clock::now();
            QThread::msleep(1000);
            EXPECT_EQ(::write(toUnit, "4242", 4), 4);
            lasted = SecondsSince(stalled);
            QThread::msleep(6000);
        }
    }
    ::close(toUnit);
    if (refused) GTEST_SKIP() << "no thread of another process can be held here";
    ASSERT_GT(lasted, 0) << "the window thread was not held";
    EXPECT_TRUE(Logged("Held Up", 10000));
    Stop(monitor);
    const std::vector<std::string> calls = LoggedCalls(CallLog(), "Held Up");
    ASSERT_EQ(calls.size(), 1u);
    // The ring came a little before the row showed.
    EXPECT_GE(DurationSeconds(calls[0]), static_cast<int>(lasted)) << calls[0];
    EXPECT_LE(DurationSeconds(calls[0]), static_cast<int>(lasted) + 1) << calls[0];
}

}  // namespace
