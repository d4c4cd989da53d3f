// The real monitor and a simulated Ethernet Whozz Calling 2 on the other
// host of a private network, the unit keeping a single call: the start's
// download logs it once (or finds it logged already, by the monitor that
// ran before), reads the unit once more to confirm, and erases it. A unit
// with one call sends the same datagram at every read.
#include "tests/support/MonitorSandbox.h"
#include "tests/support/NetLab.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TimeZones.h"

#include <QDate>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

namespace {

constexpr const char* kErased = "^^Id-Y^^Id-Y^^Id-@";
constexpr const char* kRead = "^^Id-F";

std::size_t Count(const std::string& text, const std::string& part, std::size_t from = 0) {
    std::size_t found = 0;
    for (std::size_t at = text.find(part, from); at != std::string::npos; at = text.find(part, at + 1)) ++found;
    return found;
}

bool WaitFor(const std::function<bool()>& done, int ms) {
    for (int waited = 0; !done() && waited < ms; waited += 50) QThread::msleep(50);
    return done();
}

// This process's time zone, and with it that of the programs it starts,
// until the end of the case.
class ZoneForTheCase {
public:
    void Set(const std::string& zone) {
        if (!saved_) saved_ = std::getenv("TZ") ? std::optional<std::string>(std::getenv("TZ")) : std::string();
        ::setenv("TZ", zone.c_str(), 1);
        ::tzset();
    }
    ~ZoneForTheCase() {
        if (!saved_) return;
        if (saved_->empty())
            ::unsetenv("TZ");
        else
            ::setenv("TZ", saved_->c_str(), 1);
        ::tzset();
    }

private:
    std::optional<std::string> saved_;
};

struct KeptCall {
    const char* name;
    // The monitor that ran before logged the call live, and was ended
    // (SIGTERM) once it had; else the unit kept it while no PC listened.
    bool loggedLiveBefore;
    // The call rang before local midnight and ended after it.
    bool acrossMidnight;

    friend void PrintTo(const KeptCall& k, std::ostream* out) { *out << k.name; }
};

class OneKeptCall : public ::testing::TestWithParam<KeptCall> {
protected:
    std::string Heard() const { return qvtest::SimulatorReceived(dir_ / "bytes.log"); }
    std::string CallLog() const { return qvtest::ReadFile(sandbox_.Data() + "/CallLogs.txt"); }
    QProcess& StartMonitor(qvtest::NetLab& lab) {
        QProcess& monitor =
            lab.Start(0, sandbox_.Program(), {}, sandbox_.Environment(), QProcess::ForwardedChannels);
        EXPECT_TRUE(monitor.waitForStarted(5000));
        return monitor;
    }
    static void End(QProcess& monitor) {
        monitor.terminate();
        if (!monitor.waitForFinished(20000)) monitor.kill();
        monitor.waitForFinished();
    }

    qvtest::TempDir dir_;
    qvtest::MonitorSandbox sandbox_{dir_};
    ZoneForTheCase zone_;
};

TEST_P(OneKeptCall, IsLoggedOnceAndTheUnitErasedAfterOneConfirmingRead) {
    const KeptCall& kept = GetParam();
    std::string why;
    auto lab = qvtest::NetLab::Make(2, why);
    if (!lab) GTEST_SKIP() << why;
    // Midnight 30 s from now: after the first monitor's set-up and download.
    if (kept.acrossMidnight) zone_.Set(qvtest::Zone(qvtest::OffsetWhereItIs(0, 30)));

    std::string script;
    if (kept.loggedLiveBefore) {
        script = "wait ^^Id-F\n";
        script += kept.acrossMidnight ? "at 23:59:57\n" : "delay 500\n";
        script += "ring 2\ncall 2 4155550103 CLARA OYELOWO\nanswer 2\n";
        script += kept.acrossMidnight ? "at 00:00:03\n" : "delay 5000\n";
        script += "hangup 2\n";
    } else {
        const std::string day = QDate::currentDate().addDays(-1).toString("MM/dd").toStdString();
        script = "stored 2 " + day + " 09:15 in 5 1 4155550103 CLARA OYELOWO\n";
    }
    qvtest::WriteFile(dir_ / "unit.txt", script);
    qvtest::WriteFile(sandbox_.Data() + "/Quorvane.ini",
                      "[Ports]\r\nDrolmHardware=3\r\nHardwareName=Whozz Calling 2 Ethernet\r\nActiveLines=2\r\n"
                      "DownLoad=1\r\n[Debug]\r\nHardware=1\r\n");
    QProcess& unit = lab->Start(1, qvtest::BinFolder() + "/unit-sim",
                                {"--ethernet", "--model", "3", "--lines", "2", "--unit", "0A1B2C", "--to",
                                 QString::fromStdString(lab->Address(0)), "--erase-ms", "300", "--script",
                                 QString::fromStdString(dir_ / "unit.txt"), "--log",
                                 QString::fromStdString(dir_ / "bytes.log")});
    ASSERT_TRUE(unit.waitForReadyRead(5000)) << unit.readAllStandardError().toStdString();

    const auto logged = [&] { return CallLog().find("Clara Oyelowo") != std::string::npos; };
    if (kept.loggedLiveBefore) {
        QProcess& before = StartMonitor(*lab);
        ASSERT_TRUE(WaitFor(logged, 90000)) << Heard();
        End(before);
        ASSERT_EQ(Heard().find("^^Id-Y"), std::string::npos) << Heard();
    }

    // The start that downloads the unit's one call.
    const std::size_t from = Heard().size();
    QProcess& monitor = StartMonitor(*lab);
    // Erased, or read more often than the download and its one confirming
    // read need: the unit's answer was not taken.
    WaitFor([&] { return Heard().find(kErased, from) != std::string::npos || Count(Heard(), kRead, from) > 2; },
            90000);
    QThread::msleep(300);
    End(monitor);

    const std::string heard = Heard();
    const std::size_t erased = heard.find(kErased, from);
    ASSERT_NE(erased, std::string::npos) << "the unit was never erased; it heard: " << heard.substr(from);
    EXPECT_EQ(Count(heard.substr(0, erased), kRead, from), 2u) << heard.substr(from);
    const std::string log = CallLog();
    EXPECT_EQ(Count(log, "(415) 555-0103 Clara Oyelowo"), 1u) << log;
    if (kept.acrossMidnight) {
        // Dated by its start, the day before the one the download ran on.
        const std::time_t yesterday = std::time(nullptr) - 86400;
        std::tm local{};
        ::localtime_r(&yesterday, &local);
        char date[32];
        std::strftime(date, sizeof date, "%m/%d/%Y 11:59pm", &local);
        EXPECT_EQ(log.substr(0, 18), std::string(date)) << log;
    }
}

INSTANTIATE_TEST_SUITE_P(Calls, OneKeptCall,
                         ::testing::Values(KeptCall{"StoredWhileNoPcListened", false, false},
                                           KeptCall{"LoggedLiveByTheMonitorBefore", true, false},
                                           KeptCall{"AcrossMidnightLoggedLiveByTheMonitorBefore", true, true}),
                         [](const ::testing::TestParamInfo<KeptCall>& info) { return std::string(info.param.name); });

}  // namespace
