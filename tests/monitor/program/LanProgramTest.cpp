// Two real monitors, each on a host of a private network (two network
// namespaces joined by a veth pair): a LAN server with a simulated serial
// unit on a pseudo-terminal, and a client sharing the server's phonebook
// and call log through a folder that stands for its mount of the server's
// share. The client starts first and finds the server when it starts; the
// server's call, its line states and its completion reach the client's
// list; the client started again is answered and wakes up; the server's
// exit says goodbye. A server ended and started again during a call: the
// call's row on the client is completed and the call logged once.
#include "tests/support/MonitorSandbox.h"
#include "tests/support/NetLab.h"
#include "tests/support/TestEnv.h"
#include "tools/demo/DemoPhonebook.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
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

}  // namespace
