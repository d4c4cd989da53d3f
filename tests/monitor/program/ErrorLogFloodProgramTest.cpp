// The real monitor on a host of a private network, and a stranger on the
// other host who floods it with malformed datagrams: on the LAN port of a
// LAN client and on the Ethernet units' port. Each stranger gets a few
// error lines a minute and one line that says the rest are counted, so the
// error log stays small however long the flood lasts.
#include "tests/support/MonitorSandbox.h"
#include "tests/support/NetLab.h"
#include "tests/support/TestEnv.h"

#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

namespace fs = std::filesystem;

constexpr int kDatagrams = 20000;

// Sends count datagrams to host:port as fast as it can; form is "lan" (not
// a LAN message at all) or "unit" (a unit's record of a line no unit has,
// a different one each time so none is a repeat).
const char* const kFlooder = R"(
import socket, sys
host, port, count, form = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.setsockopt(socket.SOL_SOCKET, socket.SO_SNDBUF, 1 << 20)
for i in range(count):
    if form == 'lan':
        data = b'garbage \x00\x1b[2J ' + str(i).encode() + b' ' + b'x' * 150
    else:
        data = (b'<U>\x0a\x1b\x2c<S>\x00\x20\x4a\x12\x34\x56$09 R 0000 G A0 01/15 10:30 PM ' +
                str(i).encode() + b'\r\n')
    try:
        s.sendto(data, (host, port))
    except OSError:
        pass
)";

bool WaitFor(const std::function<bool()>& done, int ms) {
    for (int waited = 0; waited < ms && !done(); waited += 100) QThread::msleep(100);
    return done();
}

std::uintmax_t SizeOf(const std::string& path) { return fs::exists(path) ? fs::file_size(path) : 0; }

struct FloodCase {
    const char* name;
    const char* settings;
    int port;
    const char* form;
    const char* dropped;  // the text of the error line each datagram would give
};

TEST(ErrorLogFloodProgram, MalformedDatagramsCannotFillTheErrorLog) {
    const FloodCase cases[] = {
        {"LAN client port", "[Ports]\r\nDrolmHardware=4\r\nHardwareName=Whozz Calling 4 or 8\r\nActiveLines=4\r\n"
                            "[Network]\r\nNetClient=1\r\n",
         12310, "lan", "fMain.DataArrival: dropped a LAN message from "},
        {"Ethernet units' port", "[Ports]\r\nDrolmHardware=3\r\nHardwareName=Whozz Calling 2 Ethernet\r\nActiveLines=4\r\n",
         3520, "unit", "Error 9: Line Number Too High"},
    };
    for (const FloodCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        auto lab = qvtest::NetLab::Make(2, why);
        if (!lab) GTEST_SKIP() << why;
        qvtest::TempDir dir;
        const qvtest::MonitorSandbox host(dir);
        qvtest::WriteFile(host.Data() + "/Quorvane.ini", c.settings);
        const std::string errorLog = host.Data() + "/ErrorLog.txt";
        const std::string store = dir / "config/Quorvane/Quorvane Verasco.ini";

        QProcess& monitor = lab->Start(0, host.Program(), {}, host.Environment(), QProcess::ForwardedChannels);
        ASSERT_TRUE(monitor.waitForStarted(5000));
        ASSERT_TRUE(WaitFor([&] { return fs::exists(store) && qvtest::ReadFile(store).find("DTMF=0") != std::string::npos; },
                            30000))
            << "the monitor never loaded";
        // The Ethernet driver takes unit datagrams once its search for the
        // unit has given up.
        QThread::msleep(3500);
        const std::uintmax_t before = SizeOf(errorLog);

        std::string output;
        ASSERT_EQ(lab->Run(1,
                           {"python3", "-c", kFlooder, QString::fromStdString(lab->Address(0)),
                            QString::number(c.port), QString::number(kDatagrams), c.form},
                           &output, 60000),
                  0)
            << output;
        // The monitor has read what its socket kept.
        QThread::msleep(2000);
        ASSERT_TRUE(monitor.state() == QProcess::Running);
        monitor.terminate();
        monitor.waitForFinished(10000);

        const std::string log = qvtest::ReadFile(errorLog);
        EXPECT_NE(log.find(c.dropped), std::string::npos) << log.substr(0, 2000);
        EXPECT_NE(log.find("Further error lines from " + lab->Address(1) + " are counted, not written"),
                  std::string::npos)
            << log.substr(0, 2000);
        // Five lines of a few hundred bytes and the notice, not thousands.
        EXPECT_LT(SizeOf(errorLog) - before, 8u * 1024u) << "grew by " << SizeOf(errorLog) - before;
        EXPECT_FALSE(fs::exists(host.Data() + "/ErrorLog.old.txt"));
    }
}

}  // namespace
