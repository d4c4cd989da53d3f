// Two real monitors, each on a host of a private network (two network
// namespaces joined by a veth pair): a LAN server with a simulated serial
// unit on a pseudo-terminal, and a client sharing the server's phonebook
// and call log through a folder that stands for its mount of the server's
// share. The client starts first and finds the server when it starts; the
// server's call, its line states and its completion reach the client's
// list; the client started again is answered and wakes up; the server's
// exit says goodbye.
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

TEST(LanProgram, ServerAndClientShareCallsOverUdp) {
    std::string why;
    auto lab = qvtest::NetLab::Make(2, why);
    if (!lab) GTEST_SKIP() << why;
    const std::string serverIP = lab->Address(0), clientIP = lab->Address(1);

    qvtest::TempDir serverDir, clientDir;
    const qvtest::MonitorSandbox server(serverDir), client(clientDir);
    qvtest::WriteFile(server.Data() + "/Quorvane.ini",
                      std::string(qvtest::kAttachedWhozzSettings) +
                      "NetServer=1\r\n"
                      "SharedAs=\\\\OFFICE\\Quorvane Verasco\r\n[Debug]\r\nNetwork=1\r\n");
    std::string error;
    ASSERT_TRUE(demo::AddContact(server.Data() + "/contacts.dat",
                                 {{"First", "Petra"}, {"Last", "Lindqvo"}, {"Phone1", "5551234567"},
                                  {"Address", "1 Elm St"}, {"City", "Springfield"}, {"State", "IL"}},
                                 error))
        << error;
    // The client's settings name no mount: the environment does. Its shared
    // phonebook folder chosen earlier is another one, until the server says
    // where its own lies.
    qvtest::WriteFile(client.Data() + "/Quorvane.ini",
                      "[Ports]\r\nDrolmHardware=4\r\nHardwareName=Whozz Calling 4 or 8\r\nActiveLines=4\r\n"
                      "[Network]\r\nNetClient=1\r\nSharePhonebook=1\r\nShareLogs=1\r\n[Debug]\r\nNetwork=1\r\n");
    const std::string chosen = clientDir / "chosen";
    fs::create_directories(chosen);
    ASSERT_TRUE(demo::AddContact(chosen + "/contacts.dat", {{"First", "Old"}, {"Phone1", "5550000000"}}, error));
    fs::create_directories(clientDir / "config/Quorvane");
    qvtest::WriteFile(clientDir / "config/Quorvane/Quorvane Verasco.ini", "[Options]\nRemotePhoneBook=" + chosen + "\n");
    QProcessEnvironment clientEnv = client.Environment();
    clientEnv.insert("QUORVANE_SHARE_MOUNT", QString::fromStdString(server.Data()));

    const std::string serverLog = server.Data() + "/Server.log", clientLog = client.Data() + "/Client.log";
    const auto started = [](const std::string& dir) {
        return [store = dir + "/config/Quorvane/Quorvane Verasco.ini"] {
            return TextOf(store).find("DTMF=0") != std::string::npos;
        };
    };

    QProcess& firstClient = lab->Start(1, client.Program(), {}, clientEnv, QProcess::ForwardedChannels);
    ASSERT_TRUE(WaitFor(started(clientDir.path()))) << "the client never loaded";
    ASSERT_TRUE(WaitFor([&] { return Count(TextOf(clientLog), "[tx] /*HELLOSPB " + clientIP + "*/") == 1; }));

    // The unit plays one call once initialised and the client is there.
    qvtest::WriteFile(serverDir / "calls.txt",
                      "wait Z\nwait \\r\ndelay 2000\n"
                      "ring 2\ncall 2 5551234567 CALLER NAME\nanswer 2\ndelay 1100\nhangup 2\n");
    const std::string com1 = serverDir / "com1";
    QProcess& unit = lab->Start(0, qvtest::BinFolder() + "/unit-sim",
                                {"--model", "4", "--lines", "4", "--script", QString::fromStdString(serverDir / "calls.txt"),
                                 "--link", QString::fromStdString(com1)});
    ASSERT_TRUE(unit.waitForReadyRead(5000)) << unit.readAllStandardError().toStdString();
    QProcessEnvironment serverEnv = server.Environment();
    serverEnv.insert("QUORVANE_COM1", QString::fromStdString(com1));
    QProcess& serverMonitor = lab->Start(0, server.Program(), {}, serverEnv, QProcess::ForwardedChannels);
    ASSERT_TRUE(serverMonitor.waitForStarted(5000));

    // The server that starts after the client announces itself; the client
    // answers it alone and opens the server's phonebook in its mount.
    ASSERT_TRUE(WaitFor([&] { return TextOf(serverLog).find("[rx] /*ROGERXXX " + clientIP + "*/") != std::string::npos; }))
        << TextOf(serverLog) << TextOf(clientLog);
    const std::string announcement = "/*SERVERXX " + serverIP + "*/\\\\OFFICE\\Quorvane Verasco\\contacts.dat";
    EXPECT_NE(TextOf(clientLog).find("[rx] " + announcement + "\r\n[tx] /*WAKINGUP " + clientIP +
                                     "*/\r\n[tx] /*ROGERXXX " + clientIP + "*/\r\n"),
              std::string::npos)
        << TextOf(clientLog);
    EXPECT_TRUE(WaitFor([&] { return HoldsOpen(firstClient, server.Data() + "/contacts.dat"); }));
    EXPECT_FALSE(HoldsOpen(firstClient, chosen + "/contacts.dat"));

    // The call, as the client's list shows it: the server's name, answered
    // and completed.
    const std::string today = QDate::currentDate().toString("MM/dd").toStdString();
    const std::regex row("2\\tPetra Lindqvo\\t\\(555\\) 123-4567\\t" + today +
                         "   \\d\\d:\\d\\d[ap]m\\tIn\\t00:0\\d\\tYes\\t  1\\n");
    ASSERT_TRUE(WaitFor([&] { return std::regex_search(client.Rows(), row); })) << client.Rows() << TextOf(clientLog);
    // The line's return to idle may reach the client after the call's end.
    for (const char* state : {"2|1", "2|3", "2|0"}) {
        const std::string notice = "[rx] /*LINSTATE " + serverIP + "*/" + std::string(state) + "\r\n";
        EXPECT_TRUE(WaitFor([&] { return TextOf(clientLog).find(notice) != std::string::npos; })) << state;
    }
    const std::string heard = TextOf(clientLog);
    EXPECT_TRUE(std::regex_search(heard, std::regex("\\[rx\\] /\\*RECEIVED " + serverIP +
                                                    "\\*/2\\|5551234567\\|Petra Lindqvo\\|\\d\\d:\\d\\d[ap]m\\|"
                                                    "1 Elm St\\r\\nSpringfield IL\\|In\\r\\n")))
        << heard;
    EXPECT_TRUE(std::regex_search(heard, std::regex("\\[rx\\] /\\*COMPLETE " + serverIP +
                                                    "\\*/2\\|5551234567\\|Petra Lindqvo\\|\\d\\d:\\d\\d[ap]m\\|In\\|\\d\\|-1\\|  1\\r\\n")))
        << heard;
    // One line in the server's log, which the client shares: none of its own.
    ASSERT_TRUE(WaitFor([&] { return TextOf(server.Data() + "/CallLogs.txt").find("Petra Lindqvo") != std::string::npos; }));
    EXPECT_EQ(qvtest::CrLfLines(TextOf(server.Data() + "/CallLogs.txt")).size(), 1u);
    EXPECT_EQ(TextOf(client.Data() + "/CallLogs.txt").find("Petra"), std::string::npos);

    // The client again, while the server runs: its HELLO is answered and
    // it wakes up.
    Stop(firstClient);
    QProcess& lateClient = lab->Start(1, client.Program(), {}, clientEnv, QProcess::ForwardedChannels);
    ASSERT_TRUE(WaitFor([&] { return Count(TextOf(clientLog), "[tx] /*WAKINGUP " + clientIP + "*/") == 2; }))
        << TextOf(clientLog) << TextOf(serverLog);
    EXPECT_EQ(Count(TextOf(serverLog), "[rx] /*HELLOSPB " + clientIP + "*/"), 1u) << TextOf(serverLog);
    EXPECT_EQ(Count(TextOf(serverLog), "[tx] " + announcement), 2u) << TextOf(serverLog);
    EXPECT_TRUE(WaitFor([&] { return HoldsOpen(lateClient, server.Data() + "/contacts.dat"); }));

    // The server's exit says goodbye to its clients.
    Stop(serverMonitor);
    EXPECT_NE(TextOf(serverLog).find("[tx] /*GOODBYEX " + serverIP + "*/"), std::string::npos) << TextOf(serverLog);
    EXPECT_TRUE(WaitFor([&] { return TextOf(clientLog).find("[rx] /*GOODBYEX " + serverIP + "*/") != std::string::npos; }))
        << TextOf(clientLog);
    Stop(lateClient);
    Stop(unit);

    // Nothing went wrong on either side: no box, no dropped message.
    EXPECT_EQ(TextOf(serverDir / "boxes.log"), "");
    EXPECT_EQ(TextOf(clientDir / "boxes.log"), "");
    EXPECT_EQ(TextOf(client.Data() + "/ErrorLog.txt"), "");
    EXPECT_EQ(TextOf(server.Data() + "/ErrorLog.txt"), "");
}

}  // namespace
