// The real monitor on a host of a private network, and datagrams from the
// other host:
// - a stranger's to the Ethernet units' port of a monitor listening to one
//   unit ("unit=" on its command line): a call record after a fake
//   phonebook notice without the unit's header, and a record of the unit's
//   own for a line beyond the count whose bytes are escape sequences, a
//   forged line, DEL and 0xFF. Neither reaches the caller list or the call
//   log; the error log shows the record as one line of printable text.
// - ten thousand calls sent as fast as the network takes them, by the unit
//   to the units' port, or by a LAN server to a client's port: every call
//   that is not logged is accounted for in the error log by the datagrams
//   the system dropped.
#include "tests/support/MonitorSandbox.h"
#include "tests/support/NetLab.h"
#include "tests/support/TestEnv.h"
#include "tests/support/Waiting.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <regex>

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

// Sends count whole calls to host:port as fast as it can, each from a
// number of its own, on lines 1 to 4 in turn: as unit 0A1B2C does (ring,
// caller ID, on hook), or as the LAN server at the address given does
// (RECEIVED, COMPLETE).
const char* const kBurst = R"(
import socket, sys
host, port, count, form, server = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4], sys.argv[5]
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.setsockopt(socket.SOL_SOCKET, socket.SO_SNDBUF, 1 << 22)
header = b'<U>\x0a\x1b\x2c<S>\x00\x20\x4a\x0a\x1b\x2c$'
def unit(i, line):
    line = b'%02d' % line
    return [header + line + b' R 0000 G A0 01/15 10:30 PM\r\n',
            header + line + b' I S 0000 G A1 01/15 10:30 PM 555%07d CALLER %d\r\n' % (i, i),
            header + line + b' N 0000 G A0 01/15 10:31 PM\r\n']
def lan(i, line):
    call = b'%d|555%07d|CALLER %d|10:30pm|' % (line, i, i)
    return [b'/*RECEIVED ' + server.encode() + b'*/' + call + b'|In',
            b'/*COMPLETE ' + server.encode() + b'*/' + call + b'In|5|0|  1']
for i in range(count):
    for datagram in (unit if form == 'unit' else lan)(i, i % 4 + 1):
        while True:
            try:
                s.sendto(datagram, (host, port))
                break
            except OSError:
                pass
)";

// The header of the unit the monitor listens to.
const char* const kHeader = "<U>\\x0a\\x1b\\x2c<S>\\x00\\x20\\x4a\\x0a\\x1b\\x2c$";

class DatagramProgram : public ::testing::Test {
public:
    void SetUp() override {
        std::string why;
        lab_ = qvtest::NetLab::Make(2, why);
        if (!lab_) GTEST_SKIP() << why;
        sandbox_ = std::make_unique<qvtest::MonitorSandbox>(dir_);
        data_ = sandbox_->Data();
    }

    // The monitor on the first host, its calls coming to the port as call
    // makes them; true once it takes them: a first call, sent again and
    // again, is logged.
    bool StartMonitor(const std::string& settings, const QStringList& args, int port,
                      std::function<QStringList(const QString& name)> call) {
        qvtest::WriteFile(data_ + "/Quorvane.ini", settings);
        port_ = port;
        call_ = std::move(call);
        monitor_ = &lab_->Start(0, sandbox_->Program(), args, sandbox_->Environment(), QProcess::ForwardedChannels);
        return monitor_->waitForStarted(5000) && SendUntilLogged("FIRST CALLER", "First Caller", 60000);
    }

    // The call from the caller named, sent every second until the call log
    // holds it (as logged) or ms have passed. Datagrams are handled in the
    // order they came: once it is in, so is every call sent before it.
    bool SendUntilLogged(const QString& name, const std::string& logged, int ms) {
        for (int waited = 0; waited < ms; waited += 1000) {
            Python(kSender, port_, call_(name));
            if (WaitFor([&] { return TextOf(data_ + "/CallLogs.txt").find(logged) != std::string::npos; }, 1000))
                return true;
        }
        return false;
    }

    // Listening to unit 0A1B2C only: it gives up its search for the unit,
    // which never answers, and then takes the unit's datagrams.
    bool StartWithUnit() {
        return StartMonitor(qvtest::kEthernetWhozzSettings, {"unit=0a1b2c"}, 3520, [](const QString& name) {
            const QString header = kHeader;
            return QStringList{header + "04 R 0000 G A0 01/15 10:29 PM\\r\\n",
                               header + "04 I S 0000 G A1 01/15 10:29 PM 5550000000 " + name + "\\r\\n",
                               header + "04 N 0000 G A0 01/15 10:29 PM\\r\\n"};
        });
    }

    // A LAN client of a serial unit's server, writing its own call log;
    // until it knows its server it takes calls from anyone.
    bool StartLanClient() {
        const QString server = QString::fromStdString(lab_->Address(1));
        return StartMonitor("[Ports]\r\nDrolmHardware=4\r\nHardwareName=Whozz Calling 4 or 8\r\nActiveLines=4\r\n"
                            "[Network]\r\nNetClient=1\r\n",
                            {}, 12310, [server](const QString& name) {
                                return QStringList{"/*RECEIVED " + server + "*/4|5550000000|" + name + "|10:29pm||In",
                                                   "/*COMPLETE " + server + "*/4|5550000000|" + name +
                                                       "|10:29pm|In|5|0|  1"};
                            });
    }

    // The calls of the burst the log holds.
    long long BurstCallsLogged() const {
        static const std::regex burstCall(" Caller \\d+ ");
        const std::string log = TextOf(data_ + "/CallLogs.txt");
        return std::distance(std::sregex_iterator(log.begin(), log.end(), burstCall), std::sregex_iterator());
    }

    void StopMonitor() {
        monitor_->terminate();
        monitor_->waitForFinished(10000);
    }

    int Python(const char* script, int port, const QStringList& args) {
        std::string output;
        const int code = lab_->Run(1, QStringList{"python3", "-c", script, QString::fromStdString(lab_->Address(0)),
                                                  QString::number(port)} +
                                          args,
                                   &output, 60000);
        EXPECT_EQ(code, 0) << output;
        return code;
    }

    qvtest::TempDir dir_;
    std::unique_ptr<qvtest::NetLab> lab_;
    std::unique_ptr<qvtest::MonitorSandbox> sandbox_;
    std::string data_;
    QProcess* monitor_ = nullptr;
    int port_ = 0;
    std::function<QStringList(const QString& name)> call_;
};

TEST_F(DatagramProgram, AStrangersDatagramsReachNeitherTheCallsNorTheErrorLogAsTheyCame) {
    ASSERT_TRUE(StartWithUnit());
    const QString header = kHeader;
    ASSERT_EQ(Python(kSender, 3520,
                     {
                         "/**/$04 I S 0000 G A1 01/15 10:30 PM 5559990001 BYPASS NOTICE",
                         "/**/$04 I E 0000 G A1 01/15 10:31 PM 5559990001",
                         header + "05 R 0000 G A0 01/15 10:30 PM "
                                  "\\x1b[2J\\x1b]0;owned\\x07\\r\\nForged entry\\x7f\\xff end\\r\\n",
                         // The unit's own call, after them: once it is in, they were read.
                         header + "01 R 0000 G A0 01/15 10:32 PM\\r\\n",
                         header + "01 I S 0000 G A1 01/15 10:32 PM 5551234567 REAL CALLER\\r\\n",
                         header + "01 N 0000 G A0 01/15 10:33 PM\\r\\n",
                     }),
              0);
    const std::string callLog = data_ + "/CallLogs.txt";
    ASSERT_TRUE(WaitFor([&] { return TextOf(callLog).find("Real Caller") != std::string::npos; }, 30000))
        << sandbox_->Rows();
    StopMonitor();

    EXPECT_EQ(sandbox_->Rows().find("Bypass"), std::string::npos) << sandbox_->Rows();
    EXPECT_EQ(TextOf(callLog).find("Bypass"), std::string::npos) << TextOf(callLog);

    const std::string errors = TextOf(data_ + "/ErrorLog.txt");
    const std::string entry = "Error 9: Line Number Too High in Class CallID_EL.Proc_Whozz.\r\n"
                              "05 R 0000 G A0 01/15 10:30 PM .[2J.]0;owned...Forged entry.. end\r\n";
    EXPECT_NE(errors.find(entry), std::string::npos) << errors;
    EXPECT_EQ(errors.find_first_of(std::string("\x1b\x07\x7f\xff", 4)), std::string::npos) << errors;
    EXPECT_EQ(errors.find("\r\nForged entry"), std::string::npos) << errors;
}

// Without a unit filter (the usual set-up) anyone on the segment reaches the
// parsers: ring records for lines beyond the count, their line written
// each way ("5" to "99", "05" to "09"), and records that fail to parse,
// each of its own text. Each kind of box is shown once in the run, and the
// calls go on.
TEST_F(DatagramProgram, EachKindOfBoxStrangersDatagramsRaiseIsShownOnce) {
    const auto call = [](const QString& name) {
        const QString header = kHeader;
        return QStringList{header + "04 R 0000 G A0 01/15 10:29 PM\\r\\n",
                           header + "04 I S 0000 G A1 01/15 10:29 PM 5550000000 " + name + "\\r\\n",
                           header + "04 N 0000 G A0 01/15 10:29 PM\\r\\n"};
    };
    ASSERT_TRUE(StartMonitor(qvtest::kEthernetWhozzSettings, {}, 3520, call));
    QStringList datagrams;
    for (int i = 0; i < 10; ++i) datagrams << QString("01 I S 0000 G A1 01/%1\\r\\n").arg(10 + i);
    for (int line = 5; line <= 99; ++line) datagrams << QString("%1 R 0000 G A0 01/15 10:30 PM\\r\\n").arg(line);
    for (int line = 5; line <= 9; ++line) datagrams << QString("0%1 R 0000 G A0 01/15 10:30 PM\\r\\n").arg(line);
    ASSERT_EQ(Python(kSender, 3520, datagrams), 0);
    ASSERT_TRUE(SendUntilLogged("LAST CALLER", "Last Caller", 30000)) << sandbox_->Rows();
    StopMonitor();

    const std::string boxes = "\n" + TextOf(dir_.path() + "/boxes.log");
    const auto count = [&](const std::string& text, const std::string& what) {
        std::size_t found = 0;
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++found;
        return found;
    };
    EXPECT_EQ(count(boxes, "\nProcessing Calls Stopped\t"), 1u) << boxes;
    EXPECT_EQ(count(boxes, "\nError\t"), 1u) << boxes;
    // A box not shown is in the error log, as far as the sender's few
    // lines a minute go.
    const std::string errors = TextOf(data_ + "/ErrorLog.txt");
    EXPECT_NE(errors.find("a box raised again by a datagram is not shown: Error: Error: 9"), std::string::npos)
        << errors;
}

// The datagrams the error log says the system dropped at the port.
long long ReportedDrops(const std::string& errors, int port) {
    const std::regex line("UDP port " + std::to_string(port) + ": the system dropped (\\d+) datagrams");
    long long dropped = 0;
    for (auto it = std::sregex_iterator(errors.begin(), errors.end(), line); it != std::sregex_iterator(); ++it)
        dropped += std::stoll((*it)[1]);
    return dropped;
}

struct BurstCase {
    const char* name;
    bool (DatagramProgram::*start)();
    int port;
    const char* form;
};

class DatagramBurst : public DatagramProgram, public ::testing::WithParamInterface<BurstCase> {};

TEST_P(DatagramBurst, CallsOfABurstThatAreNotLoggedAreCountedInTheErrorLog) {
    constexpr int kCalls = 10000;
    // The system's count is told at once, then at most every fifteen seconds.
    constexpr int kDropReportWaitMs = 40000;
    const BurstCase& c = GetParam();
    ASSERT_TRUE((this->*c.start)());
    ASSERT_EQ(Python(kBurst, c.port, {QString::number(kCalls), c.form, QString::fromStdString(lab_->Address(1))}), 0);
    ASSERT_TRUE(SendUntilLogged("LAST CALLER", "Last Caller", 180000)) << "the burst was never handled";
    const long long logged = BurstCallsLogged();
    const std::string errorLog = data_ + "/ErrorLog.txt";
    // A call lost needs one of its datagrams lost; the last count may come a
    // while after the others.
    EXPECT_TRUE(WaitFor([&] { return ReportedDrops(TextOf(errorLog), c.port) >= kCalls - logged; },
                        kDropReportWaitMs))
        << logged << " of " << kCalls << " calls logged; the error log tells of "
        << ReportedDrops(TextOf(errorLog), c.port) << " datagrams dropped:\n"
        << TextOf(errorLog).substr(0, 3000);
    EXPECT_TRUE(monitor_->state() == QProcess::Running);
    StopMonitor();
}

INSTANTIATE_TEST_SUITE_P(Ports, DatagramBurst,
                         ::testing::Values(BurstCase{"FromTheUnit", &DatagramProgram::StartWithUnit, 3520, "unit"},
                                           BurstCase{"FromTheLanServer", &DatagramProgram::StartLanClient, 12310,
                                                     "lan"}),
                         [](const ::testing::TestParamInfo<BurstCase>& info) { return std::string(info.param.name); });

}  // namespace
