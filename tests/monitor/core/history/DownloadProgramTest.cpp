// The real monitor, started as a user starts it, with a Whozz Calling 2
// that kept calls while the monitor was not running, on a pseudo-terminal
// and on the network: at start the monitor downloads them, the call log
// gains exactly the new calls, the unit is erased, and the caller list
// shows the last days.
#include "tests/monitor/core/mainwindow/CallLogColumns.h"
#include "tests/monitor/devices/SimulatedUnit.h"
#include "tests/support/MonitorSandbox.h"
#include "tests/support/NetLab.h"
#include "tests/support/TestEnv.h"

#include <QDate>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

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
    WriteSettings("HardwareName=Whozz Calling 2\r\nDrolmPort=1\r\n", "[Network]\r\nDrolm_Attached=1\r\n");
    devtest::SimulatedUnit unit(dir_.path(), 3, dir_ / "unit.txt", 1, {"--erase-ms", "200"});
    ASSERT_FALSE(unit.path().empty());

    QProcessEnvironment env = sandbox_.Environment();
    env.insert("QUORVANE_COM1", QString::fromStdString(unit.path()));
    QProcess monitor;
    monitor.setProcessEnvironment(env);
    monitor.setProcessChannelMode(QProcess::ForwardedChannels);
    monitor.start(QString::fromStdString(sandbox_.Program()), {});
    ASSERT_TRUE(monitor.waitForStarted(5000));
    // Erased: both "Y" of the erase, and the "@" that answers the unit's "OK".
    for (int i = 0; i < 300 && unit.ReceivedText().find("YY@") == std::string::npos; ++i) QThread::msleep(100);
    QThread::msleep(500);
    monitor.terminate();
    if (!monitor.waitForFinished(10000)) monitor.kill();
    monitor.waitForFinished();

    const std::string received = unit.ReceivedText();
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
    WriteSettings("HardwareName=Whozz Calling 2 Ethernet\r\n");
    QProcess& units = lab->Start(1, qvtest::BinFolder() + "/unit-sim",
                                 {"--ethernet", "--model", "3", "--lines", "2", "--unit", "0A1B2C", "--to",
                                  QString::fromStdString(lab->Address(0)), "--script",
                                  QString::fromStdString(dir_ / "unit.txt"), "--log",
                                  QString::fromStdString(dir_ / "bytes.log"), "--erase-ms", "200"});
    ASSERT_TRUE(units.waitForReadyRead(5000)) << units.readAllStandardError().toStdString();
    QProcess& monitor = lab->Start(0, sandbox_.Program(), {}, sandbox_.Environment(), QProcess::ForwardedChannels);
    ASSERT_TRUE(monitor.waitForStarted(5000));
    const auto heard = [&] { return qvtest::SimulatorReceived(dir_ / "bytes.log"); };
    for (int i = 0; i < 300 && heard().find("^^Id-Y^^Id-Y^^Id-@") == std::string::npos; ++i) QThread::msleep(100);
    QThread::msleep(500);
    monitor.terminate();
    monitor.waitForFinished(10000);
    units.terminate();
    units.waitForFinished(5000);

    const std::string received = heard();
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

}  // namespace
