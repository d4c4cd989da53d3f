#include "platform/SingleInstance.h"
#include "tests/support/TestEnv.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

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

}  // namespace
