#include "platform/SingleInstance.h"
#include "tests/support/TestEnv.h"

#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

TEST(WizardProgram, ASecondCopyEndsAtOnceWritingNothing) {
    const std::string data =
        std::string(std::getenv("QUORVANE_COMMON_APPDATA")) + "/Quorvane Software/Quorvane Verasco";
    std::filesystem::create_directories(data);
    const platform::SingleInstance first("Wizard");
    ASSERT_TRUE(first.Acquired());

    QProcess second;
    second.start(QString::fromStdString(qvtest::BinFolder() + "/Wizard"), {});
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(std::filesystem::is_empty(data));
    std::filesystem::remove_all(data);
}

// The signals the process ignores, from the kernel's view of it.
unsigned long long IgnoredSignals(qint64 pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("SigIgn:", 0) == 0) return std::stoull(line.substr(7), nullptr, 16);
    return 0;
}

// The wizard writes the settings file at Finish: a file-size limit must
// fail that write, which the wizard tells, and not end the wizard with the
// file half-written. So the wizard, as it waits on its first page, ignores
// the signal the limit raises.
TEST(WizardProgram, AFileSizeLimitDoesNotEndTheWizard) {
    const std::string data =
        std::string(std::getenv("QUORVANE_COMMON_APPDATA")) + "/Quorvane Software/Quorvane Verasco";
    std::filesystem::create_directories(data);
    QProcess wizard;
    wizard.start(QString::fromStdString(qvtest::BinFolder() + "/Wizard"), {});
    ASSERT_TRUE(wizard.waitForStarted(20000));
    const unsigned long long bit = 1ull << (SIGXFSZ - 1);
    for (int i = 0; i < 100 && wizard.state() == QProcess::Running && !(IgnoredSignals(wizard.processId()) & bit); ++i)
        QThread::msleep(100);
    EXPECT_NE(IgnoredSignals(wizard.processId()) & bit, 0u);
    wizard.kill();
    wizard.waitForFinished(10000);
    std::filesystem::remove_all(data);
}

}  // namespace
