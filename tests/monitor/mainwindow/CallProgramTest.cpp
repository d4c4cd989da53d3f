// The real monitor, offscreen in a sandbox, against the unit simulator on a
// pseudo-terminal: calls travel from the unit to the caller list, the call
// log and, for a blocked caller, back to the unit as the block command; the
// settings a driver reads change what it does with the unit's records.
#include "CallLogColumns.h"
#include "ProgramSandbox.h"
#include "tests/monitor/devices/SimulatedUnit.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TimeZones.h"
#include "tools/demo/DemoPhonebook.h"

#include <QDate>
#include <QDateTime>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>

namespace {

namespace fs = std::filesystem;
using mainwindow::testing::LogTail;

bool Contains(const std::string& path, const std::string& text) {
    return fs::exists(path) && qvtest::ReadFile(path).find(text) != std::string::npos;
}

std::string TextOf(const std::string& path) { return fs::exists(path) ? qvtest::ReadFile(path) : ""; }

void Stop(QProcess& process) {
    process.terminate();
    if (!process.waitForFinished(5000)) process.kill();
    process.waitForFinished();
}

// A data folder, program folder and home of their own, the monitor's
// settings file and the unit's script; the monitor's port 1 is the unit.
class MonitorRun {
public:
    explicit MonitorRun(const std::string& ini) {
        for (const auto& folder : {data, bin}) fs::create_directories(folder);
        // The monitor reads "NPA.txt" beside its binary: a copy of it here.
        fs::copy_file(qvtest::BinFolder() + "/QuorvaneDrolm", bin + "/QuorvaneDrolm");
        qvtest::WriteFile(bin + "/NPA.txt", "212 New York, NY\r\n415 San Francisco, CA\r\n");
        qvtest::WriteFile(data + "/Quorvane.ini", ini);
    }

    // Plays the script on a 4-line unit of the model and runs the monitor
    // until done() (at most 30 s) and a little longer.
    void Run(const std::string& script, const std::function<bool()>& done, int model = 4) {
        qvtest::WriteFile(dir / "calls.txt", script);
        devtest::SimulatedUnit sim(dir.path(), model, dir / "calls.txt", 1, {"--lines", "4"});
        ASSERT_FALSE(sim.path().empty());
        QProcessEnvironment env = mainwindow::testing::SandboxEnvironment(dir);
        env.insert("QUORVANE_CALLER_LIST_LOG", QString::fromStdString(rows));
        if (!zone.empty()) env.insert("TZ", QString::fromStdString(zone));
        QProcess monitor;
        monitor.setProcessEnvironment(env);
        monitor.setProcessChannelMode(QProcess::ForwardedChannels);
        monitor.start(QString::fromStdString(bin + "/QuorvaneDrolm"), {});
        ASSERT_TRUE(monitor.waitForStarted(5000));
        for (int i = 0; i < 300 && !done(); ++i) QThread::msleep(100);
        QThread::msleep(300);
        Stop(monitor);
        unitReceived = sim.ReceivedText();
    }

    qvtest::TempDir dir;
    const std::string common = dir / "common", data = common + "/Quorvane Software/Quorvane Verasco";
    const std::string bin = dir / "bin";
    const std::string callLog = data + "/CallLogs.txt", rows = dir / "rows.log";
    std::string zone;  // the monitor's TZ, when not the test's
    std::string unitReceived;
};

// A 4/8-line unit on port 1; more lines for its sections when given.
std::string Settings(const std::string& ports = "", const std::string& more = "") {
    return "[Ports]\r\nDrolmHardware=4\r\nHardwareName=Whozz Calling 4 or 8\r\nDrolmPort=1\r\nActiveLines=4\r\n" +
           ports + "[Network]\r\nDrolm_Attached=1\r\n" + more;
}
// The monitor takes records only once the unit's clock is set.
const std::string kInitialised = "wait Z\nwait \\r\ndelay 300\n";

TEST(CallProgram, CallsFromTheUnitReachListLogAndBlockCommand) {
    MonitorRun run(Settings());
    qvtest::WriteFile(run.data + "/block.txt", "3125550199\r\n");
    std::string error;
    ASSERT_TRUE(demo::AddContact(run.data + "/contacts.dat",
                                 {{"First", "Petra"}, {"Last", "Lindqvo"}, {"Phone1", "5551234567"}}, error))
        << error;
    run.Run(kInitialised +
                "ring 2\ncall 2 5551234567 CALLER NAME\nanswer 2\ndelay 1100\nhangup 2\ndelay 300\n"
                "ring 3\ncall 3 4155550123\ndelay 300\nhangup 3\ndelay 300\n"
                "ring 4\ncall 4 3125550199 SPAM CALLER\nwait W04\\r\nhangup 4\n",
            [&] { return Contains(run.callLog, "San Francisco") && Contains(run.rows, "Spam Caller"); });

    const std::string rows = TextOf(run.rows);
    const std::string today = QDate::currentDate().toString("MM/dd").toStdString();
    const std::regex answered("2\\tPetra Lindqvo\\t\\(555\\) 123-4567\\t" + today +
                              "   \\d\\d:\\d\\d[ap]m\\tIn\\t00:01\\tYes\\t  1\\n");
    EXPECT_TRUE(std::regex_search(rows, answered)) << rows;
    EXPECT_NE(rows.find("3\tSan Francisco, CA\t(415) 555-0123\t"), std::string::npos) << rows;

    const std::string log = TextOf(run.callLog);
    const std::string date = QDate::currentDate().toString("MM/dd/yyyy").toStdString();
    const std::regex head("^" + date + " \\d\\d:\\d\\d[ap]m$");
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; (end = log.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(log.substr(start, end + 2 - start));
    ASSERT_GE(lines.size(), 2u) << log;
    EXPECT_TRUE(std::regex_match(lines[0].substr(0, 18), head)) << lines[0];
    EXPECT_EQ(lines[0].substr(18), LogTail("(555) 123-4567", "Petra Lindqvo", "2", "In", "00:01", "Yes", "1"));
    EXPECT_EQ(lines[1].substr(18, 60), LogTail("(415) 555-0123", "San Francisco, CA", "3", "In", "", "", "")
                                           .substr(0, 60));
    EXPECT_NE(run.unitReceived.find("W04\r"), std::string::npos);
}

// The unit's clock more than half a day ahead of the PC's: at five in the
// morning here, the unit times its call 10:30 pm. The call began today on
// this PC, and both its row and its log line say so.
TEST(CallProgram, ACallTimedHalfADayAheadOfThePcIsLoggedOnTheDayOfItsRow) {
    MonitorRun run(Settings());
    const long offset = qvtest::OffsetWhereItIs(5 * 3600, 0);
    run.zone = qvtest::Zone(offset);
    run.Run(qvtest::ReadFile(qvtest::SourceFolder() + "/tests/data/devices/unit-calls/whozz48.sim"),
            [&] { return Contains(run.callLog, "\r\n"); });
    const QDateTime here = QDateTime::currentDateTimeUtc().addSecs(offset);
    const std::string today = here.toString("MM/dd/yyyy").toStdString();
    EXPECT_NE(TextOf(run.rows).find("2\tCaller Name\t(555) 123-4567\t" + today.substr(0, 5) + "   10:30pm\t"),
              std::string::npos)
        << TextOf(run.rows);
    const std::string log = TextOf(run.callLog);
    ASSERT_EQ(log.size(), 105u) << log;
    EXPECT_EQ(log.substr(0, 18), today + " 10:30pm") << log;
    // Up to the direction column.
    EXPECT_EQ(log.substr(18, 68), LogTail("(555) 123-4567", "Caller Name", "2", "In", "", "", "").substr(0, 68));
}

// [Ports] IgnoreBlocked: a call the unit blocked itself ("I B") is not
// listed, alerted or logged; the call after it is.
TEST(CallProgram, IgnoreBlockedReachesTheDriver) {
    MonitorRun run(Settings("IgnoreBlocked=1\r\n"));
    run.Run(kInitialised +
                "ring 2\nblocked 2 3125550199 SPAM CALLER\ndelay 300\nhangup 2\ndelay 300\n"
                "ring 3\ncall 3 4155550123\ndelay 300\nhangup 3\n",
            [&] { return Contains(run.callLog, "San Francisco"); });
    const std::string log = TextOf(run.callLog);
    ASSERT_NE(log.find("San Francisco"), std::string::npos) << log;
    EXPECT_EQ(log.size(), 105u) << log;
    EXPECT_EQ(TextOf(run.rows).find("555-0199"), std::string::npos) << TextOf(run.rows);
    EXPECT_EQ(TextOf(run.rows).find("Spam"), std::string::npos) << TextOf(run.rows);
}

// [Debug] Hardware: every record of the unit goes to "LogRawData.txt",
// stamped with the time and two blanks.
TEST(CallProgram, DebugHardwareWritesTheRawDataLog) {
    MonitorRun run(Settings("", "[Debug]\r\nHardware=1\r\n"));
    run.Run(kInitialised + "ring 2\ncall 2 5551234567 CALLER NAME\ndelay 300\nhangup 2\n",
            [&] { return Contains(run.callLog, "\r\n"); });
    const std::string raw = TextOf(run.data + "/LogRawData.txt");
    // The properties reply, then the call's three records.
    const std::regex stamped("^(\\d\\d:\\d\\d:\\d\\d:\\d\\d\\d  [^\\r\\n]+\\r\\n)+$");
    EXPECT_TRUE(std::regex_match(raw, stamped)) << raw;
    EXPECT_NE(raw.find("  V4.2 cdoAEXu 01 4\r\n"), std::string::npos) << raw;
    EXPECT_NE(raw.find("  02 R 0000 G A0 "), std::string::npos) << raw;
    EXPECT_TRUE(std::regex_search(raw, std::regex("  02 I S 0000 G A1 \\d\\d/\\d\\d \\d\\d:\\d\\d [AP]M "
                                                  "5551234567 CALLER NAME\\r\\n")))
        << raw;
    EXPECT_NE(raw.find("  02 I E 0000 G A1 "), std::string::npos) << raw;
}

}  // namespace
