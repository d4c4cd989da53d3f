// The block command through the real serial driver to the unit simulator on
// a pseudo-terminal, on the real clock.
#include "monitor/core/mainwindow/fMain.h"

#include "common/DataFolders.h"
#include "monitor/core/mainwindow/BalloonTips.h"
#include "monitor/core/mainwindow/CallerListModel.h"
#include "platform/Clock.h"
#include "platform/Folders.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace mainwindow {
namespace {

// Every byte the simulator received, with its time in ms.
std::vector<std::pair<long long, char>> Received(const std::string& log) {
    std::vector<std::pair<long long, char>> bytes;
    // A missing log reads as empty, so polling before the simulator logs anything yields no bytes.
    std::istringstream in(platform::folders::FileExists(log) ? qvtest::ReadFile(log) : "");
    // Each record is a time in ms then a hex byte; "120 4e" becomes (120, 'N').
    long long ms = 0;
    std::string hex;
    while (in >> ms >> hex) bytes.emplace_back(ms, static_cast<char>(std::stoi(hex, nullptr, 16)));
    return bytes;
}

std::string Text(const std::vector<std::pair<long long, char>>& bytes) {
    std::string text;
    for (const auto& b : bytes) text += b.second;
    return text;
}

TEST(BlockOnPty, BlockCommandReachesTheUnitOneCharacterAtATime) {
    platform::testing::ScriptedMessageBoxes boxes;
    BalloonTips::SetTrayAvailableForTesting(0);
    qvtest::TempDir dir;
    const std::string log = dir / "bytes.log";
    qvtest::WriteFile(dir / "script.txt", "");
    QProcess sim;
    // The simulator gets an empty script and logs every byte it receives to the log file.
    sim.start(QString::fromStdString(qvtest::BinFolder() + "/unit-sim"),
              {"--model", "4", "--lines", "4", "--script", QString::fromStdString(dir / "script.txt"), "--log",
               QString::fromStdString(log)});
    ASSERT_TRUE(sim.waitForStarted(5000));
    // Waits until a whole line is readable or 5 s pass with no data; the first line is the
    // pseudo-terminal path.
    while (!sim.canReadLine() && sim.waitForReadyRead(5000)) {
    }
    const std::string pty = sim.readLine().trimmed().toStdString();
    ASSERT_FALSE(pty.empty());
    // The ini below names port 6, and this variable points COM6 at the simulator's
    // pseudo-terminal.
    setenv("QUORVANE_COM6", pty.c_str(), 1);

    QDir().mkpath(QString::fromStdString(DataFolders::DataPath()));
    const std::string ini = DataFolders::DataPath() + "/Quorvane.ini";
    qvtest::WriteFile(ini,
                      "[Ports]\r\nDrolmHardware=4\r\nHardwareName=Whozz Calling 4 or 8\r\nDrolmPort=6\r\n"
                      "ActiveLines=4\r\n[Network]\r\nDrolm_Attached=1\r\n");
    {
        fMain window(ini);
        window.Form_Load();
        ASSERT_TRUE(window.CallID && window.CallID->PortOpen());
        window.Calls->AddRow({"1", "Petra Lindqvo", "(555) 123-4567", "01/05   03:04pm", "In", "", "", ""});
        ASSERT_TRUE(window.PrepareListPopup(0));
        // Bytes sent during loading are counted here so only those after the click are checked.
        const std::size_t before = Received(log).size();
        window.mBlock_Click();
        const std::int64_t start = platform::clock().TickMs();
        // Polls for up to 5 s, pumping events so the window's work can run while waiting.
        while (Text(Received(log)).find("N(555) 123-4567\r") == std::string::npos &&
               platform::clock().TickMs() - start < 5000)
            platform::clock().WaitPumping(20);
        const auto bytes = Received(log);
        const std::string sent = Text(bytes).substr(before);
        EXPECT_NE(sent.find("N(555) 123-4567\r"), std::string::npos) << sent;
        // The unit gets its characters at a pace it can take.
        const std::size_t at = before + sent.find("N(555)");
        if (at + 15 < bytes.size()) { EXPECT_GE(bytes[at + 15].first - bytes[at].first, 15 * 60); }
        // Exit runs inside the block, before the window is destroyed.
        window.ctlExit_Click();
    }
    sim.terminate();
    // The simulator is killed if it does not end within 3 s of terminate.
    if (!sim.waitForFinished(3000)) sim.kill();
    BalloonTips::SetTrayAvailableForTesting(-1);
}

}  // namespace
}  // namespace mainwindow
