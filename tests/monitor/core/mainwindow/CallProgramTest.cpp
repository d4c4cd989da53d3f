// The real monitor, offscreen in a sandbox, against the unit simulator on a
// pseudo-terminal: calls travel from the unit to the caller list, the call
// log and, for a blocked caller, back to the unit as the block command.
#include "CallLogColumns.h"
#include "ProgramSandbox.h"
#include "tests/support/TestEnv.h"
#include "tools/demo/DemoPhonebook.h"

#include <QDate>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

namespace {

namespace fs = std::filesystem;
using mainwindow::testing::LogTail;

// A missing file counts as not containing the text, so the polling loop below can ask before the
// monitor has written anything.
bool Contains(const std::string& path, const std::string& text) {
    return fs::exists(path) && qvtest::ReadFile(path).find(text) != std::string::npos;
}

// The bytes the simulator logged ("ms hex" a line) as text.
std::string ReceivedText(const std::string& log) {
    // Each logged line is a time in milliseconds and one byte in hex; the time is read and
    // dropped, and base-16 stoi turns the hex into the byte, so "0d" becomes a carriage return.
    std::string text;
    // A log the simulator never wrote reads as empty, giving empty text rather than an exception.
    std::istringstream in(fs::exists(log) ? qvtest::ReadFile(log) : "");
    long long ms = 0;
    std::string hex;
    while (in >> ms >> hex) text += static_cast<char>(std::stoi(hex, nullptr, 16));
    return text;
}

// The process is asked to end first and is only killed if it is still running after 5 seconds.
void Stop(QProcess& process) {
    process.terminate();
    if (!process.waitForFinished(5000)) process.kill();
    // This last wait collects the ended process, so both programs are gone before their files are
    // read.
    process.waitForFinished();
}

// Starts the unit simulator and lets it report its pseudo-terminal, starts the monitor binary on
// that terminal, polls until the calls show up, and then checks the caller-list rows, the call log
// and the bytes the unit received.
TEST(CallProgram, CallsFromTheUnitReachListLogAndBlockCommand) {
    qvtest::TempDir dir;
    // The data folder sits under the common folder, the layout the monitor looks in for its
    // settings, block list and contacts.
    const std::string common = dir / "common", data = common + "/Quorvane Software/Quorvane Verasco";
    const std::string bin = dir / "bin", runtime = dir / "run";
    for (const auto& folder : {data, bin, dir / "home", dir / "data", dir / "config", runtime})
        fs::create_directories(folder);
    // The runtime folder becomes mode 0700, owner only, the permission a per-user runtime folder
    // is expected to have.
    fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
    // The monitor reads "NPA.txt" beside its binary: a copy of it here.
    fs::copy_file(qvtest::BinFolder() + "/QuorvaneDrolm", bin + "/QuorvaneDrolm");
    // The second area code is what gives the line-3 caller (415) the place name that stands as its
    // name in the row and the log.
    qvtest::WriteFile(bin + "/NPA.txt", "212 New York, NY\r\n415 San Francisco, CA\r\n");
    // DrolmPort=1 pairs with the QUORVANE_COM1 variable set below to the simulator's terminal.
    qvtest::WriteFile(data + "/Quorvane.ini",
                      "[Ports]\r\nDrolmHardware=4\r\nHardwareName=Whozz Calling 4 or 8\r\nDrolmPort=1\r\n"
                      "ActiveLines=4\r\n[Network]\r\nDrolm_Attached=1\r\n");
    // The blocked number is the line-4 caller's, which is why the script waits for the block
    // command and the last check looks for it.
    qvtest::WriteFile(data + "/block.txt", "3125550199\r\n");
    std::string error;
    // The contact gives the line-2 number a name, and the expected row and log show that name
    // rather than the one the unit sends.
    ASSERT_TRUE(demo::AddContact(data + "/contacts.dat",
                                 {{"First", "Petra"}, {"Last", "Lindqvo"}, {"Phone1", "5551234567"}}, error))
        << error;
    qvtest::WriteFile(dir / "calls.txt",
                      "wait Z\nwait \\r\ndelay 300\n"
                      "ring 2\ncall 2 5551234567 CALLER NAME\nanswer 2\ndelay 1100\nhangup 2\ndelay 300\n"
                      "ring 3\ncall 3 4155550123\ndelay 300\nhangup 3\ndelay 300\n"
                      "ring 4\ncall 4 3125550199 SPAM CALLER\nwait W04\\r\nhangup 4\n");

    // The simulator logs every byte it receives to bytes.log, which ReceivedText reads back.
    QProcess sim;
    sim.start(QString::fromStdString(qvtest::BinFolder() + "/unit-sim"),
              {"--model", "4", "--lines", "4", "--script", QString::fromStdString(dir / "calls.txt"), "--log",
               QString::fromStdString(dir / "bytes.log")});
    ASSERT_TRUE(sim.waitForStarted(5000));
    // Waits until a whole line is ready; the loop also ends when a 5-second read wait gives
    // nothing, and the empty check below then fails.
    while (!sim.canReadLine() && sim.waitForReadyRead(5000)) {
    }
    // The simulator's first line is the pseudo-terminal's path.
    const QString pty = QString::fromUtf8(sim.readLine()).trimmed();
    ASSERT_FALSE(pty.isEmpty());

    // The sandbox environment points the monitor at the temporary folders; the rows log is where
    // it writes the caller list's rows.
    QProcessEnvironment env = mainwindow::testing::SandboxEnvironment(dir);
    env.insert("QUORVANE_CALLER_LIST_LOG", QString::fromStdString(dir / "rows.log"));
    env.insert("QUORVANE_COM1", pty);
    QProcess monitor;
    monitor.setProcessEnvironment(env);
    // Forwarded channels put the monitor's output into the test output instead of leaving it
    // unread.
    monitor.setProcessChannelMode(QProcess::ForwardedChannels);
    monitor.start(QString::fromStdString(bin + "/QuorvaneDrolm"), {});
    ASSERT_TRUE(monitor.waitForStarted(5000));

    const std::string callLog = data + "/CallLogs.txt";
    for (int i = 0; i < 300 && !(Contains(callLog, "San Francisco") && Contains(dir / "rows.log", "Spam Caller"));
         ++i)
        QThread::msleep(100);
    // The extra 300 ms leaves time for the block command and the last writes before both programs
    // stop.
    QThread::msleep(300);
    Stop(monitor);
    Stop(sim);

    // A missing rows log becomes empty text, so the expectations fail and print it.
    const std::string rows = fs::exists(dir / "rows.log") ? qvtest::ReadFile(dir / "rows.log") : "";
    const std::string today = QDate::currentDate().toString("MM/dd").toStdString();
    // Fields are tab-separated; the time of day stays open, because it depends on when the call
    // came in.
    const std::regex answered("2\\tPetra Lindqvo\\t\\(555\\) 123-4567\\t" + today +
                              "   \\d\\d:\\d\\d[ap]m\\tIn\\t00:01\\tYes\\t  1\\n");
    EXPECT_TRUE(std::regex_search(rows, answered)) << rows;
    // Only the front of the unanswered row is fixed; its name comes from the area-code file.
    EXPECT_NE(rows.find("3\tSan Francisco, CA\t(415) 555-0123\t"), std::string::npos) << rows;

    const std::string log = fs::exists(callLog) ? qvtest::ReadFile(callLog) : "";
    const std::string date = QDate::currentDate().toString("MM/dd/yyyy").toStdString();
    // The date in MM/dd/yyyy form (10 characters), a space and hh:mmam (7 characters) make the 18
    // characters checked before the tail.
    const std::regex head("^" + date + " \\d\\d:\\d\\d[ap]m$");
    std::vector<std::string> lines;
    // Each line keeps its closing CRLF, and any text after the last CRLF is dropped.
    for (std::size_t start = 0, end; (end = log.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(log.substr(start, end + 2 - start));
    ASSERT_GE(lines.size(), 2u) << log;
    // The first line is the answered line-2 call, with its duration and count.
    EXPECT_TRUE(std::regex_match(lines[0].substr(0, 18), head)) << lines[0];
    EXPECT_EQ(lines[0].substr(18), LogTail("(555) 123-4567", "Petra Lindqvo", "2", "In", "00:01", "Yes", "1"));
    // Only the first 60 characters of the unanswered call's tail are compared.
    EXPECT_EQ(lines[1].substr(18, 60), LogTail("(415) 555-0123", "San Francisco, CA", "3", "In", "", "", "")
                                           .substr(0, 60));
    EXPECT_NE(ReceivedText(dir / "bytes.log").find("W04\r"), std::string::npos);
}

}  // namespace
