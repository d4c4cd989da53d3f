// The download at start from the simulated unit of each model with a
// memory, on a pseudo-terminal, through the real serial driver: the unit's
// record form as the driver collects it, the calls the log lacks appended
// in time order, and the unit's erase command after.
#include "monitor/mainwindow/history/CallHistorySeams.h"
#include "monitor/mainwindow/BalloonTips.h"
#include "monitor/mainwindow/fMain.h"
#include "common/DataFolders.h"
#include "monitor/core/startup/RunPaths.h"
#include "platform/Clock.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "tests/monitor/mainwindow/CallLogColumns.h"
#include "tests/monitor/devices/SimulatedUnit.h"
#include "tests/support/TestEnv.h"

#include <QDate>
#include <QDir>
#include <gtest/gtest.h>

namespace {

using mainwindow::testing::LogTail;

constexpr int kPort = 8;

struct Model {
    int model;
    const char* caption;
    const char* modelReply;  // a Rochelle unit's answer to its model query
    const char* erase;       // what the unit is sent once the calls are logged
};

class StoredCallsOnPty : public ::testing::TestWithParam<Model> {};

TEST_P(StoredCallsOnPty, TheNewCallsAreLoggedInTimeOrderAndTheUnitErased) {
    const Model& m = GetParam();
    platform::testing::ScriptedMessageBoxes boxes;
    mainwindow::BalloonTips::SetTrayAvailableForTesting(0);
    QDir(QString::fromStdString(DataFolders::DataPath())).removeRecursively();
    QDir().mkpath(QString::fromStdString(DataFolders::DataPath()));
    modMain::SetCallLogPath("");
    const QDate yesterday = QDate::currentDate().addDays(-1);
    const std::string day = yesterday.toString("MM/dd").toStdString();
    const std::string date = yesterday.toString("MM/dd/yyyy").toStdString();

    const std::string callLog = DataFolders::DataPath() + "/CallLogs.txt";
    const std::string before = date + " 08:00am" + LogTail("(555) 987-0002", "Last Logged", "2", "In", "00:30",
                                                           "Yes", "1");
    qvtest::WriteFile(callLog, before);
    qvtest::TempDir dir;
    qvtest::WriteFile(dir / "unit.txt", "stored 1 " + day + " 07:15 in 45 2 5551238888 NOT YET LOGGED\n"
                                        "stored 2 " + day + " 08:00 in 30 1 5559870002 LAST LOGGED\n"
                                        "stored 1 " + day + " 09:15 in 65 3 5551230021 PETRA LINDQVO\n"
                                        "stored 2 " + day + " 11:02 out 120 0 5550001111\n");
    devtest::SimulatedUnit sim(dir.path(), m.model, dir / "unit.txt", kPort, {"--model-reply", m.modelReply,
                                                                              "--erase-ms", "100"});
    const std::string ini = DataFolders::DataPath() + "/Quorvane.ini";
    qvtest::WriteFile(ini, "[Ports]\r\nDrolmHardware=" + std::to_string(m.model) + "\r\nHardwareName=" + m.caption +
                               "\r\nDrolmPort=" + std::to_string(kPort) +
                               "\r\nActiveLines=2\r\nDownLoad=1\r\n[Network]\r\nDrolm_Attached=1\r\n");
    {
        mainwindow::fMainSeams seams;
        historywindow::InstallCallHistory(seams);
        mainwindow::fMain window(ini, std::move(seams));
        window.Form_Load();
        ASSERT_TRUE(window.SerialDriver() && window.SerialDriver()->PortOpen());
        // The erase comes once the unit has stayed silent after its records
        // and a second read brought nothing new.
        EXPECT_TRUE(platform::WaitPumpingUntil(
            [&] { return sim.ReceivedText().find(m.erase) != std::string::npos; }, 60000))
            << sim.ReceivedText();
        platform::clock().WaitPumping(300);
    }
    // The Rochelle's answer to the model query is never a call: the log
    // holds the three calls it lacked, oldest first.
    const std::string rings = m.model == 1 ? "" : "3";
    EXPECT_EQ(qvtest::ReadFile(callLog),
              before + date + " 07:15am" +
                  LogTail("(555) 123-8888", "Not Yet Logged", "1", "In", "00:45", "Yes", m.model == 1 ? "" : "2") +
                  date + " 09:15am" + LogTail("(555) 123-0021", "Petra Lindqvo", "1", "In", "01:05", "Yes", rings) +
                  date + " 11:02am" + LogTail("(555) 000-1111", "Outgoing Call", "2", "Out", "02:00", "", ""));
    mainwindow::BalloonTips::SetTrayAvailableForTesting(-1);
}

INSTANTIATE_TEST_SUITE_P(
    Models, StoredCallsOnPty,
    ::testing::Values(Model{1, "Rochelle All Models", "2802", "AT_L3\r"},
                      Model{1, "Rochelle All Models", "2801", "AT_L3\r"},
                      Model{2, "YES Identifier", "2802", "ATL3,1\r"},
                      Model{3, "Whozz Calling 2", "2802", "YY@"},
                      Model{7, "Whozz Calling 4 or 8", "2802", "YY@"}),
    [](const ::testing::TestParamInfo<Model>& info) {
        return "Model" + std::to_string(info.param.model) + "Reply" + info.param.modelReply;
    });

}  // namespace
