// The real monitor, started as a user starts it, with a Whozz Calling 2
// that kept calls while the monitor was not running, on a pseudo-terminal
// and on the network: at start the monitor downloads them, the call log
// gains exactly the new calls, the unit is erased, and the caller list
// shows the last days.
#include "tests/monitor/mainwindow/CallLogColumns.h"
#include "tests/monitor/devices/SimulatedUnit.h"
#include "tests/support/MonitorSandbox.h"
#include "tests/support/NetLab.h"
#include "tests/support/TestEnv.h"

#include <QDate>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

namespace {

using mainwindow::testing::LogTail;

// A sandboxed monitor whose log ends with a call of yesterday morning, and
// a unit that kept yesterday's calls: two the log has (one older than its
// last, one of its minute) and two it has not.
class DownloadProgram : public ::testing::Test {
protected:
    void SetUp() override {
        qvtest::WriteFile(callLog_, before_);
        qvtest::WriteFile(dir_ / "unit.txt",
                          "stored 1 " + day_ + " 07:15 in 45 2 5551238888 BEFORE CUTOFF\n"
                          "stored 2 " + day_ + " 08:00 in 30 1 5559870002 LAST LOGGED\n"
                          "stored 1 " + day_ + " 09:15 in 65 3 5551230021 PETRA LINDQVO\n"
                          "stored 2 " + day_ + " 11:02 out 120 0 5550001111\n");
    }
    // A Whozz Calling 2 (ports names it and its port), downloaded at start.
    void WriteSettings(const std::string& ports, const std::string& more = "") {
        qvtest::WriteFile(sandbox_.Data() + "/Quorvane.ini", "[Ports]\r\nDrolmHardware=3\r\n" + ports +
                                                                 "ActiveLines=2\r\nDownLoad=1\r\n" + more +
                                                                 "[Call Logging]\r\nScrollBack=2\r\n");
    }
    // The log gained exactly the two new calls, in time order.
    void ExpectTheNewCallsLogged() const {
        EXPECT_EQ(qvtest::ReadFile(callLog_),
                  before_ + date_ + " 09:15am" +
                      LogTail("(555) 123-0021", "Petra Lindqvo", "1", "In", "01:05", "Yes", "3") + date_ +
                      " 11:02am" + LogTail("(555) 000-1111", "Outgoing Call", "2", "Out", "02:00", "", ""));
    }
    // The unit's script: the stored calls, then what the case plays.
    void AlsoPlay(const std::string& script) {
        qvtest::WriteFile(dir_ / "unit.txt", qvtest::ReadFile(dir_ / "unit.txt") + script);
    }
    // Runs the monitor against the Whozz Calling 2 on a pty until the unit
    // heard text (at most 30 s), half a second more, and ends it as a user
    // does; what the unit heard, with the time of each byte.
    std::vector<std::pair<long long, char>> RunOnPty(const QStringList& unitArgs, const std::string& text) {
        WriteSettings("HardwareName=Whozz Calling 2\r\nDrolmPort=1\r\n", "[Network]\r\nDrolm_Attached=1\r\n");
        devtest::SimulatedUnit unit(dir_.path(), 3, dir_ / "unit.txt", 1, unitArgs);
        if (unit.path().empty()) return {};
        QProcess monitor;
        if (!sandbox_.StartOnPort(monitor, unit.path())) return {};
        for (int i = 0; i < 300 && unit.ReceivedText().find(text) == std::string::npos; ++i) QThread::msleep(100);
        QThread::msleep(500);
        monitor.terminate();
        if (!monitor.waitForFinished(10000)) monitor.kill();
        monitor.waitForFinished();
        return unit.Received();
    }
    // The same with the Ethernet unit on the other host of a private
    // network, until done() holds (at most 30 s); what the unit heard.
    std::string RunOnNetwork(qvtest::NetLab& lab, const QStringList& unitArgs, const std::function<bool()>& done) {
        WriteSettings("HardwareName=Whozz Calling 2 Ethernet\r\n");
        QProcess& units = lab.Start(1, qvtest::BinFolder() + "/unit-sim",
                                    QStringList{"--ethernet", "--model", "3", "--lines", "2", "--unit", "0A1B2C", "--to",
                                                QString::fromStdString(lab.Address(0)), "--script",
                                                QString::fromStdString(dir_ / "unit.txt"), "--log",
                                                QString::fromStdString(dir_ / "bytes.log")} +
                                        unitArgs);
        if (!units.waitForReadyRead(5000)) return units.readAllStandardError().toStdString();
        QProcess& monitor =
            lab.Start(0, sandbox_.Program(), {}, sandbox_.Environment(), QProcess::ForwardedChannels);
        if (!monitor.waitForStarted(5000)) return {};
        for (int i = 0; i < 300 && !done(); ++i) QThread::msleep(100);
        QThread::msleep(500);
        monitor.terminate();
        monitor.waitForFinished(10000);
        units.terminate();
        units.waitForFinished(5000);
        return Heard();
    }
    std::string Heard() const { return qvtest::SimulatorReceived(dir_ / "bytes.log"); }
    // The log's lines that name the caller.
    std::vector<std::string> LoggedLinesOf(const std::string& name) const {
        std::vector<std::string> found;
        for (const std::string& line : qvtest::CrLfLines(qvtest::ReadFile(callLog_)))
            if (line.find(name) != std::string::npos) found.push_back(line);
        return found;
    }
    bool Logged(const std::string& name) const { return !LoggedLinesOf(name).empty(); }
    // The log holds exactly its first line, the two new stored calls and,
    // once, the live call of the caller.
    void ExpectTheNewCallsAndTheLiveOneLogged(const std::string& name) const {
        std::string stored;
        for (const std::string& line : qvtest::CrLfLines(qvtest::ReadFile(callLog_)))
            if (line.find(name) == std::string::npos) stored += line;
        EXPECT_EQ(stored, before_ + date_ + " 09:15am" +
                              LogTail("(555) 123-0021", "Petra Lindqvo", "1", "In", "01:05", "Yes", "3") + date_ +
                              " 11:02am" + LogTail("(555) 000-1111", "Outgoing Call", "2", "Out", "02:00", "", ""));
        EXPECT_EQ(LoggedLinesOf(name).size(), 1u) << qvtest::ReadFile(callLog_);
    }
    static std::string Text(const std::vector<std::pair<long long, char>>& bytes) {
        std::string text;
        for (const auto& b : bytes) text += b.second;
        return text;
    }

    std::string Row(const std::string& line, const std::string& name, const std::string& number,
                    const std::string& time, const std::string& rest) const {
        return line + "\t" + name + "\t" + number + "\t" + day_ + "   " + time + "\tIn\t" + rest + "\n";
    }

    qvtest::TempDir dir_;
    qvtest::MonitorSandbox sandbox_{dir_};
    const QDate yesterday_ = QDate::currentDate().addDays(-1);
    const std::string day_ = yesterday_.toString("MM/dd").toStdString();
    const std::string date_ = yesterday_.toString("MM/dd/yyyy").toStdString();
    const std::string callLog_ = sandbox_.Data() + "/CallLogs.txt";
    const std::string before_ =
        date_ + " 08:00am" + LogTail("(555) 987-0002", "Last Logged", "2", "In", "00:30", "Yes", "1");
};

TEST_F(DownloadProgram, StoredCallsAreDownloadedAtStartAndTheUnitErased) {
    // Erased: both "Y" of the erase, and the "@" that answers the unit's "OK".
    const std::string received = Text(RunOnPty({"--erase-ms", "200"}, "YY@"));
    const std::size_t download = received.find("@F\r\n"), erase = received.find("YY@");
    ASSERT_NE(download, std::string::npos) << received;
    ASSERT_NE(erase, std::string::npos) << received;
    EXPECT_LT(download, erase);
    ExpectTheNewCallsLogged();
    // The history at start: the incoming calls of the last two days.
    const std::string rows = sandbox_.Rows();
    EXPECT_NE(rows.find(Row("2", "Last Logged", "(555) 987-0002", "08:00am", "00:30\tYes\t  1")), std::string::npos)
        << rows;
    EXPECT_NE(rows.find(Row("1", "Petra Lindqvo", "(555) 123-0021", "09:15am", "01:05\tYes\t  3")),
              std::string::npos)
        << rows;
    EXPECT_EQ(rows.find("Outgoing Call"), std::string::npos) << rows;
}

// The Ethernet unit on a host of a private network: the same calls come
// as datagrams, and the erase is the unit's two "-Y" and the "-@" after
// its "OK".
TEST_F(DownloadProgram, AnEthernetUnitsStoredCallsAreDownloadedAtStart) {
    std::string why;
    auto lab = qvtest::NetLab::Make(2, why);
    if (!lab) GTEST_SKIP() << why;
    RunOnNetwork(*lab, {"--erase-ms", "200"}, [&] { return Heard().find("^^Id-Y^^Id-Y^^Id-@") != std::string::npos; });
    const std::string received = Heard();
    const std::size_t download = received.find("^^Id-F\r"), erase = received.find("^^Id-Y^^Id-Y^^Id-@");
    ASSERT_NE(download, std::string::npos) << received;
    ASSERT_NE(erase, std::string::npos) << received;
    EXPECT_LT(download, erase);
    ExpectTheNewCallsLogged();
    const std::string rows = sandbox_.Rows();
    EXPECT_NE(rows.find(Row("1", "Petra Lindqvo", "(555) 123-0021", "09:15am", "01:05\tYes\t  3")),
              std::string::npos)
        << rows;
}

// The unit goes on reporting the calls on its lines while it sends its
// memory (here 300 ms after the request, within the wait for its end):
// the call is a call, logged once, and the stored ones are logged as
// ever before the unit is erased.
TEST_F(DownloadProgram, ACallDuringTheDownloadIsLoggedAsACall) {
    AlsoPlay("wait @F\ndelay 300\nring 2\ncall 2 5551112222 LIVE CALLER\ndelay 200\nhangup 2\n");
    const std::string received = Text(RunOnPty({"--erase-ms", "200"}, "YY@"));
    ASSERT_NE(received.find("YY@"), std::string::npos) << received;
    ExpectTheNewCallsAndTheLiveOneLogged("Live Caller");
}

// The Ethernet unit's call two seconds into the download: logged once, and
// it does not hold the download open (which ends four seconds after the
// stored calls, not after the live one's last datagram).
TEST_F(DownloadProgram, ACallDuringAnEthernetDownloadIsLoggedAsACall) {
    std::string why;
    auto lab = qvtest::NetLab::Make(2, why);
    if (!lab) GTEST_SKIP() << why;
    AlsoPlay("wait ^^Id-F\ndelay 2000\nring 2\ncall 2 5551112222 LIVE CALLER\ndelay 200\nhangup 2\n");
    const std::string received = RunOnNetwork(
        *lab, {"--erase-ms", "200"}, [&] { return Heard().find("^^Id-Y^^Id-Y^^Id-@") != std::string::npos; });
    ASSERT_NE(received.find("^^Id-Y^^Id-Y^^Id-@"), std::string::npos) << received;
    ExpectTheNewCallsAndTheLiveOneLogged("Live Caller");
    const auto bytes = devtest::ReadByteLog(dir_ / "bytes.log");
    const std::size_t download = received.find("^^Id-F"), erase = received.find("^^Id-Y");
    const long long erasedAfter = bytes[erase].first - bytes[download].first;
    EXPECT_LT(erasedAfter, 5500);
}

// A call while the unit erases (it takes three seconds here), from a
// caller whose name holds "OK": a call, and the erase is confirmed only
// after the unit's own "OK".
TEST_F(DownloadProgram, ACallDuringTheEraseIsLoggedAndTheEraseWaitsForTheUnit) {
    AlsoPlay("wait YY\ndelay 300\nring 2\ncall 2 5551113333 COOK JOHN\ndelay 200\nhangup 2\n");
    const auto bytes = RunOnPty({"--erase-ms", "3000"}, "YY@");
    const std::string received = Text(bytes);
    const std::size_t erase = received.find("YY@");
    ASSERT_NE(erase, std::string::npos) << received;
    EXPECT_GE(bytes[erase + 2].first - bytes[erase + 1].first, 2900);
    ExpectTheNewCallsAndTheLiveOneLogged("Cook John");
}

// An Ethernet unit that never confirms its erase: its calls meanwhile are
// calls.
TEST_F(DownloadProgram, ACallWhileAnEthernetUnitErasesIsLogged) {
    std::string why;
    auto lab = qvtest::NetLab::Make(2, why);
    if (!lab) GTEST_SKIP() << why;
    AlsoPlay("wait ^^Id-Y^^Id-Y\ndelay 500\nring 2\ncall 2 5551113333 COOK JOHN\ndelay 200\nhangup 2\n");
    const std::string received = RunOnNetwork(*lab, {"--erase-ms", "600000"}, [&] {
        return Heard().find("^^Id-Y^^Id-Y") != std::string::npos && Logged("Cook John");
    });
    ASSERT_NE(received.find("^^Id-Y^^Id-Y"), std::string::npos) << received;
    EXPECT_EQ(received.find("^^Id-@"), std::string::npos) << received;
    ExpectTheNewCallsAndTheLiveOneLogged("Cook John");
}

// The monitor killed while it writes a download's calls (two calls a
// minute), just after the first call of a minute, then started again
// against the same unit: every stored call is in the log once, and only
// then is the unit erased.
TEST_F(DownloadProgram, ADownloadKilledWhileItWritesLosesNoCallWhenStartedAgain) {
    const QDate before = QDate::currentDate().addDays(-2);
    const std::string day = before.toString("MM/dd").toStdString();
    qvtest::WriteFile(callLog_, before.addDays(-1).toString("MM/dd/yyyy").toStdString() + " 08:00am" +
                                    LogTail("(555) 987-0002", "Last Logged", "2", "In", "00:30", "Yes", "1"));
    constexpr int kCalls = 400;
    std::string script;
    char number[16];
    for (int i = 0; i < kCalls; ++i) {
        std::snprintf(number, sizeof number, "555%07d", i);
        const int minute = i / 2;
        char when[16];
        std::snprintf(when, sizeof when, "%02d:%02d", minute / 60, minute % 60);
        script += "stored " + std::to_string(1 + i % 2) + " " + day + " " + when + " in 10 1 " + number + " CALLER\n";
    }
    qvtest::WriteFile(dir_ / "unit.txt", script);
    WriteSettings("HardwareName=Whozz Calling 2\r\nDrolmPort=1\r\n", "[Network]\r\nDrolm_Attached=1\r\n");
    devtest::SimulatedUnit unit(dir_.path(), 3, dir_ / "unit.txt", 1, {"--erase-ms", "200"});
    ASSERT_FALSE(unit.path().empty());
    const auto start = [&](QProcess& monitor) { return sandbox_.StartOnPort(monitor, unit.path()); };
    const auto logLines = [&] { return qvtest::CrLfLines(qvtest::ReadFile(callLog_)); };

    QProcess first;
    ASSERT_TRUE(start(first));
    for (int i = 0; i < 3000 && logLines().size() < 20; ++i) QThread::msleep(10);
    // Stopped now and then until the log ends just after a minute's first
    // call, then killed there.
    bool killed = false;
    for (int i = 0; i < 2000 && !killed && first.state() == QProcess::Running; ++i) {
        ::kill(static_cast<pid_t>(first.processId()), SIGSTOP);
        const std::string text = qvtest::ReadFile(callLog_);
        const std::size_t calls = qvtest::CrLfLines(text).size() - 1;
        if (text.ends_with("\r\n") && calls % 2 == 1 && calls < kCalls) {
            ::kill(static_cast<pid_t>(first.processId()), SIGKILL);
            killed = true;
        } else {
            ::kill(static_cast<pid_t>(first.processId()), SIGCONT);
            QThread::usleep(300);
        }
    }
    first.waitForFinished(10000);
    ASSERT_TRUE(killed) << logLines().size() << " lines";
    ASSERT_EQ(unit.ReceivedText().find("YY"), std::string::npos);

    QProcess again;
    ASSERT_TRUE(start(again));
    for (int i = 0; i < 600 && unit.ReceivedText().find("YY@") == std::string::npos; ++i) QThread::msleep(100);
    QThread::msleep(300);
    again.terminate();
    if (!again.waitForFinished(10000)) again.kill();
    again.waitForFinished();

    EXPECT_NE(unit.ReceivedText().find("YY@"), std::string::npos);
    const std::vector<std::string> lines = logLines();
    ASSERT_EQ(lines.size(), 1u + kCalls);
    for (int i = 0; i < kCalls; ++i) {
        std::snprintf(number, sizeof number, "(555) %03d-%04d", i / 10000, i % 10000);
        EXPECT_NE(lines[1 + static_cast<std::size_t>(i)].find(number), std::string::npos) << lines[1 + i];
    }
}

}  // namespace
