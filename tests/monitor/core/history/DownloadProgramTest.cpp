// The real monitor, started as a user starts it, with a Whozz Calling 2
// that kept calls while the monitor was not running, on a pseudo-terminal
// and on the network: at start the monitor downloads them, the call log
// gains exactly the new calls, the unit is erased, and the caller list
// shows the last days.
#include "tests/monitor/mainwindow/CallLogColumns.h"
#include "tests/monitor/devices/SimulatedUnit.h"
#include "tests/support/HeldWrites.h"
#include "tests/support/MonitorSandbox.h"
#include "tests/support/NetLab.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TimeZones.h"
#include "tests/support/Waiting.h"

#include <QDate>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

namespace {

using mainwindow::testing::LogTail;

// A call-log line without digits, with its CR LF: the write a held
// monitor is stopped at.
constexpr std::size_t kLogLineBytes = 105;

// How long the monitor waits, once a download has ended, for the unit to
// send no more stored calls before it erases or reads the unit again.
constexpr long long kEraseSettleMs = 8000;

// A call on line 1, played once the unit's clock is set.
constexpr const char* kLiveCall = "delay 300\nring 1\ncall 1 5554440000 LIVE CALLER\ndelay 300\nhangup 1\n";

// A sandboxed monitor whose log ends with a call of yesterday morning, and
// a unit that kept yesterday's calls: the one the log has and three it has
// not (one of them older than the log's last call).
class DownloadProgram : public ::testing::Test {
protected:
    void SetUp() override {
        qvtest::WriteFile(callLog_, before_);
        qvtest::WriteFile(dir_ / "unit.txt",
                          "stored 1 " + day_ + " 07:15 in 45 2 5551238888 NOT YET LOGGED\n"
                          "stored 2 " + day_ + " 08:00 in 30 1 5559870002 LAST LOGGED\n"
                          "stored 1 " + day_ + " 09:15 in 65 3 5551230021 PETRA LINDQVO\n"
                          "stored 2 " + day_ + " 11:02 out 120 0 5550001111\n");
    }
    // A Whozz Calling 2 (ports names it and its port), downloaded at start.
    void WriteSettings(const std::string& ports, const std::string& more = "", int model = 3,
                       bool download = true) {
        qvtest::WriteFile(sandbox_.Data() + "/Quorvane.ini",
                          "[Ports]\r\nDrolmHardware=" + std::to_string(model) + "\r\n" + ports +
                              "ActiveLines=2\r\nDownLoad=" + (download ? "1" : "0") + "\r\n" + more +
                              "[Call Logging]\r\nScrollBack=2\r\n");
    }
    // The serial unit of the model on port 1 of this PC.
    void WriteSerialSettings(int model, const std::string& caption, bool download = true) {
        WriteSettings("HardwareName=" + caption + "\r\nDrolmPort=1\r\n", "[Network]\r\nDrolm_Attached=1\r\n", model,
                      download);
    }
    // Holds the monitor just started at its n-th write of a call-log line
    // and kills it there: n - 1 lines are written, the n-th never is.
    // False (the test skips) where writes cannot be held.
    bool KillAtLogWrite(QProcess& monitor, qvtest::HeldWrites& held, int n) {
        std::string why;
        if (!held.Attach(why)) {
            skipped_ = why;
            return false;
        }
        EXPECT_TRUE(held.HoldAtWrite(callLog_, n, 60000)) << LogLines().size() << " lines";
        ::kill(static_cast<pid_t>(monitor.processId()), SIGKILL);
        monitor.waitForFinished(10000);
        return true;
    }
    // The same for a monitor started on the unit's pty.
    bool KillOnPtyAtLogWrite(devtest::SimulatedUnit& unit, int n) {
        qvtest::HeldWrites held(kLogLineBytes);
        QProcess monitor;
        if (!sandbox_.StartOnPort(monitor, unit.path(), held.InChild())) {
            ADD_FAILURE() << "the monitor did not start";
            return false;
        }
        return KillAtLogWrite(monitor, held, n);
    }
    // Runs the monitor on the unit until done() holds (at most 90 s), a
    // moment more, and ends it as a user does.
    void RunOnPtyUntil(devtest::SimulatedUnit& unit, const std::function<bool()>& done) {
        QProcess monitor;
        ASSERT_TRUE(sandbox_.StartOnPort(monitor, unit.path()));
        for (int i = 0; i < 900 && !done(); ++i) QThread::msleep(100);
        QThread::msleep(300);
        monitor.terminate();
        if (!monitor.waitForFinished(10000)) monitor.kill();
        monitor.waitForFinished();
    }
    // Until the unit heard text.
    void RunUntil(devtest::SimulatedUnit& unit, const std::string& text) {
        const auto heard = [&] { return unit.ReceivedText().find(text) != std::string::npos; };
        RunOnPtyUntil(unit, heard);
        EXPECT_TRUE(heard()) << unit.ReceivedText();
    }
    std::vector<std::string> LogLines() const { return qvtest::CrLfLines(qvtest::ReadFile(callLog_)); }
    // The log gained exactly the three calls it lacked, in time order.
    void ExpectTheNewCallsLogged() const { EXPECT_EQ(qvtest::ReadFile(callLog_), before_ + NewLines()); }
    std::string NewLines() const {
        return date_ + " 07:15am" + LogTail("(555) 123-8888", "Not Yet Logged", "1", "In", "00:45", "Yes", "2") +
               date_ + " 09:15am" + LogTail("(555) 123-0021", "Petra Lindqvo", "1", "In", "01:05", "Yes", "3") +
               date_ + " 11:02am" + LogTail("(555) 000-1111", "Outgoing Call", "2", "Out", "02:00", "", "");
    }
    // The unit's script: the stored calls, then what the case plays.
    void AlsoPlay(const std::string& script) {
        qvtest::WriteFile(dir_ / "unit.txt", qvtest::ReadFile(dir_ / "unit.txt") + script);
    }
    // Runs the monitor against the Whozz Calling 2 on a pty until the unit
    // heard text (at most 90 s), half a second more, and ends it as a user
    // does; what the unit heard, with the time of each byte.
    std::vector<std::pair<long long, char>> RunOnPty(const QStringList& unitArgs, const std::string& text) {
        WriteSettings("HardwareName=Whozz Calling 2\r\nDrolmPort=1\r\n", "[Network]\r\nDrolm_Attached=1\r\n");
        devtest::SimulatedUnit unit(dir_.path(), 3, dir_ / "unit.txt", 1, unitArgs);
        if (unit.path().empty()) return {};
        QProcess monitor;
        if (!sandbox_.StartOnPort(monitor, unit.path())) return {};
        for (int i = 0; i < 900 && unit.ReceivedText().find(text) == std::string::npos; ++i) QThread::msleep(100);
        QThread::msleep(500);
        monitor.terminate();
        if (!monitor.waitForFinished(10000)) monitor.kill();
        monitor.waitForFinished();
        return unit.Received();
    }
    // The same with the Ethernet unit on the other host of a private
    // network, until done() holds (at most 90 s); what the unit heard.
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
        for (int i = 0; i < 900 && !done(); ++i) QThread::msleep(100);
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
    // A caller's call at 9:00 and his next try at 9:01, the unit's only
    // calls, each logged once.
    std::string TwoTries() const {
        return "stored 1 " + day_ + " 09:00 in 30 2 5551237777 TRIES AGAIN\n"
               "stored 1 " + day_ + " 09:01 in 32 2 5551237777 TRIES AGAIN\n";
    }
    void ExpectBothTriesLogged() const {
        std::vector<std::string> minutes;
        for (const std::string& line : LoggedLinesOf("Tries Again")) minutes.push_back(line.substr(11, 7));
        std::sort(minutes.begin(), minutes.end());
        EXPECT_EQ(minutes, (std::vector<std::string>{"09:00am", "09:01am"})) << qvtest::ReadFile(callLog_);
    }
    // The log holds exactly its first line, the three new stored calls
    // and, once, the live call of the caller.
    void ExpectTheNewCallsAndTheLiveOneLogged(const std::string& name) const {
        std::string stored;
        for (const std::string& line : qvtest::CrLfLines(qvtest::ReadFile(callLog_)))
            if (line.find(name) == std::string::npos) stored += line;
        EXPECT_EQ(stored, before_ + NewLines());
        EXPECT_EQ(LoggedLinesOf(name).size(), 1u) << qvtest::ReadFile(callLog_);
    }
    // The unit's calls of yesterday morning, one a minute from 9:00 (at
    // most ten), on lines 1 and 2 in turn.
    std::string StoredCalls(int count) const {
        std::string script;
        for (int i = 0; i < count; ++i)
            script += "stored " + std::to_string(1 + i % 2) + " " + day_ + " 09:0" + std::to_string(i) +
                      " in 20 2 555123000" + std::to_string(i) + " STORED CALLER\n";
        return script;
    }
    // rings: as the model keeps them (a Rochelle keeps none).
    std::string StoredCallLine(int i, const std::string& rings = "2") const {
        return date_ + " 09:0" + std::to_string(i) + "am" +
               LogTail("(555) 123-000" + std::to_string(i), "Stored Caller", std::to_string(1 + i % 2), "In",
                       "00:20", "Yes", rings);
    }
    // The log holds its first line, the unit's first cut calls, the live
    // call, then the unit's other calls: each once.
    void ExpectEveryCallOnceAroundTheLiveOne(int count, int cut) const {
        const std::vector<std::string> lines = LogLines();
        ASSERT_EQ(lines.size(), 2u + count) << qvtest::ReadFile(callLog_);
        EXPECT_EQ(lines[0], before_);
        for (int i = 0; i < count; ++i) EXPECT_EQ(lines[i < cut ? 1 + i : 2 + i], StoredCallLine(i));
        EXPECT_NE(lines[1 + cut].find("Live Caller"), std::string::npos) << lines[1 + cut];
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
    std::string skipped_;  // why a held start could not be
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
    // The PC's next word to the unit (the erase, or a read that confirms
    // the download) waits for the unit's silence after the download's end.
    const std::size_t download = received.find("^^Id-F"), next = received.find("^^Id-", download + 1);
    ASSERT_NE(next, std::string::npos) << received;
    EXPECT_LT(bytes[next].first - bytes[download].first, 5500 + kEraseSettleMs);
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
    // Killed with the first call of minute 100 written, its second not.
    constexpr int kWritten = 201;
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
    WriteSerialSettings(3, "Whozz Calling 2");
    devtest::SimulatedUnit unit(dir_.path(), 3, dir_ / "unit.txt", 1, {"--erase-ms", "200"});
    ASSERT_FALSE(unit.path().empty());

    if (!KillOnPtyAtLogWrite(unit, kWritten + 1)) GTEST_SKIP() << skipped_;
    ASSERT_EQ(LogLines().size(), 1u + kWritten);
    ASSERT_EQ(unit.ReceivedText().find("YY"), std::string::npos);

    RunUntil(unit, "YY@");
    const std::vector<std::string> lines = LogLines();
    ASSERT_EQ(lines.size(), 1u + kCalls);
    for (int i = 0; i < kCalls; ++i) {
        std::snprintf(number, sizeof number, "(555) %03d-%04d", i / 10000, i % 10000);
        EXPECT_NE(lines[1 + static_cast<std::size_t>(i)].find(number), std::string::npos) << lines[1 + i];
    }
}

// A download killed after three of its seven calls; then a start that
// downloads nothing logs a live call, which the unit keeps as well; then
// the next start's download: the four calls the log lacks are written
// (though older than the live one), the live call not again, and only
// then is the unit erased.
TEST_F(DownloadProgram, ADownloadAfterAnInterruptedOneAndALiveCallWritesEveryCallOnce) {
    qvtest::WriteFile(dir_ / "unit.txt", StoredCalls(7) + "wait @F\nwait Z\nwait \\r\n" + kLiveCall);
    WriteSerialSettings(3, "Whozz Calling 2");
    devtest::SimulatedUnit unit(dir_.path(), 3, dir_ / "unit.txt", 1, {"--erase-ms", "200"});
    ASSERT_FALSE(unit.path().empty());

    if (!KillOnPtyAtLogWrite(unit, 4)) GTEST_SKIP() << skipped_;
    ASSERT_EQ(LogLines().size(), 4u);

    WriteSerialSettings(3, "Whozz Calling 2", false);
    RunOnPtyUntil(unit, [&] { return Logged("Live Caller"); });
    ASSERT_TRUE(Logged("Live Caller"));
    ASSERT_EQ(unit.ReceivedText().find("YY"), std::string::npos);

    WriteSerialSettings(3, "Whozz Calling 2");
    RunUntil(unit, "YY@");
    ExpectEveryCallOnceAroundTheLiveOne(7, 3);
}

// The unit unplugged while it sends its memory, after three of its ten
// calls: the three are logged. Back at the port's name it reports a live
// call, which it keeps as well; the next start's download writes the seven
// the log lacks (though older than the live one), the live call not again,
// and only then is the unit erased.
TEST_F(DownloadProgram, ADownloadCutShortByAnUnpluggedUnitThenALiveCallLosesNoCallAtTheNextStart) {
    const std::string link = dir_ / "com1";
    const auto plugIn = [&](const std::string& name, const std::string& script, const QStringList& more) {
        std::filesystem::create_directory(dir_ / name);
        qvtest::WriteFile(dir_ / (name + ".txt"), script);
        return std::make_unique<devtest::SimulatedUnit>(
            dir_ / name, 3, dir_ / (name + ".txt"), 1,
            QStringList{"--link", QString::fromStdString(link), "--erase-ms", "200"} + more);
    };
    WriteSerialSettings(3, "Whozz Calling 2");
    const auto unit = plugIn("first", StoredCalls(10), {"--unplug-after", "3"});
    ASSERT_FALSE(unit->path().empty());
    QProcess monitor;
    ASSERT_TRUE(sandbox_.StartOnPort(monitor, link));
    const std::string errorLog = sandbox_.Data() + "/ErrorLog.txt";
    EXPECT_TRUE(qvtest::WaitFor([&] { return qvtest::FileHolds(errorLog, "Caller ID unit lost"); }, 60000))
        << "the unit was not unplugged: " << unit->ReceivedText();
    EXPECT_TRUE(qvtest::WaitFor([&] { return LogLines().size() >= 4; }, 10000));
    EXPECT_EQ(LogLines().size(), 4u) << qvtest::ReadFile(callLog_);

    const auto back = plugIn("back", StoredCalls(10) + "wait Z\nwait \\r\n" + kLiveCall, {});
    ASSERT_FALSE(back->path().empty());
    const bool live = qvtest::WaitFor([&] { return Logged("Live Caller"); }, 30000);
    monitor.terminate();
    if (!monitor.waitForFinished(10000)) monitor.kill();
    monitor.waitForFinished();
    ASSERT_TRUE(live) << "the unit back did not report its call: " << back->ReceivedText()
                      << "\nerrors: " << qvtest::ReadFile(errorLog) << "\nlog: " << qvtest::ReadFile(callLog_);
    ASSERT_EQ((unit->ReceivedText() + back->ReceivedText()).find("YY"), std::string::npos);

    RunUntil(*back, "YY@");
    ExpectEveryCallOnceAroundTheLiveOne(10, 3);
}

// A caller who tries twice in one minute on the same line (the second time
// answered for 45 s), the monitor killed with the first call written: the
// next start writes the second, for each model that keeps calls.
struct SerialModel {
    int model;
    const char* caption;
    const char* erase;  // what the unit is sent once every call is logged
};

void PrintTo(const SerialModel& m, std::ostream* out) { *out << "model " << m.model << " (" << m.caption << ")"; }

class TwoCallsInAMinute : public DownloadProgram, public ::testing::WithParamInterface<SerialModel> {
protected:
    void StoreTheTwoCalls() {
        qvtest::WriteFile(dir_ / "unit.txt", "stored 1 " + day_ + " 10:15 in 0 3 5551237777 TRIES TWICE\n"
                                             "stored 1 " + day_ + " 10:15 in 45 1 5551237777 TRIES TWICE\n");
    }
    // The log: its first line, then both calls once each.
    void ExpectBothCallsLogged(bool rings) const {
        const std::string at = date_ + " 10:15am";
        EXPECT_EQ(qvtest::ReadFile(callLog_),
                  before_ + at + LogTail("(555) 123-7777", "Tries Twice", "1", "In", "00:00", "", rings ? "3" : "") +
                      at + LogTail("(555) 123-7777", "Tries Twice", "1", "In", "00:45", "Yes", rings ? "1" : ""));
    }
};

TEST_P(TwoCallsInAMinute, TheSecondCallIsLoggedAfterAKillBetweenThem) {
    const SerialModel& m = GetParam();
    StoreTheTwoCalls();
    WriteSerialSettings(m.model, m.caption);
    devtest::SimulatedUnit unit(dir_.path(), m.model, dir_ / "unit.txt", 1, {"--erase-ms", "200"});
    ASSERT_FALSE(unit.path().empty());
    if (!KillOnPtyAtLogWrite(unit, 2)) GTEST_SKIP() << skipped_;
    ASSERT_EQ(LogLines().size(), 2u);
    ASSERT_EQ(unit.ReceivedText().find(m.erase), std::string::npos);

    RunUntil(unit, m.erase);
    ExpectBothCallsLogged(m.model != 1);
}

INSTANTIATE_TEST_SUITE_P(Models, TwoCallsInAMinute,
                         ::testing::Values(SerialModel{1, "Rochelle All Models", "AT_L3\r"},
                                           SerialModel{2, "YES Identifier", "ATL3,1\r"},
                                           SerialModel{3, "Whozz Calling 2", "YY@"},
                                           SerialModel{7, "Whozz Calling 4 or 8", "YY@"}),
                         [](const ::testing::TestParamInfo<SerialModel>& info) {
                             return "Model" + std::to_string(info.param.model);
                         });

// A unit that stops for a while in its download, far longer than the
// quiet that ends one, and then sends the rest of its six calls: they are
// logged too, and only then is the unit erased. One stops for four seconds
// after three calls; one is slow to answer at all (as a unit is on a busy
// machine), two seconds before its first.
class PausedDownload : public DownloadProgram, public ::testing::WithParamInterface<SerialModel> {
protected:
    void ExpectEveryCallLoggedOnceAfterAPause(const char* after, const char* ms) {
        const SerialModel& m = GetParam();
        qvtest::WriteFile(dir_ / "unit.txt", StoredCalls(6));
        WriteSerialSettings(m.model, m.caption);
        devtest::SimulatedUnit unit(dir_.path(), m.model, dir_ / "unit.txt", 1,
                                    {"--erase-ms", "200", "--pause-after", after, "--pause-ms", ms});
        ASSERT_FALSE(unit.path().empty());
        RunUntil(unit, m.erase);
        const std::vector<std::string> lines = LogLines();
        ASSERT_EQ(lines.size(), 7u) << qvtest::ReadFile(callLog_);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(lines[1 + static_cast<std::size_t>(i)], StoredCallLine(i, m.model == 1 ? "" : "2"));
    }
};

TEST_P(PausedDownload, TheCallsAfterThePauseAreLoggedBeforeTheUnitIsErased) {
    ExpectEveryCallLoggedOnceAfterAPause("3", "4000");
}

TEST_P(PausedDownload, AUnitSlowToAnswerHasItsCallsLoggedBeforeItIsErased) {
    ExpectEveryCallLoggedOnceAfterAPause("0", "2000");
}

// A caller's call at 9:00 and his next try at 9:01 on the same line,
// answered for seconds two apart, with the unit pausing between them: the
// rest of the read is matched with the part before it, so the line the
// 9:00 call took cannot stand for the try as well.
TEST_P(PausedDownload, ACallersNextTryAfterThePauseIsLoggedAsACallOfItsOwn) {
    const SerialModel& m = GetParam();
    qvtest::WriteFile(dir_ / "unit.txt", TwoTries());
    WriteSerialSettings(m.model, m.caption);
    devtest::SimulatedUnit unit(dir_.path(), m.model, dir_ / "unit.txt", 1,
                                {"--erase-ms", "200", "--pause-after", "1", "--pause-ms", "4500"});
    ASSERT_FALSE(unit.path().empty());
    RunUntil(unit, m.erase);
    ExpectBothTriesLogged();
}

INSTANTIATE_TEST_SUITE_P(Models, PausedDownload,
                         ::testing::Values(SerialModel{1, "Rochelle All Models", "AT_L3\r"},
                                           SerialModel{2, "YES Identifier", "ATL3,1\r"},
                                           SerialModel{3, "Whozz Calling 2", "YY@"}),
                         [](const ::testing::TestParamInfo<SerialModel>& info) {
                             return "Model" + std::to_string(info.param.model);
                         });

// A call that began before the monitor listened and ends just after the
// unit has sent its stored calls, before their erase: the monitor hears
// only its end, and the unit keeps it. The unit is read again before it is
// erased: the call is logged once, as the unit kept it.
class CallEndingBeforeTheErase : public DownloadProgram, public ::testing::WithParamInterface<SerialModel> {};

TEST_P(CallEndingBeforeTheErase, IsLoggedAsTheUnitKeptIt) {
    const SerialModel& m = GetParam();
    AlsoPlay("ring 1\ncall 1 5557770001 EARLY CALLER\nanswer 1\nwait @F\nhangup 1\n");
    WriteSerialSettings(m.model, m.caption);
    devtest::SimulatedUnit unit(dir_.path(), m.model, dir_ / "unit.txt", 1, {"--erase-ms", "200"});
    ASSERT_FALSE(unit.path().empty());
    RunUntil(unit, m.erase);
    ExpectTheNewCallsAndTheLiveOneLogged("Early Caller");
}

INSTANTIATE_TEST_SUITE_P(Models, CallEndingBeforeTheErase,
                         ::testing::Values(SerialModel{3, "Whozz Calling 2", "YY@"},
                                           SerialModel{7, "Whozz Calling 4 or 8", "YY@"}),
                         [](const ::testing::TestParamInfo<SerialModel>& info) {
                             return "Model" + std::to_string(info.param.model);
                         });

// A caller's three calls of one minute on line 1, answered for 1, 3 and 4
// seconds, all in the log (the last logged live just before the unit was
// read): the download writes none of them again, each record taking the
// line of its own seconds.
TEST_F(DownloadProgram, ACallersCallsOfAMinuteSecondsApartAreNotWrittenAgain) {
    std::string script, logged = before_;
    for (const char* seconds : {"1", "3", "4"}) {
        script += "stored 1 " + day_ + " 09:05 in " + seconds + " 2 5551237777 TRIES AGAIN\n";
        logged += date_ + " 09:05am" +
                  LogTail("(555) 123-7777", "Tries Again", "1", "In", std::string("00:0") + seconds, "Yes", "2");
    }
    qvtest::WriteFile(dir_ / "unit.txt", script);
    qvtest::WriteFile(callLog_, logged);
    WriteSerialSettings(7, "Whozz Calling 4 or 8");
    devtest::SimulatedUnit unit(dir_.path(), 7, dir_ / "unit.txt", 1, {"--erase-ms", "200"});
    ASSERT_FALSE(unit.path().empty());
    RunUntil(unit, "YY@");
    EXPECT_EQ(qvtest::ReadFile(callLog_), logged);
}

// A caller's call at 9:00 downloaded and erased; then his next try at 9:01
// on the same line, alike (both unanswered, or answered for seconds two
// apart): the next start's download logs the try, which no line written
// since the erase can be.
struct NextTry {
    const char* name;
    int firstSeconds, secondSeconds;
};

void PrintTo(const NextTry& t, std::ostream* out) { *out << t.name; }

class CallersNextTry : public DownloadProgram, public ::testing::WithParamInterface<NextTry> {};

TEST_P(CallersNextTry, IsLoggedByTheDownloadAfterTheErase) {
    const NextTry& t = GetParam();
    const auto stored = [&](const char* at, int seconds) {
        return "stored 1 " + day_ + " " + at + " in " + std::to_string(seconds) + " 2 5551237777 TRIES AGAIN\n";
    };
    qvtest::WriteFile(dir_ / "unit.txt", stored("09:00", t.firstSeconds) + "wait YY\nwait @\n" +
                                             stored("09:01", t.secondSeconds));
    WriteSerialSettings(3, "Whozz Calling 2");
    devtest::SimulatedUnit unit(dir_.path(), 3, dir_ / "unit.txt", 1, {"--erase-ms", "200"});
    ASSERT_FALSE(unit.path().empty());
    const auto erased = [&](std::size_t times) {
        return [&unit, times] {
            const std::string text = unit.ReceivedText();
            std::size_t found = 0;
            for (std::size_t at = text.find("YY@"); at != std::string::npos; at = text.find("YY@", at + 1)) ++found;
            return found >= times;
        };
    };
    RunOnPtyUntil(unit, erased(1));
    ASSERT_TRUE(erased(1)()) << unit.ReceivedText();
    ASSERT_EQ(LoggedLinesOf("Tries Again").size(), 1u) << qvtest::ReadFile(callLog_);

    RunOnPtyUntil(unit, erased(2));
    EXPECT_TRUE(erased(2)()) << unit.ReceivedText();
    const std::vector<std::string> lines = LoggedLinesOf("Tries Again");
    ASSERT_EQ(lines.size(), 2u) << qvtest::ReadFile(callLog_);
    EXPECT_EQ(lines[0].substr(11, 7), "09:00am") << lines[0];
    EXPECT_EQ(lines[1].substr(11, 7), "09:01am") << lines[1];
}

INSTANTIATE_TEST_SUITE_P(Tries, CallersNextTry,
                         ::testing::Values(NextTry{"Unanswered", 0, 0}, NextTry{"AnsweredAlike", 30, 32}),
                         [](const ::testing::TestParamInfo<NextTry>& info) { return std::string(info.param.name); });

// The same two calls kept by an Ethernet Whozz Calling 2.
TEST_F(TwoCallsInAMinute, TheSecondCallOfAnEthernetUnitIsLoggedAfterAKillBetweenThem) {
    std::string why;
    auto lab = qvtest::NetLab::Make(2, why);
    if (!lab) GTEST_SKIP() << why;
    StoreTheTwoCalls();
    WriteSettings("HardwareName=Whozz Calling 2 Ethernet\r\n");
    QProcess& units = lab->Start(1, qvtest::BinFolder() + "/unit-sim",
                                 {"--ethernet", "--model", "3", "--lines", "2", "--unit", "0A1B2C", "--to",
                                  QString::fromStdString(lab->Address(0)), "--erase-ms", "200", "--script",
                                  QString::fromStdString(dir_ / "unit.txt"), "--log",
                                  QString::fromStdString(dir_ / "bytes.log")});
    ASSERT_TRUE(units.waitForReadyRead(5000)) << units.readAllStandardError().toStdString();

    qvtest::HeldWrites held(kLogLineBytes);
    QProcess& first = lab->Start(0, sandbox_.Program(), {}, sandbox_.Environment(), QProcess::ForwardedChannels,
                                 held.InChild());
    ASSERT_TRUE(first.waitForStarted(5000));
    if (!KillAtLogWrite(first, held, 2)) GTEST_SKIP() << skipped_;
    ASSERT_EQ(LogLines().size(), 2u);
    ASSERT_EQ(Heard().find("^^Id-Y"), std::string::npos);

    QProcess& again = lab->Start(0, sandbox_.Program(), {}, sandbox_.Environment(), QProcess::ForwardedChannels);
    ASSERT_TRUE(again.waitForStarted(5000));
    const std::string erased = "^^Id-Y^^Id-Y^^Id-@";
    for (int i = 0; i < 900 && Heard().find(erased) == std::string::npos; ++i) QThread::msleep(100);
    QThread::msleep(300);
    again.terminate();
    again.waitForFinished(10000);
    EXPECT_NE(Heard().find(erased), std::string::npos) << Heard();
    ExpectBothCallsLogged(true);
}

std::string LocalDate(const char* format, long daysFromNow) {
    const std::time_t t = std::time(nullptr) + daysFromNow * 86400;
    std::tm local{};
    ::localtime_r(&t, &local);
    char text[16];
    std::strftime(text, sizeof text, format, &local);
    return text;
}

// A monitor whose local midnight comes 40 s after the test starts; the
// environment's own zone is put back at the end.
class AcrossMidnight : public DownloadProgram {
protected:
    void SetUp() override {
        DownloadProgram::SetUp();
        if (const char* zone = std::getenv("TZ")) zone_ = zone;
        offset_ = qvtest::OffsetWhereItIs(0, 40);
        SetZone(qvtest::Zone(offset_));
    }
    void TearDown() override {
        if (zone_)
            ::setenv("TZ", zone_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    static void SetZone(const std::string& zone) {
        ::setenv("TZ", zone.c_str(), 1);
        ::tzset();
    }

    std::optional<std::string> zone_;
    long offset_ = 0;
};

// A call that began at 11:59 pm and ended after midnight is logged with
// the date it began; the unit kept it with three calls of the night, and
// the next morning's download writes those three and not it again.
TEST_F(AcrossMidnight, ACallAcrossMidnightIsDatedByItsStartAndTheNextDownloadTakesTheNightsCalls) {
    // Today here is the day before midnight, the day of the call.
    const std::string callDay = LocalDate("%m/%d/%Y", 0), nightDay = LocalDate("%m/%d", 1),
                      nightDate = LocalDate("%m/%d/%Y", 1);
    qvtest::WriteFile(dir_ / "unit.txt",
                      "wait @F\nat 23:59:52\nring 1\ncall 1 5556660001 LATE CALLER\nanswer 1\nat 00:00:04\n"
                      "hangup 1\n"
                      "stored 2 " + nightDay + " 00:30 in 20 2 5556660002 NIGHT ONE\n"
                      "stored 1 " + nightDay + " 02:15 in 0 4 5556660003 NIGHT TWO\n"
                      "stored 2 " + nightDay + " 06:40 in 15 1 5556660004 NIGHT THREE\n");
    WriteSerialSettings(3, "Whozz Calling 2");
    devtest::SimulatedUnit unit(dir_.path(), 3, dir_ / "unit.txt", 1, {"--erase-ms", "200"});
    ASSERT_FALSE(unit.path().empty());
    RunOnPtyUntil(unit, [&] { return Logged("Late Caller"); });
    const std::vector<std::string> late = LoggedLinesOf("Late Caller");
    ASSERT_EQ(late.size(), 1u) << qvtest::ReadFile(callLog_);
    // It rang before midnight: the monitor was up in time.
    ASSERT_EQ(late[0].substr(11, 7), "11:59pm") << late[0];
    EXPECT_EQ(late[0].substr(0, 10), callDay) << late[0];

    // The next morning, half past seven.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    SetZone(qvtest::Zone(offset_ + 7 * 3600 + 30 * 60 - (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec)));
    RunUntil(unit, "YY@");
    EXPECT_EQ(qvtest::ReadFile(callLog_),
              before_ + late[0] + nightDate + " 12:30am" +
                  LogTail("(555) 666-0002", "Night One", "2", "In", "00:20", "Yes", "2") + nightDate + " 02:15am" +
                  LogTail("(555) 666-0003", "Night Two", "1", "In", "00:00", "", "4") + nightDate + " 06:40am" +
                  LogTail("(555) 666-0004", "Night Three", "2", "In", "00:15", "Yes", "1"));
}

// A Rochelle 2802 that echoes its commands until ATE0 reaches it (the
// echoes come a moment after each command): the echoes are not its answer
// to the model question, its "2802" after them is, so its calls (oldest
// first) are logged in time order.
TEST_F(DownloadProgram, AnEchoing2802sCallsAreLoggedInTimeOrder) {
    WriteSerialSettings(1, "Rochelle All Models");
    devtest::SimulatedUnit unit(dir_.path(), 1, dir_ / "unit.txt", 1, {"--echo-ms", "300"});
    ASSERT_FALSE(unit.path().empty());
    RunUntil(unit, "AT_L3\r");
    EXPECT_EQ(qvtest::ReadFile(callLog_),
              before_ + date_ + " 07:15am" +
                  LogTail("(555) 123-8888", "Not Yet Logged", "1", "In", "00:45", "Yes", "") + date_ + " 09:15am" +
                  LogTail("(555) 123-0021", "Petra Lindqvo", "1", "In", "01:05", "Yes", "") + date_ + " 11:02am" +
                  LogTail("(555) 000-1111", "Outgoing Call", "2", "Out", "02:00", "", ""));
}

}  // namespace
