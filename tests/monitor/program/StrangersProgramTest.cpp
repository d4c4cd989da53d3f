// The real monitor on a host of a private network, and strangers on the
// other host: one sends a LAN client a call whose name and number carry
// ESC sequences, CR LF and other control bytes; fifty, each from an
// address of its own, ask a server whose phonebook is not shared for it.
// The caller list shows blanks where the control bytes were, and the
// server shows its box once, the rest going to the error log.
#include "tests/support/MonitorSandbox.h"
#include "tests/support/NetLab.h"
#include "tests/support/TestEnv.h"

#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

namespace {

namespace fs = std::filesystem;

bool WaitFor(const std::function<bool()>& done, int ms) {
    for (int waited = 0; waited < ms && !done(); waited += 100) QThread::msleep(100);
    return done();
}

std::string TextOf(const std::string& path) { return fs::exists(path) ? qvtest::ReadFile(path) : ""; }

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

// Sends each datagram given (Python escapes) to host:port, from this host.
const char* const kSender = R"(
import ast, socket, sys
host, port = sys.argv[1], int(sys.argv[2])
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
for text in sys.argv[3:]:
    s.sendto(ast.literal_eval("b'" + text + "'"), (host, port))
)";

// Gives this host count more addresses from 10.77.0.<first> on and sends
// HELLOSPB from each of them, naming it, to host:port.
const char* const kStrangers = R"(
import socket, subprocess, sys
host, port, first, count = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
lines = subprocess.check_output(['ip', '-o', '-4', 'addr', 'show']).decode().splitlines()
device = next(l.split()[1] for l in lines if ' 10.77.0.' in l)
addresses = ['10.77.0.%d' % (first + i) for i in range(count)]
for a in addresses:
    subprocess.check_call(['ip', 'addr', 'add', a + '/24', 'dev', device])
for a in addresses:
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    s.bind((a, 0))
    s.sendto(('/*HELLOSPB %s*/' % a).encode(), (host, port))
    s.close()
)";

class StrangersProgram : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        lab_ = qvtest::NetLab::Make(2, why);
        if (!lab_) GTEST_SKIP() << why;
        sandbox_ = std::make_unique<qvtest::MonitorSandbox>(dir_);
    }
    void TearDown() override {
        if (monitor_ == nullptr || monitor_->state() != QProcess::Running) return;
        monitor_->terminate();
        if (!monitor_->waitForFinished(15000)) monitor_->kill();
        monitor_->waitForFinished(5000);
    }

    // The monitor on the first host with these settings, its LAN log on;
    // true once its LAN start has said what it said first (text in its
    // LAN log).
    bool Start(const std::string& settings, const std::string& log, const std::string& said,
               const QProcessEnvironment& env) {
        qvtest::WriteFile(sandbox_->Data() + "/Quorvane.ini", settings + "[Debug]\r\nNetwork=1\r\n");
        monitor_ = &lab_->Start(0, sandbox_->Program(), {}, env, QProcess::ForwardedChannels);
        return monitor_->waitForStarted(5000) &&
               WaitFor([&] { return TextOf(sandbox_->Data() + "/" + log).find(said) != std::string::npos; }, 30000);
    }

    int Python(const char* script, const QStringList& args) {
        std::string output;
        const int code = lab_->Run(1, QStringList{"python3", "-c", script} + args, &output, 60000);
        EXPECT_EQ(code, 0) << output;
        return code;
    }

    qvtest::TempDir dir_;
    std::unique_ptr<qvtest::NetLab> lab_;
    std::unique_ptr<qvtest::MonitorSandbox> sandbox_;
    QProcess* monitor_ = nullptr;
};

TEST_F(StrangersProgram, ControlBytesInAStrangersCallShowAsBlanksInTheCallerList) {
    const std::string client = lab_->Address(0), stranger = lab_->Address(1);
    ASSERT_TRUE(Start("[Ports]\r\nDrolmHardware=4\r\nHardwareName=Whozz Calling 4 or 8\r\nActiveLines=4\r\n"
                      "[Network]\r\nNetClient=1\r\n",
                      "Client.log", "[tx] /*HELLOXXX " + client + "*/", sandbox_->Environment()));
    // Before the client knows a server, anyone who names himself may send
    // it calls.
    const QString call = QString::fromStdString("2|5551234567\\r\\n\\x1b|\\x1b[31mPETRA\\r\\nFORGED ROW\\x07|10:32pm|"
                                                "1 Elm St\\x1b[5m\\r\\nSpringfield IL|In");
    const QString done = QString::fromStdString("2|5551234567\\r\\n\\x1b|\\x1b[31mPETRA\\r\\nFORGED ROW\\x07|10:32pm|"
                                                "In|65|-1|\\x1b1");
    const QString from = QString::fromStdString(stranger);
    ASSERT_EQ(Python(kSender, {QString::fromStdString(client), "12310", "/*RECEIVED " + from + "*/" + call,
                               "/*COMPLETE " + from + "*/" + done}),
              0);
    ASSERT_TRUE(WaitFor([&] { return sandbox_->Rows().find("01:05") != std::string::npos; }, 20000))
        << sandbox_->Rows();
    const std::string rows = sandbox_->Rows();
    EXPECT_EQ(rows.find_first_of("\x1b\r\x07"), std::string::npos) << rows;
    EXPECT_EQ(Count(rows, "\n"), 2u) << "one row, added and completed, and no forged one: " << rows;
    EXPECT_NE(rows.find("2\t[31mpetra  Forged Row\t(555) 123-4567\t"), std::string::npos) << rows;
    EXPECT_NE(rows.find("\tIn\t01:05\tYes\t  1\n"), std::string::npos) << rows;
}

TEST_F(StrangersProgram, FiftyStrangersAskingForAPhonebookThatIsNotSharedRaiseOneBox) {
    const std::string server = lab_->Address(0);
    // Nobody to click: every box there is is answered Cancel.
    QProcessEnvironment env = sandbox_->Environment();
    std::string answers;
    for (int i = 0; i < 60; ++i) answers += "Cancel\n";
    qvtest::WriteFile(dir_ / "answers.txt", answers);
    env.insert("QUORVANE_MSGBOX_ANSWERS", QString::fromStdString(dir_ / "answers.txt"));
    ASSERT_TRUE(Start("[Ports]\r\nDrolmHardware=4\r\nHardwareName=Whozz Calling 4 or 8\r\nActiveLines=4\r\n"
                      "[Network]\r\nNetServer=1\r\n",
                      "Server.log", "[tx] /*SERVERXX " + server + "*/", env));
    ASSERT_EQ(Python(kStrangers, {QString::fromStdString(server), "12311", "100", "50"}), 0);

    const std::string title = "The Phonebook Is Not In A Shared Folder.";
    const std::string boxLog = dir_ / "boxes.log", errorLog = sandbox_->Data() + "/ErrorLog.txt";
    const auto handled = [&] {
        return Count(TextOf(boxLog), title) + Count(TextOf(errorLog), "is not shown: " + title) >= 50;
    };
    const bool all = WaitFor(handled, 30000);
    EXPECT_TRUE(all) << "not every HELLOSPB was handled within 30 s";
    EXPECT_EQ(Count(TextOf(boxLog), title), 1u) << TextOf(boxLog).substr(0, 2000);
    EXPECT_EQ(Count(TextOf(errorLog), "is not shown: " + title), 49u);
    EXPECT_TRUE(monitor_->state() == QProcess::Running);
}

}  // namespace
