// The real monitor listening to one Ethernet unit ("unit=" on its command
// line) on a host of a private network, and a stranger on the other host
// who sends datagrams to the units' port: a call record after a fake
// phonebook notice without the unit's header, and a record of the unit's
// own for a line beyond the count whose bytes are escape sequences, a
// forged line, DEL and 0xFF. Neither reaches the caller list or the call
// log; the error log shows the record as one line of printable text.
#include "tests/support/MonitorSandbox.h"
#include "tests/support/NetLab.h"
#include "tests/support/TestEnv.h"
#include "tests/support/Waiting.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

using qvtest::WaitFor;

std::string TextOf(const std::string& path) { return std::filesystem::exists(path) ? qvtest::ReadFile(path) : ""; }

// Sends each datagram given (Python escapes) to host:port, from this host,
// in order.
const char* const kSender = R"(
import ast, socket, sys, time
host, port = sys.argv[1], int(sys.argv[2])
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
for text in sys.argv[3:]:
    s.sendto(ast.literal_eval("b'" + text + "'"), (host, port))
    time.sleep(0.05)
)";

// The header of the unit the monitor listens to.
const char* const kHeader = "<U>\\x0a\\x1b\\x2c<S>\\x00\\x20\\x4a\\x0a\\x1b\\x2c$";

TEST(EthernetStrangersProgram, AStrangersDatagramsReachNeitherTheCallsNorTheErrorLogAsTheyCame) {
    std::string why;
    auto lab = qvtest::NetLab::Make(2, why);
    if (!lab) GTEST_SKIP() << why;
    qvtest::TempDir dir;
    const qvtest::MonitorSandbox monitorHost(dir);
    const std::string data = monitorHost.Data();
    qvtest::WriteFile(data + "/Quorvane.ini",
                      std::string(qvtest::kEthernetWhozzSettings) + "[Debug]\r\nHardware=1\r\n");
    QProcess& monitor =
        lab->Start(0, monitorHost.Program(), {"unit=0a1b2c"}, monitorHost.Environment(), QProcess::ForwardedChannels);
    ASSERT_TRUE(monitor.waitForStarted(5000));
    // No unit answers the search; once it gives up, unit datagrams are taken.
    ASSERT_TRUE(WaitFor([&] { return TextOf(data + "/LogDownload.txt").find("Timed out waiting for IdX") !=
                                     std::string::npos; },
                        60000));

    const QString header = kHeader;
    const QStringList datagrams = {
        "/**/$04 I S 0000 G A1 01/15 10:30 PM 5559990001 BYPASS NOTICE",
        "/**/$04 I E 0000 G A1 01/15 10:31 PM 5559990001",
        header + "05 R 0000 G A0 01/15 10:30 PM \\x1b[2J\\x1b]0;owned\\x07\\r\\nForged entry\\x7f\\xff end\\r\\n",
        // The unit's own call, after them: once it is in, they were read.
        header + "01 R 0000 G A0 01/15 10:32 PM\\r\\n",
        header + "01 I S 0000 G A1 01/15 10:32 PM 5551234567 REAL CALLER\\r\\n",
        header + "01 N 0000 G A0 01/15 10:33 PM\\r\\n",
    };
    std::string output;
    ASSERT_EQ(lab->Run(1, QStringList{"python3", "-c", kSender, QString::fromStdString(lab->Address(0)), "3520"} +
                              datagrams,
                       &output, 30000),
              0)
        << output;
    const std::string callLog = data + "/CallLogs.txt";
    ASSERT_TRUE(WaitFor([&] { return TextOf(callLog).find("Real Caller") != std::string::npos; }, 30000))
        << monitorHost.Rows();
    monitor.terminate();
    monitor.waitForFinished(10000);

    EXPECT_EQ(monitorHost.Rows().find("5559990001"), std::string::npos) << monitorHost.Rows();
    EXPECT_EQ(monitorHost.Rows().find("Bypass"), std::string::npos) << monitorHost.Rows();
    EXPECT_EQ(qvtest::CrLfLines(TextOf(callLog)).size(), 1u) << TextOf(callLog);

    const std::string errors = TextOf(data + "/ErrorLog.txt");
    const std::string entry = "Error 9: Line Number Too High in Class CallID_EL.Proc_Whozz.\r\n"
                              "05 R 0000 G A0 01/15 10:30 PM .[2J.]0;owned...Forged entry.. end\r\n";
    EXPECT_NE(errors.find(entry), std::string::npos) << errors;
    EXPECT_EQ(errors.find_first_of(std::string("\x1b\x07\x7f\xff", 4)), std::string::npos) << errors;
    EXPECT_EQ(errors.find("\r\nForged entry"), std::string::npos) << errors;
}

}  // namespace
