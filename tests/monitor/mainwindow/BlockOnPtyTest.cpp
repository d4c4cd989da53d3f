// The block command through the real serial driver to the unit simulator on
// a pseudo-terminal, on the real clock.
#include "monitor/mainwindow/fMain.h"

#include "common/DataFolders.h"
#include "monitor/mainwindow/BalloonTips.h"
#include "monitor/mainwindow/CallerListModel.h"
#include "platform/Clock.h"
#include "platform/Folders.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "tests/monitor/devices/SimulatedUnit.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <gtest/gtest.h>

namespace mainwindow {
namespace {

TEST(BlockOnPty, BlockCommandReachesTheUnitOneCharacterAtATime) {
    platform::testing::ScriptedMessageBoxes boxes;
    // The tray is set unavailable for the test and set back to -1 after the window is gone.
    BalloonTips::SetTrayAvailableForTesting(0);
    qvtest::TempDir dir;
    qvtest::WriteFile(dir / "script.txt", "");
    // The simulator's 4 and 6 match the ActiveLines and DrolmPort written to the ini below.
    devtest::SimulatedUnit sim(dir.path(), 4, dir / "script.txt", 6, {"--lines", "4"});
    // An empty path means no pseudo-terminal was set up, and the rest could not run.
    ASSERT_FALSE(sim.path().empty());

    // The data folder is created first so that the ini can be written into it.
    QDir().mkpath(QString::fromStdString(DataFolders::DataPath()));
    const std::string ini = DataFolders::DataPath() + "/Quorvane.ini";
    qvtest::WriteFile(ini,
                      "[Ports]\r\nDrolmHardware=4\r\nHardwareName=Whozz Calling 4 or 8\r\nDrolmPort=6\r\n"
                      "ActiveLines=4\r\n[Network]\r\nDrolm_Attached=1\r\n");
    {
        // The window lives in its own block so that it is destroyed before the tray setting is put
        // back.
        fMain window(ini);
        window.Form_Load();
        ASSERT_TRUE(window.SerialDriver() && window.SerialDriver()->PortOpen());
        window.Controls().Calls->AddRow({"1", "Petra Lindqvo", "(555) 123-4567", "01/05   03:04pm", "In", "", "", ""});
        ASSERT_TRUE(window.PrepareListPopup(0));
        // Only the bytes the unit gets after this count are checked, so anything sent while
        // loading is left out.
        const std::size_t before = sim.Received().size();
        window.mBlock_Click();
        // The loop waits up to 5000 ms on the real clock, pumping events in 20 ms steps so that
        // the driver can write.
        const std::int64_t start = platform::clock().TickMs();
        while (sim.ReceivedText().find("N(555) 123-4567\r") == std::string::npos &&
               platform::clock().TickMs() - start < 5000)
            platform::clock().WaitPumping(20);
        const auto bytes = sim.Received();
        const std::string sent = sim.ReceivedText().substr(before);
        EXPECT_NE(sent.find("N(555) 123-4567\r"), std::string::npos) << sent;
        // The unit gets its characters at a pace it can take.
        const std::size_t at = before + sent.find("N(555)");
        // Sixteen characters from "N" through the last digit: the 15th after "N" must arrive at
        // least 900 ms (15 × 60) after it, an average of 60 ms or more per character.
        if (at + 15 < bytes.size()) { EXPECT_GE(bytes[at + 15].first - bytes[at].first, 15 * 60); }
        window.ctlExit_Click();
    }
    BalloonTips::SetTrayAvailableForTesting(-1);
}

}  // namespace
}  // namespace mainwindow
