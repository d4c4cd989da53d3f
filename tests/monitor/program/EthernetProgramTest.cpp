// The real monitor and two simulated Ethernet units, each on a host of a
// private network (two network namespaces joined by a veth pair): the
// search, the properties, the toggles and the clock at start, then calls as
// datagrams (every one sent twice, as units do) into the caller list and
// the call log, with the second unit filtered out by the command line.
#include "monitor/devices/ErrorLogGate.h"
#include "tests/monitor/mainwindow/CallLogColumns.h"
#include "tests/support/MonitorSandbox.h"
#include "tests/support/NetLab.h"
#include "tests/support/TestEnv.h"
#include "tools/demo/DemoPhonebook.h"

#include <QDate>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

namespace {

using mainwindow::testing::LogTail;

TEST(EthernetProgram, UnitsFoundConfiguredHeardAndFilteredOverUdp) {
    std::string why;
    auto lab = qvtest::NetLab::Make(2, why);
    if (!lab) GTEST_SKIP() << why;

    qvtest::TempDir dir;
    const qvtest::MonitorSandbox monitorHost(dir);
    const std::string data = monitorHost.Data();
    qvtest::WriteFile(data + "/Quorvane.ini",
                      "[Ports]\r\nDrolmHardware=3\r\nHardwareName=Whozz Calling 2 Ethernet\r\nActiveLines=4\r\n"
                      "[Debug]\r\nHardware=1\r\n");
    std::string error;
    ASSERT_TRUE(demo::AddContact(data + "/contacts.dat",
                                 {{"First", "Petra"}, {"Last", "Lindqvo"}, {"Phone1", "5551234567"}}, error))
        << error;
    // Unit 0A1B2C sends to this PC alone until told to broadcast; the
    // monitor listens to it only. Unit 0A1B2D rings line 3 meanwhile.
    qvtest::WriteFile(dir / "calls.txt",
                      "wait ^^Id-T\ndelay 800\n"
                      "unit 0A1B2C\nring 1\ncall 1 5551234567 CALLER NAME\nanswer 1\ndelay 1000\nhangup 1\ndelay 300\n"
                      "outbound 2 5550001111\ndelay 1000\nhangup 2\ndelay 300\n"
                      "unit 0A1B2D\nring 3\ncall 3 2125550177 OTHER UNIT\ndelay 300\nhangup 3\ndelay 300\n"
                      "unit 0A1B2C\nring 4\ncall 4 4155550123\ndelay 300\nhangup 4\n");
    QProcess& units = lab->Start(
        1, qvtest::BinFolder() + "/unit-sim",
        {"--ethernet", "--model", "3", "--lines", "2", "--unit", "0A1B2C", "--unit", "0A1B2D", "--to",
         QString::fromStdString(lab->Address(0)), "--dest-mac", "001122334455", "--send-twice", "--script",
         QString::fromStdString(dir / "calls.txt"), "--log", QString::fromStdString(dir / "bytes.log")});
    ASSERT_TRUE(units.waitForReadyRead(5000)) << units.readAllStandardError().toStdString();

    // No broadcast address is set: the monitor sends to 255.255.255.255,
    // which inside the lab reaches the units' host and nothing else.
    QProcess& monitor =
        lab->Start(0, monitorHost.Program(), {"unit=0a1b2c"}, monitorHost.Environment(), QProcess::ForwardedChannels);
    ASSERT_TRUE(monitor.waitForStarted(5000));

    const std::string callLog = data + "/CallLogs.txt";
    for (int i = 0; i < 400 && monitorHost.Rows().find("San Francisco") == std::string::npos; ++i)
        QThread::msleep(100);
    QThread::msleep(1500);  // the last call's completion
    monitor.terminate();
    monitor.waitForFinished(5000);
    units.terminate();
    units.waitForFinished(5000);

    // The start-up, in this order: the search; the unit, which sent to this
    // PC alone, told to broadcast; its addresses again and its properties;
    // the clock; the toggles it lacks, each twice.
    const std::string heard = qvtest::SimulatorReceived(dir / "bytes.log");
    const std::regex startup(
        "^\\^\\^IdX\\^\\^IdDFFFFFFFF\\^\\^IdCFFFFFFFFFFFF\\^\\^IdX\\^\\^Id-V\\^\\^Id-Z\\d{8}\\r"
        "\\^\\^Id-S\\^\\^Id-S\\^\\^Id-T\\^\\^Id-T$");
    EXPECT_TRUE(std::regex_match(heard, startup)) << heard;

    const std::string rows = monitorHost.Rows();
    const std::string today = QDate::currentDate().toString("MM/dd").toStdString();
    const std::regex answered("1\\tPetra Lindqvo\\t\\(555\\) 123-4567\\t" + today +
                              "   \\d\\d:\\d\\d[ap]m\\tIn\\t00:01\\tYes\\t  1\\n");
    EXPECT_TRUE(std::regex_search(rows, answered)) << rows;
    EXPECT_NE(rows.find("4\tSan Francisco, CA\t(415) 555-0123\t"), std::string::npos) << rows;
    // The unit this PC does not listen to.
    EXPECT_EQ(rows.find("\n3\t"), std::string::npos) << rows;
    EXPECT_EQ(rows.rfind("3\t", 0), std::string::npos) << rows;

    const std::vector<std::string> lines = qvtest::CrLfLines(qvtest::ReadFile(callLog));
    ASSERT_EQ(lines.size(), 3u) << qvtest::ReadFile(callLog);
    const std::string date = QDate::currentDate().toString("MM/dd/yyyy").toStdString();
    const std::regex head("^" + date + " \\d\\d:\\d\\d[ap]m$");
    for (const std::string& line : lines) EXPECT_TRUE(std::regex_match(line.substr(0, 18), head)) << line;
    EXPECT_EQ(lines[0].substr(18), LogTail("(555) 123-4567", "Petra Lindqvo", "1", "In", "00:01", "Yes", "1"));
    EXPECT_EQ(lines[1].substr(18), LogTail("(555) 000-1111", "Outgoing Call", "2", "Out", "00:01", "", ""));
    EXPECT_EQ(lines[2].substr(18, 60), LogTail("(415) 555-0123", "San Francisco, CA", "4", "In", "", "", "")
                                           .substr(0, 60));
    // Every datagram came twice; the repeats went to the error log.
    EXPECT_TRUE(qvtest::FileHolds(data + "/ErrorLog.txt", "Duplicate Record <U>"));
    EXPECT_TRUE(qvtest::FileHolds(data + "/LogRawData.txt", "[" + lab->Address(1) + "] <U>0A1B2C<S>00204A0A1B2C$01 R "));
    EXPECT_TRUE(qvtest::FileHolds(data + "/LogDownload.txt", "Initializing with ^^Id-S [Sub SmartInit]"));
}

// A unit that reports lines beyond the configured count, many datagrams of
// them: each record is refused, the error log takes the first few lines of
// that unit's minute and counts the rest, and the "Processing Calls Stopped"
// box comes once, whatever line the records name.
TEST(EthernetProgram, ALineAboveTheLineCountShowsItsBoxOnce) {
    std::string why;
    auto lab = qvtest::NetLab::Make(2, why);
    if (!lab) GTEST_SKIP() << why;
    qvtest::TempDir dir;
    const qvtest::MonitorSandbox monitorHost(dir);
    const std::string data = monitorHost.Data();
    qvtest::WriteFile(data + "/Quorvane.ini",
                      "[Ports]\r\nDrolmHardware=3\r\nHardwareName=Whozz Calling 2 Ethernet\r\nActiveLines=2\r\n");
    std::string script = "wait ^^Id-T\ndelay 800\n";
    for (int i = 0; i < 10; ++i) script += "ring 5\nring 6\n";
    script += "delay 300\nring 1\n";
    qvtest::WriteFile(dir / "calls.txt", script);
    QProcess& units = lab->Start(1, qvtest::BinFolder() + "/unit-sim",
                                 {"--ethernet", "--model", "3", "--lines", "2", "--to",
                                  QString::fromStdString(lab->Address(0)), "--script",
                                  QString::fromStdString(dir / "calls.txt")});
    ASSERT_TRUE(units.waitForReadyRead(5000)) << units.readAllStandardError().toStdString();
    QProcess& monitor =
        lab->Start(0, monitorHost.Program(), {}, monitorHost.Environment(), QProcess::ForwardedChannels);
    ASSERT_TRUE(monitor.waitForStarted(5000));
    const auto count = [](const std::string& path, const std::string& what) {
        const std::string text = "\n" + (std::filesystem::exists(path) ? qvtest::ReadFile(path) : "");
        std::size_t found = 0;
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++found;
        return found;
    };
    const std::string errorLog = data + "/ErrorLog.txt";
    const std::string boxLog = dir.path() + "/boxes.log";
    const std::string counted = "are counted, not written";
    // One line a box, its title first.
    const std::string stopped = "\nProcessing Calls Stopped\t";
    for (int i = 0; i < 300 && (count(errorLog, counted) == 0 || count(boxLog, stopped) < 1); ++i)
        QThread::msleep(100);
    QThread::msleep(1000);
    monitor.terminate();
    monitor.waitForFinished(5000);
    units.terminate();
    units.waitForFinished(5000);

    EXPECT_EQ(count(errorLog, "Line Number Too High"), static_cast<std::size_t>(devices::ErrorLogGate::kLinesPerMinute));
    EXPECT_EQ(count(errorLog, counted), 1u);
    EXPECT_EQ(count(boxLog, stopped), 1u) << qvtest::ReadFile(boxLog);
}

}  // namespace
