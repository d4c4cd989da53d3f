/*
 * Checks the splash and About box, the tray balloon and the Reports launcher, all in process. The
 * splash's single-shot timer hides it and calls the loader set with SetMainWindowLoader; the About
 * box shows its Close button and never calls that loader. The balloon tests force whether a tray
 * exists with SetTrayAvailableForTesting and restore the default with -1 at the end. The launcher
 * tests read back the Reports keys of the per-user store, and the arguments that a shell script
 * named Reports writes to a file.
 */
#include "monitor/mainwindow/BalloonTips.h"
#include "monitor/mainwindow/ReportsLauncher.h"
#include "monitor/mainwindow/frmSplash.h"

#include "common/DataFolders.h"
#include "platform/Folders.h"
#include "platform/UserStore.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "tests/support/TestEnv.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <sys/stat.h>
#include <gtest/gtest.h>

namespace mainwindow {
namespace {

TEST(frmSplash, TimerHidesTheSplashAndLoadsTheMainWindowOnce) {
    int loads = 0;
    // The loader only counts its calls, so the test can see that the timer runs it exactly once;
    // it is cleared at the end so no later test calls into this test's captured counter.
    SetMainWindowLoader([&] { ++loads; });
    frmSplash* splash = ShowSplash();
    EXPECT_TRUE(splash->isVisible());
    EXPECT_TRUE(splash->timerSplash->isActive());
    EXPECT_EQ(splash->timerSplash->interval(), 4000);
    EXPECT_TRUE(splash->timerSplash->isSingleShot());
    EXPECT_FALSE(splash->cmdClose->isVisibleTo(splash));
    EXPECT_EQ(splash->lblTitle->text(), "Quorvane Verasco\nFor Networks");
    EXPECT_TRUE(splash->windowFlags() & Qt::WindowStaysOnTopHint);
    // The timer's handler is called directly instead of waiting out the 4000 ms interval, so the
    // test needs no event loop.
    splash->timerSplash_Timer();
    EXPECT_FALSE(splash->isVisible());
    EXPECT_FALSE(splash->timerSplash->isActive());
    EXPECT_EQ(loads, 1);
    frmSplash::UnloadAll();
    SetMainWindowLoader(nullptr);
}

TEST(frmSplash, AboutShowsCloseAndStartsNoMainWindow) {
    int loads = 0;
    SetMainWindowLoader([&] { ++loads; });
    frmSplash* about = frmSplash::About();
    EXPECT_TRUE(about->AboutMode());
    EXPECT_TRUE(about->isVisible());
    EXPECT_TRUE(about->cmdClose->isVisible());
    EXPECT_EQ(about->cmdClose->text(), "&Close");
    EXPECT_FALSE(about->timerSplash->isActive());
    EXPECT_TRUE(about->lblNotice->text().contains("Version "));
    // loads must stay 0 after Close: only the splash's timer path runs the loader, and the About
    // box has no timer running.
    about->cmdClose->click();
    EXPECT_EQ(loads, 0);
    SetMainWindowLoader(nullptr);
}

TEST(BalloonTips, IncomingCallText) {
    // The lines are joined with CRLF. 'Unknown Name' and 'Private Name' drop the name line, so
    // those balloons hold only the number and the line.
    EXPECT_EQ(IncomingCallBalloon("Petra Lindqvo", "(555) 123-4555", 2), "Petra Lindqvo\r\n(555) 123-4555\r\nLine 2");
    EXPECT_EQ(IncomingCallBalloon("Unknown Name", "(555) 987-6543", 1), "(555) 987-6543\r\nLine 1");
    EXPECT_EQ(IncomingCallBalloon("Private Name", "Private", 4), "Private\r\nLine 4");
}

TEST(BalloonTips, BalloonIsCutAndTakenDownAfterNineSeconds) {
    BalloonTips::SetTrayAvailableForTesting(1);
    BalloonTips tray;
    QMenu menu;
    EXPECT_TRUE(tray.AddTrayIcon(QIcon(), "Quorvane Verasco", &menu));
    // An 80-character title and a 300-character text come back cut to 63 and 255 characters.
    tray.ShowBalloon(std::string(80, 'T'), std::string(300, 'x'));
    EXPECT_EQ(tray.BalloonTitle().size(), 63u);
    EXPECT_EQ(tray.BalloonText().size(), 255u);
    EXPECT_TRUE(tray.BalloonTimerOn());
    // Calling the balloon timer's handler directly takes the balloon down as the nine seconds
    // would, and it clears the text.
    tray.BalloonTimerProc();
    EXPECT_FALSE(tray.BalloonTimerOn());
    EXPECT_TRUE(tray.BalloonText().empty());
    // The icon keeps its tip after the balloon went.
    EXPECT_EQ(tray.Tip(), "Quorvane Verasco");
    tray.RemoveTrayIcon();
    EXPECT_FALSE(tray.IconShown());
    BalloonTips::SetTrayAvailableForTesting(-1);
}

TEST(BalloonTips, IconComesWhenATrayHostAppears) {
    // With 0 no tray exists, so AddTrayIcon fails; switching to 1 lets CheckTrayHost find a host
    // and show the icon after all.
    BalloonTips::SetTrayAvailableForTesting(0);
    BalloonTips tray;
    QMenu menu;
    EXPECT_FALSE(tray.AddTrayIcon(QIcon(), "Quorvane Verasco", &menu));
    BalloonTips::SetTrayAvailableForTesting(1);
    tray.CheckTrayHost();
    EXPECT_TRUE(tray.IconShown());
    BalloonTips::SetTrayAvailableForTesting(-1);
}

std::string ReportsValue(const std::string& key) {
    return platform::userstore::ReadOr(DataFolders::kApplicationTitle, "Reports", key, "<none>");
}

TEST(ReportsLauncher, KeysAreStoredBeforeEachStartAndTheNumberIsOneArgument) {
    platform::testing::ScriptedMessageBoxes boxes;
    qvtest::TempDir folder;
    const std::string seen = folder / "args.txt";
    // The script writes each argument followed by '|'; '(555) 123-4567|' therefore proves the
    // number, spaces and all, arrives as a single argument.
    qvtest::WriteFile(folder / "Reports", "#!/bin/sh\nprintf '%s|' \"$@\" > '" + seen + "'\n");
    chmod((folder / "Reports").c_str(), 0755);
    EXPECT_TRUE(StartReports("(555) 123-4567", "/data/CallLogs.txt", folder.path()));
    EXPECT_EQ(ReportsValue("Path"), DataFolders::DataPath());
    EXPECT_EQ(ReportsValue("Logs"), "/data/CallLogs.txt");
    // The script runs in its own process: poll up to 200 times 10 ms for its file, then wait 20 ms
    // more so its write is complete before reading.
    for (int i = 0; i < 200 && !platform::folders::FileExists(seen); ++i) QThread::msleep(10);
    QThread::msleep(20);
    EXPECT_EQ(qvtest::ReadFile(seen), "(555) 123-4567|");
    EXPECT_TRUE(boxes.shown().empty());
}

TEST(ReportsLauncher, FailedStartSaysWhyWithTheCriticalIcon) {
    platform::testing::ScriptedMessageBoxes boxes;
    qvtest::TempDir empty;
    // An empty folder holds no Reports program, so the start fails and exactly one Critical box
    // gives the reason.
    EXPECT_FALSE(StartReports(HostWindowArgument(12345), "", empty.path()));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].icon, platform::Icon::Critical);
    EXPECT_FALSE(boxes.shown()[0].text.empty());
    EXPECT_EQ(HostWindowArgument(12345), "h=12345");
}

TEST(ReportsLauncher, DtmfAndPeriodKeys) {
    // ToDate is stored first, so the test sees ClearReportsPeriod empty a value that was there,
    // not just one never written.
    platform::userstore::Write(DataFolders::kApplicationTitle, "Reports", "ToDate", "12/31/2026");
    ResetReportsDTMF();
    ClearReportsPeriod();
    EXPECT_EQ(ReportsValue("DTMF"), "0");
    EXPECT_EQ(ReportsValue("ToDate"), "");
    EXPECT_EQ(ReportsValue("FromDate"), "");
    EXPECT_EQ(ReportsValue("SearchText"), "");
}

}  // namespace
}  // namespace mainwindow
