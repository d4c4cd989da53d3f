// The built program: a second copy ends at once and silently.
#include "platform/SingleInstance.h"
#include "platform/UserStore.h"
#include "reports/generator/ReportState.h"
#include "tests/support/TestEnv.h"

#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

namespace {

bool HeldByAnother() {
    platform::SingleInstance probe("Reports");
    return !probe.Acquired();
}

TEST(ReportsProgram, SecondCopyEndsAtOnceWithoutABox) {
    qvtest::TempDir dir;
    const std::string boxLog = dir / "boxes.log";
    // The monitor stores its paths before it starts the report program.
    platform::userstore::Write(kOwnEdition, "Reports", "Path", dir.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QUORVANE_MSGBOX_LOG", QString::fromStdString(boxLog));
    const QString program = QString::fromStdString(qvtest::BinFolder() + "/Reports");

    QProcess first;
    first.setProcessEnvironment(env);
    first.start(program, {"h=Quorvane"});
    ASSERT_TRUE(first.waitForStarted(10000));
    for (int i = 0; i < 200 && !HeldByAnother(); ++i) QThread::msleep(50);
    ASSERT_TRUE(HeldByAnother());

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(program, {"5551234"});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);

    first.kill();
    first.waitForFinished(10000);
    EXPECT_TRUE(qvtest::ReadFile(boxLog).empty());
}

}  // namespace
