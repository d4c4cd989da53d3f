// The real monitor, offscreen in a sandbox: SIGTERM (logout, shutdown,
// kill) and SIGINT end it through its unload, which stores the window's
// place and state, and it ends with exit code 0.
#include "ProgramSandbox.h"
#include "tests/support/TestEnv.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

bool Contains(const std::string& path, const std::string& text) {
    return fs::exists(path) && qvtest::ReadFile(path).find(text) != std::string::npos;
}

TEST(ExitProgram, TermAndIntRunTheUnloadAndEndWithExitCodeZero) {
    for (int number : {SIGTERM, SIGINT}) {
        qvtest::TempDir dir;
        const QProcessEnvironment env = mainwindow::testing::SandboxEnvironment(dir);
        const std::string data = dir / "common/Quorvane Software/Quorvane Verasco";
        fs::create_directories(data);
        qvtest::WriteFile(data + "/Quorvane.ini",
                          "[Ports]\r\nDrolmHardware=4\r\nHardwareName=Whozz Calling 4 or 8\r\nDrolmPort=0\r\n"
                          "ActiveLines=4\r\n[Network]\r\nDrolm_Attached=1\r\n");
        QProcess monitor;
        monitor.setProcessEnvironment(env);
        monitor.setProcessChannelMode(QProcess::ForwardedChannels);
        monitor.start(QString::fromStdString(qvtest::BinFolder() + "/QuorvaneDrolm"), {});
        ASSERT_TRUE(monitor.waitForStarted(5000));

        // The main window's load stores the report program's DTMF switch.
        const std::string store = dir / "config/Quorvane/Quorvane Verasco.ini";
        for (int i = 0; i < 150 && !Contains(store, "DTMF=0"); ++i) QThread::msleep(100);
        ASSERT_TRUE(Contains(store, "DTMF=0")) << "the main window never loaded";
        QThread::msleep(500);

        ::kill(static_cast<pid_t>(monitor.processId()), number);
        ASSERT_TRUE(monitor.waitForFinished(20000)) << number;
        EXPECT_EQ(monitor.exitStatus(), QProcess::NormalExit) << number;
        EXPECT_EQ(monitor.exitCode(), 0) << number;
        // The unload ran: the window's state and place are stored.
        EXPECT_TRUE(Contains(store, "WindowState=0")) << qvtest::ReadFile(store);
        EXPECT_TRUE(Contains(data + "/Quorvane.ini", "Width=")) << number;
    }
}

}  // namespace
