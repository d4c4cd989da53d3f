// A whole call of every serial model, from the simulated unit on a
// pseudo-terminal through the real driver and the main window, on the real
// clock: the caller-list row and the call-log line, every column of both.
// The unit's records are written by hand from the units' record tables
// (tests/data/devices/unit-calls).
#include "monitor/mainwindow/fMain.h"

#include "common/DataFolders.h"
#include "monitor/mainwindow/BalloonTips.h"
#include "monitor/mainwindow/CallerListModel.h"
#include "monitor/devices/UnitTime.h"
#include "platform/Clock.h"
#include "platform/Folders.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "tests/monitor/devices/SimulatedUnit.h"
#include "tests/support/TestEnv.h"

#include <QDate>
#include <QDir>
#include <gtest/gtest.h>

namespace mainwindow {
namespace {

// The simulated unit and the ini's DrolmPort both get this number, so the driver opens the same
// pseudo-terminal the simulator serves.
constexpr int kPort = 7;

// One model under test: the hardware number and caption written to the ini, the record file the
// simulator plays, and the caller-list columns and log tail expected from it.
struct ModelCall {
    int model;
    const char* caption;
    const char* fixture;
    const char* time;  // the call's time; "" for the time the record was read
    const char* duration;
    const char* answered;
    // Three characters wide, like duration and answered it is blank for the caller-id-only models
    // 5 and 6.
    const char* rings;
    // The call-log line from column 19 on, as the log's readers cut it.
    const char* logTail;
};

// Each ModelCall runs the whole test once, named "model" plus its number by the lambda at the end.
class UnitCallsOnPty : public ::testing::TestWithParam<ModelCall> {};

TEST_P(UnitCallsOnPty, CompletionAndLogLineAreWhole) {
    const ModelCall& c = GetParam();
    // Records any message box the window would show; the test ends by requiring that none was
    // shown.
    platform::testing::ScriptedMessageBoxes boxes;
    BalloonTips::SetTrayAvailableForTesting(0);
    // The data folder is emptied so a CallLogs.txt from an earlier run can neither end the wait
    // early nor add to the 105 bytes checked below.
    QDir(QString::fromStdString(DataFolders::DataPath())).removeRecursively();
    QDir().mkpath(QString::fromStdString(DataFolders::DataPath()));
    qvtest::TempDir dir;
    devtest::SimulatedUnit sim(dir.path(), c.model,
                               qvtest::SourceFolder() + "/tests/data/devices/unit-calls/" + c.fixture, kPort);
    const std::string ini = DataFolders::DataPath() + "/Quorvane.ini";
    qvtest::WriteFile(ini, "[Ports]\r\nDrolmHardware=" + std::to_string(c.model) + "\r\nHardwareName=" + c.caption +
                               "\r\nDrolmPort=" + std::to_string(kPort) +
                               "\r\nActiveLines=4\r\n[Network]\r\nDrolm_Attached=1\r\n");
    const std::string callLog = DataFolders::DataPath() + "/CallLogs.txt";
    // Taken before the window starts and again after the log appears, so a call read across a
    // minute boundary still matches one of the two.
    const std::string before = devices::CallTimeText(platform::clock().Now());
    {
        fMain window(ini);
        window.Form_Load();
        ASSERT_TRUE(window.SerialDriver() && window.SerialDriver()->PortOpen());
        // Pumps events for at most 10000 ms until the log has content; on timeout the size check
        // below fails and prints the log.
        platform::WaitPumpingUntil(
            [&] { return platform::folders::FileExists(callLog) && !qvtest::ReadFile(callLog).empty(); }, 10000);
        const std::string after = devices::CallTimeText(platform::clock().Now());
        const std::string log = platform::folders::FileExists(callLog) ? qvtest::ReadFile(callLog) : "";
        // One line: 10-character date, a space, 7-character time, the 85-character tail and CRLF,
        // 10+1+7+85+2 = 105.
        ASSERT_EQ(log.size(), 105u) << log;
        // Models 1 and 2 carry no call time, so the time is cut from log columns 12 to 18, the
        // minute the record was read.
        const std::string time = *c.time ? c.time : log.substr(11, 7);
        if (!*c.time) {
            EXPECT_TRUE(time == before || time == after) << time;
        }
        const std::string today = QDate::currentDate().toString("MM/dd/yyyy").toStdString();
        EXPECT_EQ(log, today + " " + time + c.logTail + "\r\n");

        ASSERT_EQ(window.Controls().Calls->Count(), 1);
        const CallerRow& row = window.Controls().Calls->Row(0);
        EXPECT_EQ(row.line, "2");
        EXPECT_EQ(row.name, "Caller Name");
        EXPECT_EQ(row.number, "(555) 123-4567");
        // The list shows only "MM/dd", then three spaces and the time, for example "12/15
        // 10:30pm".
        EXPECT_EQ(row.dateTime, today.substr(0, 5) + "   " + time);
        EXPECT_EQ(row.type, "In");
        EXPECT_EQ(row.duration, c.duration);
        EXPECT_EQ(row.answered, c.answered);
        EXPECT_EQ(row.ring, c.rings);
        EXPECT_TRUE(boxes.shown().empty());
        window.ctlExit_Click();
    }
    BalloonTips::SetTrayAvailableForTesting(-1);
}

// The tails differ only in the ring count; kOneRecord has duration 00:00 and blank answered and
// ring fields, as the two caller-id-only models give.
constexpr const char* kAnswered2 = "     (555) 123-4567 Caller Name                              2   In    00:01 Yes   2 ";
constexpr const char* kAnswered3 = "     (555) 123-4567 Caller Name                              2   In    00:01 Yes   3 ";
constexpr const char* kOneRecord = "     (555) 123-4567 Caller Name                              2   In    00:00         ";

INSTANTIATE_TEST_SUITE_P(
    Models, UnitCallsOnPty,
    ::testing::Values(
        ModelCall{1, "Rochelle All Models", "rochelle.sim", "", "00:01", "Yes", "  2", kAnswered2},
        ModelCall{2, "YES Identifier", "yes.sim", "", "00:01", "Yes", "  2", kAnswered2},
        ModelCall{3, "Whozz Calling 2", "whozz2.sim", "10:30pm", "00:01", "Yes", "  3", kAnswered3},
        ModelCall{4, "Whozz Calling 4 or 8", "whozz48.sim", "10:30pm", "00:01", "Yes", "  3", kAnswered3},
        ModelCall{5, "Whozz Calling Lite or POS", "lite.sim", "10:30pm", "00:00", "   ", "   ", kOneRecord},
        ModelCall{6, "TCI MLX-41 MLX-82", "tci.sim", "10:30pm", "00:00", "   ", "   ", kOneRecord},
        ModelCall{7, "Whozz Calling 4 or 8", "whozz48-memory.sim", "10:30pm", "00:01", "Yes", "  3", kAnswered3}),
    [](const ::testing::TestParamInfo<ModelCall>& info) { return "model" + std::to_string(info.param.model); });

}  // namespace
}  // namespace mainwindow
