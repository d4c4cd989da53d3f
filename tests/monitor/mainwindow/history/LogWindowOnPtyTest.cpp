// The call-log window opened on a log of years while a call comes from the
// simulated unit on a pseudo-terminal, through the real serial driver: the
// window shows the log's end at once, the call's row and log line come
// without waiting for the rest of the log, and the window holds what it
// shows, not the log. What the program read and holds is its own count in
// /proc.
#include "monitor/mainwindow/history/CallHistorySeams.h"
#include "monitor/mainwindow/history/Log.h"
#include "monitor/mainwindow/BalloonTips.h"
#include "monitor/mainwindow/CallerListModel.h"
#include "monitor/mainwindow/fMain.h"
#include "common/DataFolders.h"
#include "monitor/core/startup/RunPaths.h"
#include "platform/Clock.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "tests/monitor/mainwindow/CallLogColumns.h"
#include "tests/monitor/devices/SimulatedUnit.h"
#include "tests/support/TestEnv.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using mainwindow::testing::LogTail;

constexpr int kPort = 9;

}  // namespace

// Memory a sanitizer holds back after its release (its quarantine) would
// count as resident here: what the window holds is to be measured, not
// what it let go. This program's own tests only.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
    return "quarantine_size_mb=0";
}

namespace {

// A number from the process's own /proc file: "rchar:" of io (bytes read
// through any file), "VmRSS:" of status (kB resident).
long long ProcNumber(const char* file, const std::string& field) {
    std::ifstream in(std::string("/proc/self/") + file);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(field, 0) == 0) return std::atoll(line.c_str() + field.size());
    return -1;
}

TEST(LogWindowOnPty, ACallWhileTheWindowOpensOnABigLogIsNotHeldUp) {
    platform::testing::ScriptedMessageBoxes boxes;
    mainwindow::BalloonTips::SetTrayAvailableForTesting(0);
    QDir(QString::fromStdString(DataFolders::DataPath())).removeRecursively();
    QDir().mkpath(QString::fromStdString(DataFolders::DataPath()));
    modMain::SetCallLogPath("");

    // Years of calls, the last of them long ago: the list starts empty.
    const std::string callLog = DataFolders::DataPath() + "/CallLogs.txt";
    constexpr int kLines = 400000;
    {
        std::ofstream out(callLog, std::ios::binary);
        for (int i = 0; i < kLines; ++i)
            out << "03/14/2019 10:15am" << LogTail("(555) 987-0002", "Caller " + std::to_string(i), "2", "In", "00:30",
                                                     "Yes", "1");
    }
    const auto logSize = static_cast<long long>(std::filesystem::file_size(callLog));
    const std::string lastLine = "03/14/2019 10:15am" + LogTail("(555) 987-0002", "Caller " + std::to_string(kLines - 1),
                                                                "2", "In", "00:30", "Yes", "1");

    qvtest::TempDir dir;
    // The call rings a second after the unit was set up.
    qvtest::WriteFile(dir / "calls.txt", "wait Z\nwait \\r\ndelay 1000\n"
                                         "ring 2\ncall 2 5551234567 CALLER NAME\ndelay 300\nhangup 2\n");
    devtest::SimulatedUnit sim(dir.path(), 4, dir / "calls.txt", kPort);
    const std::string ini = DataFolders::DataPath() + "/Quorvane.ini";
    qvtest::WriteFile(ini, "[Ports]\r\nDrolmHardware=4\r\nHardwareName=Whozz Calling 4 or 8\r\nDrolmPort=" +
                               std::to_string(kPort) + "\r\nActiveLines=4\r\nDownLoad=0\r\n[Network]\r\nDrolm_Attached=1\r\n");
    {
        mainwindow::fMainSeams seams;
        historywindow::InstallCallHistory(seams);
        mainwindow::fMain window(ini, std::move(seams));
        window.Form_Load();
        ASSERT_TRUE(window.SerialDriver() && window.SerialDriver()->PortOpen());
        // Opened and closed once before: what a first window of the run
        // costs (fonts, caches) does not count.
        window.MenuItem("&Open Call Logs")->trigger();
        ASSERT_NE(historywindow::Log::Current(), nullptr);
        historywindow::Log::Current()->close();
        QApplication::processEvents();
        ASSERT_TRUE(platform::WaitPumpingUntil([&] { return sim.ReceivedText().find('Z') != std::string::npos; },
                                               15000));
        const long long readBefore = ProcNumber("io", "rchar:");
        const long long residentBefore = ProcNumber("status", "VmRSS:");

        window.MenuItem("&Open Call Logs")->trigger();
        historywindow::Log* log = historywindow::Log::Current();
        ASSERT_NE(log, nullptr);
        // The log's last line in view right away.
        QPlainTextEdit& text = *log->Text1;
        const QTextBlock last = text.document()->lastBlock().previous();
        EXPECT_EQ(last.text().toStdString() + "\r\n", lastLine);
        EXPECT_TRUE(text.viewport()->rect().contains(text.cursorRect(QTextCursor(last))));

        // The call's row, and what the program had read of the log by then.
        long long readByRow = -1;
        EXPECT_TRUE(platform::WaitPumpingUntil(
            [&] {
                if (readByRow < 0 && window.Controls().Calls->Count() > 0)
                    readByRow = ProcNumber("io", "rchar:") - readBefore;
                return readByRow >= 0 && static_cast<long long>(std::filesystem::file_size(callLog)) > logSize;
            },
            60000));
        ASSERT_GE(window.Controls().Calls->Count(), 1);
        EXPECT_EQ(window.Controls().Calls->Row(0).name, "Caller Name");
        EXPECT_LT(readByRow, logSize / 10) << "of " << logSize << " bytes";
        // What the window holds: a few pages of the log, not the log.
        const long long grownKb = ProcNumber("status", "VmRSS:") - residentBefore;
        EXPECT_LT(grownKb * 1024, logSize / 4) << "of " << logSize << " bytes";
        log->close();
        std::ifstream in(callLog, std::ios::binary);
        in.seekg(logSize);
        const std::string logged((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(logged.find(LogTail("(555) 123-4567", "Caller Name", "2", "In", "", "", "").substr(0, 60)),
                  std::string::npos)
            << logged;
    }
    mainwindow::BalloonTips::SetTrayAvailableForTesting(-1);
}

}  // namespace
