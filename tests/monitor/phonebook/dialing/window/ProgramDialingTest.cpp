// The program's own joining of the dialer: a page the alerts are sending
// holds the modem, and every dial waits for it to end.
#include "common/DataFolders.h"
#include "monitor/mainwindow/fMain.h"
#include "monitor/notify/alerts/window/AlertParts.h"
#include "monitor/phonebook/dialing/window/Dialer.h"
#include "monitor/phonebook/window/MainWindowHost.h"
#include "monitor/program/ProgramSeams.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <gmock/gmock.h>

namespace {

TEST(ProgramDialing, NoDialWhileTheAlertsSendAPage) {
    QDir(QString::fromStdString(DataFolders::DataPath())).removeRecursively();
    QDir().mkpath(QString::fromStdString(DataFolders::DataPath()));
    const std::string ini = DataFolders::DataPath() + "/Quorvane.ini";
    qvtest::WriteFile(ini, qvtest::DataFile("dialing/Quorvane-dialing.ini"));
    // No modem answers on this port: a dial that got through would say so.
    setenv("QUORVANE_COM2", (DataFolders::DataPath() + "/no-modem").c_str(), 1);
    platform::testing::ScriptedMessageBoxes boxes;
    mainwindow::fMainSeams seams = program::ProgramSeams();
    seams.CreateSerialDriver = [](devices::DriverEvents&) { return nullptr; };
    mainwindow::fMain window(ini, seams);
    window.Form_Load();
    notify::AlertParts* alerts = notify::AlertPartsOf(window);
    ASSERT_NE(alerts, nullptr);

    alerts->PagingInProgress = true;
    window.DialNumber("5551234567", "Petra");
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_THAT(boxes.shown()[0].text, ::testing::HasSubstr("sending a page"));

    alerts->PagingInProgress = false;
    boxes.Clear();
    window.DialNumber("5551234567", "Petra");
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_THAT(boxes.shown()[0].text, ::testing::HasSubstr("The modem port 2 does not exist."));
    EXPECT_FALSE(dialing::Dialer::Of(*phonebookwindow::HostOn(window)).DialInProgress);
    unsetenv("QUORVANE_COM2");
}

}  // namespace
