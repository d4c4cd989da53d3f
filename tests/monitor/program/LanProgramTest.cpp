// Two real monitors, each on a host of a private network (two network
// namespaces joined by a veth pair): a LAN server with a simulated serial
// unit on a pseudo-terminal, and a client sharing the server's phonebook
// and call log through a folder that stands for its mount of the server's
// share. The client starts first and finds the server when it starts; the
// server's call, its line states and its completion reach the client's
// list; the client started again is answered and wakes up; the server's
// exit says goodbye. A server ended and started again during a call: the
// call's row on the client is completed and the call logged once; where the
// unit keeps its calls, or the server logged the call, the log's one line
// of it is the unit's or the server's, not what the client heard.
#include "tests/support/MonitorSandbox.h"
#include "tests/support/NetLab.h"
#include "tests/support/TestEnv.h"
#include "tools/demo/DemoPhonebook.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <QStandardPaths>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <termios.h>
#include <unistd.h>
#include <functional>
#include <regex>

namespace {

namespace fs = std::filesystem;

std::string TextOf(const std::string& path) { return fs::exists(path) ? qvtest::ReadFile(path) : ""; }

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

bool WaitFor(const std::function<bool()>& done, int ms = 30000) {
    for (int waited = 0; waited < ms && !done(); waited += 100) QThread::msleep(100);
    return done();
}

void Stop(QProcess& process) {
    process.terminate();
    if (!process.waitForFinished(20000)) process.kill();
    process.waitForFinished(5000);
}

// True while the process holds the file open.
bool HoldsOpen(const QProcess& process, const std::string& path) {
    const std::string wanted = fs::canonical(path).string();
    const QString fds = QString("/proc/%1/fd").arg(process.processId());
    for (const QFileInfo& fd : QDir(fds).entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
        if (fd.symLinkTarget().toStdString() == wanted) return true;
    return false;
}

// The office: a lab of two hosts, the server's sandbox on the first and the
// client's on the second, both logging what they send and hear.
class LanProgram : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        lab_ = qvtest::NetLab::Make(2, why);
        if (!lab_) GTEST_SKIP() << why;
        serverIP_ = lab_->Address(0);
        clientIP_ = lab_->Address(1);
    }
    // The server's settings: the unit of the model on port 1, the data
    // folder shared as \\OFFICE\Quorvane Verasco.
    void WriteServerSettings(const std::string& ports) {
        qvtest::WriteFile(server_.Data() + "/Quorvane.ini",
                          ports + "NetServer=1\r\nSharedAs=\\\\OFFICE\\Quorvane Verasco\r\n[Debug]\r\nNetwork=1\r\n");
    }
    // The client's settings; the environment names its mount of the server's
    // share.
    QProcessEnvironment WriteClientSettings(const std::string& network) {
        qvtest::WriteFile(client_.Data() + "/Quorvane.ini",
                          "[Ports]\r\nDrolmHardware=4\r\nHardwareName=Whozz Calling 4 or 8\r\nActiveLines=4\r\n"
                          "[Network]\r\nNetClient=1\r\n" + network + "[Debug]\r\nNetwork=1\r\n");
        QProcessEnvironment env = client_.Environment();
        env.insert("QUORVANE_SHARE_MOUNT", QString::fromStdString(server_.Data()));
        return env;
    }
    // The simulated unit playing the script, at the server's port 1.
    QProcess& StartUnit(const std::string& model, const std::string& script) {
        qvtest::WriteFile(serverDir_ / "calls.txt", script);
        QProcess& unit = lab_->Start(0, qvtest::BinFolder() + "/unit-sim",
                                     {"--model", QString::fromStdString(model), "--lines", "4", "--script",
                                      QString::fromStdString(serverDir_ / "calls.txt"), "--link",
                                      QString::fromStdString(serverDir_ / "com1")});
        EXPECT_TRUE(unit.waitForReadyRead(5000)) << unit.readAllStandardError().toStdString();
        return unit;
    }
    QProcess& StartServer() {
        QProcessEnvironment env = server_.Environment();
        env.insert("QUORVANE_COM1", QString::fromStdString(serverDir_ / "com1"));
        QProcess& monitor = lab_->Start(0, server_.Program(), {}, env, QProcess::ForwardedChannels);
        EXPECT_TRUE(monitor.waitForStarted(5000));
        return monitor;
    }
    QProcess& StartClient(const QProcessEnvironment& env) {
        return lab_->Start(1, client_.Program(), {}, env, QProcess::ForwardedChannels);
    }
    // What each side sent and heard.
    std::string ServerHeard() const { return TextOf(server_.Data() + "/Server.log"); }
    std::string ClientHeard() const { return TextOf(client_.Data() + "/Client.log"); }
    std::string CallLogOf(const qvtest::MonitorSandbox& pc) const { return TextOf(pc.Data() + "/CallLogs.txt"); }

    std::unique_ptr<qvtest::NetLab> lab_;
    std::string serverIP_, clientIP_;
    qvtest::TempDir serverDir_, clientDir_;
    const qvtest::MonitorSandbox server_{serverDir_}, client_{clientDir_};
};

TEST_F(LanProgram, ServerAndClientShareCallsOverUdp) {
    WriteServerSettings(qvtest::kAttachedWhozzSettings);
    std::string error;
    ASSERT_TRUE(demo::AddContact(server_.Data() + "/contacts.dat",
                                 {{"First", "Petra"}, {"Last", "Lindqvo"}, {"Phone1", "5551234567"},
                                  {"Address", "1 Elm St"}, {"City", "Springfield"}, {"State", "IL"}},
                                 error))
        << error;
    // The client's settings name no mount: the environment does. Its shared
    // phonebook folder chosen earlier is another one, until the server says
    // where its own lies.
    const QProcessEnvironment clientEnv = WriteClientSettings("SharePhonebook=1\r\nShareLogs=1\r\n");
    const std::string chosen = clientDir_ / "chosen";
    fs::create_directories(chosen);
    ASSERT_TRUE(demo::AddContact(chosen + "/contacts.dat", {{"First", "Old"}, {"Phone1", "5550000000"}}, error));
    fs::create_directories(clientDir_ / "config/Quorvane");
    qvtest::WriteFile(clientDir_ / "config/Quorvane/Quorvane Verasco.ini", "[Options]\nRemotePhoneBook=" + chosen + "\n");

    const std::string serverLog = server_.Data() + "/Server.log", clientLog = client_.Data() + "/Client.log";
    const auto started = [](const std::string& dir) {
        return [store = dir + "/config/Quorvane/Quorvane Verasco.ini"] {
            return TextOf(store).find("DTMF=0") != std::string::npos;
        };
    };

    QProcess& firstClient = StartClient(clientEnv);
    ASSERT_TRUE(WaitFor(started(clientDir_.path()))) << "the client never loaded";
    ASSERT_TRUE(WaitFor([&] { return Count(TextOf(clientLog), "[tx] /*HELLOSPB " + clientIP_ + "*/") == 1; }));

    // The unit plays one call once initialised and the client is there.
    QProcess& unit = StartUnit("4", "wait Z\nwait \\r\ndelay 2000\n"
                                    "ring 2\ncall 2 5551234567 CALLER NAME\nanswer 2\ndelay 1100\nhangup 2\n");
    QProcess& serverMonitor = StartServer();

    // The server that starts after the client announces itself; the client
    // answers it alone and opens the server's phonebook in its mount.
    ASSERT_TRUE(WaitFor([&] { return TextOf(serverLog).find("[rx] /*ROGERXXX " + clientIP_ + "*/") != std::string::npos; }))
        << TextOf(serverLog) << TextOf(clientLog);
    const std::string announcement = "/*SERVERXX " + serverIP_ + "*/\\\\OFFICE\\Quorvane Verasco\\contacts.dat";
    EXPECT_NE(TextOf(clientLog).find("[rx] " + announcement + "\r\n[tx] /*WAKINGUP " + clientIP_ +
                                     "*/\r\n[tx] /*ROGERXXX " + clientIP_ + "*/\r\n"),
              std::string::npos)
        << TextOf(clientLog);
    EXPECT_TRUE(WaitFor([&] { return HoldsOpen(firstClient, server_.Data() + "/contacts.dat"); }));
    EXPECT_FALSE(HoldsOpen(firstClient, chosen + "/contacts.dat"));

    // The call, as the client's list shows it: the server's name, answered
    // and completed.
    const std::string today = QDate::currentDate().toString("MM/dd").toStdString();
    const std::regex row("2\\tPetra Lindqvo\\t\\(555\\) 123-4567\\t" + today +
                         "   \\d\\d:\\d\\d[ap]m\\tIn\\t00:0\\d\\tYes\\t  1\\n");
    ASSERT_TRUE(WaitFor([&] { return std::regex_search(client_.Rows(), row); })) << client_.Rows() << TextOf(clientLog);
    // The line's return to idle may reach the client after the call's end.
    for (const char* state : {"2|1", "2|3", "2|0"}) {
        const std::string notice = "[rx] /*LINSTATE " + serverIP_ + "*/" + std::string(state) + "\r\n";
        EXPECT_TRUE(WaitFor([&] { return TextOf(clientLog).find(notice) != std::string::npos; })) << state;
    }
    const std::string heard = TextOf(clientLog);
    EXPECT_TRUE(std::regex_search(heard, std::regex("\\[rx\\] /\\*RECEIVED " + serverIP_ +
                                                    "\\*/2\\|5551234567\\|Petra Lindqvo\\|\\d\\d:\\d\\d[ap]m\\|"
                                                    "1 Elm St\\r\\nSpringfield IL\\|In\\r\\n")))
        << heard;
    EXPECT_TRUE(std::regex_search(heard, std::regex("\\[rx\\] /\\*COMPLETE " + serverIP_ +
                                                    "\\*/2\\|5551234567\\|Petra Lindqvo\\|\\d\\d:\\d\\d[ap]m\\|In\\|\\d\\|-1\\|  1\\r\\n")))
        << heard;
    // One line in the server's log, which the client shares: none of its own.
    ASSERT_TRUE(WaitFor([&] { return TextOf(server_.Data() + "/CallLogs.txt").find("Petra Lindqvo") != std::string::npos; }));
    EXPECT_EQ(qvtest::CrLfLines(TextOf(server_.Data() + "/CallLogs.txt")).size(), 1u);
    EXPECT_EQ(TextOf(client_.Data() + "/CallLogs.txt").find("Petra"), std::string::npos);

    // The client again, while the server runs: its HELLO is answered and
    // it wakes up.
    Stop(firstClient);
    QProcess& lateClient = StartClient(clientEnv);
    ASSERT_TRUE(WaitFor([&] { return Count(TextOf(clientLog), "[tx] /*WAKINGUP " + clientIP_ + "*/") == 2; }))
        << TextOf(clientLog) << TextOf(serverLog);
    EXPECT_EQ(Count(TextOf(serverLog), "[rx] /*HELLOSPB " + clientIP_ + "*/"), 1u) << TextOf(serverLog);
    EXPECT_EQ(Count(TextOf(serverLog), "[tx] " + announcement), 2u) << TextOf(serverLog);
    EXPECT_TRUE(WaitFor([&] { return HoldsOpen(lateClient, server_.Data() + "/contacts.dat"); }));

    // The server's exit says goodbye to its clients.
    Stop(serverMonitor);
    EXPECT_NE(TextOf(serverLog).find("[tx] /*GOODBYEX " + serverIP_ + "*/"), std::string::npos) << TextOf(serverLog);
    EXPECT_TRUE(WaitFor([&] { return TextOf(clientLog).find("[rx] /*GOODBYEX " + serverIP_ + "*/") != std::string::npos; }))
        << TextOf(clientLog);
    Stop(lateClient);
    Stop(unit);

    // Nothing went wrong on either side: no box, no dropped message.
    EXPECT_EQ(TextOf(serverDir_ / "boxes.log"), "");
    EXPECT_EQ(TextOf(clientDir_ / "boxes.log"), "");
    EXPECT_EQ(TextOf(client_.Data() + "/ErrorLog.txt"), "");
    EXPECT_EQ(TextOf(server_.Data() + "/ErrorLog.txt"), "");
}

// A server ended and started again during a call knows nothing of it: the
// server ended with SIGTERM says goodbye, the one ended with SIGKILL says
// nothing, and the server started again reports only the line's return to
// idle. The client completes the call's row and the call lands once in the
// log it uses, its own or the server's, which the server never wrote.
struct Restart {
    const char* name;
    int signal;
    bool sharedLog;
};

void PrintTo(const Restart& r, std::ostream* os) { *os << r.name; }

class LanServerRestart : public LanProgram, public ::testing::WithParamInterface<Restart> {};

INSTANTIATE_TEST_SUITE_P(Cases, LanServerRestart,
                         ::testing::Values(Restart{"TermOwnLog", SIGTERM, false}, Restart{"KillOwnLog", SIGKILL, false},
                                           Restart{"TermSharedLog", SIGTERM, true},
                                           Restart{"KillSharedLog", SIGKILL, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(LanServerRestart, TheCallIsCompletedOnTheClientAndLoggedOnce) {
    // A 4/8-line unit with memory, asked for its calls at every start: the
    // server asks after its network start, so the unit's hang-up waits for
    // the server started again to be on the network.
    WriteServerSettings("[Ports]\r\nDrolmHardware=7\r\nHardwareName=Whozz Calling 4 or 8\r\nDrolmPort=1\r\n"
                        "ActiveLines=4\r\nDownLoad=1\r\n[Network]\r\nDrolm_Attached=1\r\n");
    StartClient(WriteClientSettings(GetParam().sharedLog ? "ShareLogs=1\r\n" : ""));
    ASSERT_TRUE(WaitFor([&] { return ClientHeard().find("[tx] /*HELLO") != std::string::npos; })) << "no client";
    QProcess& unit = StartUnit("7", "wait @\nwait F\nring 2\ncall 2 5551234567 CALLER NAME\nanswer 2\n"
                                    "wait @\nwait F\nhangup 2\n");
    QProcess& first = StartServer();
    const std::string state = "[rx] /*LINSTATE " + serverIP_ + "*/2|";
    ASSERT_TRUE(WaitFor([&] { return ClientHeard().find(state + "3") != std::string::npos; })) << ClientHeard();
    ::kill(static_cast<pid_t>(first.processId()), GetParam().signal);
    ASSERT_TRUE(first.waitForFinished(20000));
    StartServer();
    // The server started again reports the line idle twice (on hook, end
    // of the call), and completes nothing.
    ASSERT_TRUE(WaitFor([&] { return Count(ClientHeard(), state + "0") >= 2; }, 60000)) << ClientHeard();
    EXPECT_EQ(ClientHeard().find("[rx] /*COMPLETE"), std::string::npos) << ClientHeard();

    const std::string today = QDate::currentDate().toString("MM/dd").toStdString();
    const std::regex row("2\\tCaller Name\\t\\(555\\) 123-4567\\t" + today +
                         "   \\d\\d:\\d\\d[ap]m\\tIn\\t\\d\\d:\\d\\d\\tYes\\t  1\\n");
    EXPECT_TRUE(std::regex_search(client_.Rows(), row)) << client_.Rows();
    const std::string used = CallLogOf(GetParam().sharedLog ? server_ : client_);
    const std::string other = CallLogOf(GetParam().sharedLog ? client_ : server_);
    ASSERT_EQ(qvtest::CrLfLines(used).size(), 1u) << used;
    EXPECT_NE(used.find("(555) 123-4567 Caller Name"), std::string::npos) << used;
    EXPECT_EQ(other, "");
    Stop(unit);
    EXPECT_EQ(TextOf(clientDir_ / "boxes.log"), "");
    EXPECT_EQ(TextOf(client_.Data() + "/ErrorLog.txt"), "");
}

// The server goes away during a call on a unit that keeps its calls, and
// the client, sharing the server's log, ends the call with what it heard:
// - KilledCallEndsWhileDown: SIGKILL, the call ends before the server is
//   back; its download logs the unit's record, and the client's row ends
//   at the server's goodbye much later than the call did.
// - TermedCallEndsWhileDown: SIGTERM a moment after the answer: the client
//   logs the call at once, far shorter than it was; the unit's record comes
//   with the next start's download, after an erase moment kept.
// - CompleteNeverHeard: the client's link is cut after the caller's number
//   came; the server logs the call answered and its completion is lost;
//   the link back, the server says goodbye.
// Each time the log holds the call once, as the unit or the server has it.
enum class Away { Kill, Term, CutLink };

struct LostServer {
    const char* name;
    Away away;
    // A call the unit holds at the first start, downloaded and erased, so
    // that the next download has an erase moment.
    bool erasedBefore;
    const char* script;  // after the first start's download (and erase)
    int leastSeconds;    // the call lasts at least this long on the unit
};

void PrintTo(const LostServer& c, std::ostream* os) { *os << c.name; }

class LanServerLost : public LanProgram, public ::testing::WithParamInterface<LostServer> {
protected:
    // Lets the unit's script past "wait ~~" with bytes of the test's own at
    // the server's port; with readBack, while no monitor has the port
    // open, reads what the unit sends until its "DONE" (the call's end
    // records: lost, as a PC that is off loses them).
    bool NudgeUnit(bool readBack) {
        const int fd = ::open((serverDir_ / "com1").c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (fd < 0) return false;
        termios raw{};
        if (::tcgetattr(fd, &raw) == 0) {
            ::cfmakeraw(&raw);
            ::tcsetattr(fd, TCSANOW, &raw);
        }
        bool done = ::write(fd, "~~", 2) == 2;
        std::string heard;
        for (int waited = 0; done && readBack && heard.find("DONE") == std::string::npos; waited += 100) {
            pollfd p{fd, POLLIN, 0};
            if (waited > 60000) done = false;
            if (::poll(&p, 1, 100) > 0) {
                char bytes[256];
                const ssize_t n = ::read(fd, bytes, sizeof bytes);
                if (n > 0) heard.append(bytes, static_cast<std::size_t>(n));
            }
        }
        ::close(fd);
        return done;
    }
    // The client's link to the lab's network down or up (its default route
    // back with it).
    bool ClientLink(bool up) {
        QString ip = QStandardPaths::findExecutable("ip");
        if (ip.isEmpty()) ip = QStandardPaths::findExecutable("ip", {"/usr/sbin", "/sbin"});
        std::string output;
        if (lab_->Run(1, {ip, "link", "set", "qv1", up ? "up" : "down"}, &output) != 0) return false;
        return !up || lab_->Run(1, {ip, "route", "replace", "default", "dev", "qv1"}, &output) == 0;
    }
    // The shared log's lines of the caller's number.
    std::vector<std::string> CallerLines() const {
        std::vector<std::string> lines;
        for (const std::string& line : qvtest::CrLfLines(CallLogOf(server_)))
            if (line.find("(555) 123-4567") != std::string::npos) lines.push_back(line);
        return lines;
    }
};

// The seconds of a log line's duration column ("mm:ss" at columns 88-94).
int Seconds(const std::string& line) {
    const std::size_t colon = line.size() > 94 ? line.find(':', 87) : std::string::npos;
    if (colon == std::string::npos || colon > 93) return -1;
    return std::atoi(line.substr(colon - 2, 2).c_str()) * 60 + std::atoi(line.substr(colon + 1, 2).c_str());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LanServerLost,
    ::testing::Values(LostServer{"KilledCallEndsWhileDown", Away::Kill, false,
                                 "ring 2\ncall 2 5551234567 CALLER NAME\nanswer 2\ndelay 2000\nwait ~~\nhangup 2\n"
                                 "raw DONE\\r\\n\n",
                                 2},
                      LostServer{"TermedCallEndsWhileDown", Away::Term, true,
                                 "ring 2\ncall 2 5551234567 CALLER NAME\nanswer 2\ndelay 6000\nwait ~~\nhangup 2\n"
                                 "raw DONE\\r\\n\n",
                                 6},
                      LostServer{"CompleteNeverHeard", Away::CutLink, false,
                                 "ring 2\ncall 2 5551234567 CALLER NAME\nwait ~~\nanswer 2\ndelay 1500\nhangup 2\n",
                                 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(LanServerLost, TheLogHoldsTheCallOnceAsTheUnitOrTheServerHasIt) {
    const LostServer& c = GetParam();
    // A Whozz Calling 2, which keeps its calls, asked for them at every start.
    WriteServerSettings("[Ports]\r\nDrolmHardware=3\r\nHardwareName=Whozz Calling 2\r\nDrolmPort=1\r\n"
                        "ActiveLines=4\r\nDownLoad=1\r\n[Network]\r\nDrolm_Attached=1\r\n");
    QProcess& client = StartClient(WriteClientSettings("ShareLogs=1\r\n"));
    ASSERT_TRUE(WaitFor([&] { return ClientHeard().find("[tx] /*HELLO") != std::string::npos; })) << "no client";
    std::string script = "wait @\nwait F\n";
    if (c.erasedBefore) {
        const QDateTime earlier = QDateTime::currentDateTime().addSecs(-600);
        script = "stored 1 " + earlier.toString("MM/dd HH:mm").toStdString() +
                 " in 20 2 5550009999 EARLIER CALLER\n" + script + "wait Y\nwait Y\n";
    }
    QProcess& unit = StartUnit("3", script + c.script);
    QProcess* server = &StartServer();
    if (c.erasedBefore)
        ASSERT_TRUE(WaitFor([&] { return fs::exists(server_.Data() + "/UnitErased.txt"); }, 90000)) << ServerHeard();

    const std::string state = "[rx] /*LINSTATE " + serverIP_ + "*/2|";
    if (c.away == Away::CutLink) {
        ASSERT_TRUE(WaitFor([&] { return ClientHeard().find("[rx] /*RECEIVED") != std::string::npos; }, 60000))
            << ClientHeard();
        ASSERT_TRUE(ClientLink(false));
        ASSERT_TRUE(NudgeUnit(false));
        ASSERT_TRUE(WaitFor([&] { return CallerLines().size() == 1; }, 60000)) << CallLogOf(server_);
        ASSERT_TRUE(ClientLink(true));
        Stop(*server);
    } else {
        ASSERT_TRUE(WaitFor([&] { return ClientHeard().find(state + "3") != std::string::npos; }, 60000))
            << ClientHeard();
        const qint64 answerHeard = QDateTime::currentMSecsSinceEpoch();
        ::kill(static_cast<pid_t>(server->processId()), c.away == Away::Kill ? SIGKILL : SIGTERM);
        ASSERT_TRUE(server->waitForFinished(20000));
        ASSERT_TRUE(NudgeUnit(true));
        const qint64 callEnded = QDateTime::currentMSecsSinceEpoch();
        server = &StartServer();
        // The next start's download brings the unit's record of the call.
        const auto unitsLine = [&] {
            for (const std::string& line : CallerLines())
                if (Seconds(line) >= c.leastSeconds &&
                    Seconds(line) <= (callEnded - answerHeard) / 1000 + 3)
                    return true;
            return false;
        };
        ASSERT_TRUE(WaitFor(unitsLine, 90000)) << CallLogOf(server_);
        Stop(*server);
        // Not what the client heard: to the restarted server's goodbye.
        for (const std::string& line : CallerLines())
            EXPECT_LE(Seconds(line), (callEnded - answerHeard) / 1000 + 3) << line;
    }
    // The client ends the call at the goodbye; once it has ended, nothing
    // more of the call can come to the log.
    ASSERT_TRUE(WaitFor([&] { return ClientHeard().find("[rx] /*GOODBYEX " + serverIP_) != std::string::npos; }))
        << ClientHeard();
    Stop(client);
    Stop(unit);
    const std::vector<std::string> lines = CallerLines();
    ASSERT_EQ(lines.size(), 1u) << CallLogOf(server_);
    // Answered and as long, as the unit and the server know it.
    EXPECT_EQ(lines[0].substr(95, 3), "Yes") << lines[0];
    EXPECT_GE(Seconds(lines[0]), c.leastSeconds) << lines[0];
    EXPECT_EQ(CallLogOf(client_), "");
    EXPECT_EQ(TextOf(clientDir_ / "boxes.log"), "");
}

}  // namespace
