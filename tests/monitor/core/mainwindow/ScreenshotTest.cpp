// Renders the main window's three views to PNG files in the build folder
// (mainwindow-screens/), so a person can look at them. Runs offscreen or
// under xvfb-run.
#include "monitor/core/mainwindow/fMain.h"

#include "common/DataFolders.h"
#include "monitor/core/mainwindow/BalloonTips.h"
#include "monitor/core/mainwindow/CallerListModel.h"
#include "monitor/core/mainwindow/LcdView.h"
#include "monitor/core/mainwindow/LineStatusGrid.h"
#include "platform/testing/FakeClock.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "tests/support/TestEnv.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <gtest/gtest.h>

namespace mainwindow {
namespace {

// Sets up a settings file, opens the window with three sample rows and one filled line-status
// cell, then shows each view in turn and saves a picture of it.
TEST(MainWindowScreens, ThreeViewsAreWrittenAsPictures) {
    platform::testing::ScriptedMessageBoxes boxes;
    platform::testing::FakeClock clock;
    // The data folder may not exist yet in a fresh environment, and the settings file is written
    // into it.
    QDir().mkpath(QString::fromStdString(DataFolders::DataPath()));
    const std::string ini = DataFolders::DataPath() + "/Quorvane.ini";
    qvtest::WriteFile(ini, qvtest::DataFile("mainwindow/Quorvane-serial4.ini"));
    // The pictures go beside the binary folder, in mainwindow-screens.
    const QString folder = QString::fromStdString(qvtest::BinFolder()) + "/../mainwindow-screens";
    ASSERT_TRUE(QDir().mkpath(folder));

    fMain window(ini);
    window.Form_Load();
    window.showNormal();
    window.resize(860, 560);
    // Three rows cover an answered call, an unanswered one with empty duration and answered
    // fields, and an outgoing one.
    window.Calls->AddRow({"1", "Petra Lindqvo", "(555) 123-4555", "12/15   09:12am", "In", "02:41", "Yes", "2"});
    window.Calls->AddRow({"2", "Unknown Name", "(555) 987-6543", "12/15   09:20am", "In", "", "", "4"});
    window.Calls->AddRow({"3", "Outgoing", "(555) 222-0199", "12/15   09:25am", "Out", "00:57", "", ""});
    // Row 0 of the line-status grid gets a name, number and time, so that view is not empty.
    window.grid1->SetCell(0, 1, "Petra Lindqvo");
    window.grid1->SetCell(0, 2, "(555) 123-4555");
    window.grid1->SetCell(0, 3, "2:41");
    window.SetPanelText(1, " Monitoring Calls");
    window.SetPanelText(2, "In Use");

    struct Shot { ScreenView view; const char* file; };
    for (const Shot& shot : {Shot{ScreenView::CallerList, "caller-list.png"}, Shot{ScreenView::Lcd, "lcd.png"},
                             Shot{ScreenView::LineStatus, "line-status.png"}}) {
        window.ShowView(shot.view);
        // For the LCD view, Marker is set one past the last row before LcdScroll(0) runs.
        if (shot.view == ScreenView::Lcd) {
            window.Marker = window.Calls->Count() + 1;
            window.LcdScroll(0);
        }
        // Columns are resized for the view just shown, and processEvents lets layout and painting
        // finish before grab takes the picture.
        window.ColumnResize();
        QApplication::processEvents();
        const QPixmap picture = window.grab();
        EXPECT_FALSE(picture.isNull());
        EXPECT_TRUE(picture.save(folder + "/" + shot.file)) << shot.file;
    }
    // The window is closed through its exit handler before it goes out of scope.
    window.ctlExit_Click();
}

}  // namespace
}  // namespace mainwindow
