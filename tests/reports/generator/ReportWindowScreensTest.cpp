// Pictures of the report window on each of its tabs and of the calendar,
// written to the build folder (reports-screens/) for a person to look at.
// Runs offscreen or under xvfb-run.
#include "reports/generator/calendar/fCalendar.h"
#include "reports/generator/options/OptionsPanel.h"
#include "reports/generator/report/fReport.h"
#include "reports/generator/run/ReportRun.h"
#include "reports/printengine/preview/PreviewForm.h"
#include "tests/reports/generator/ModalWatch.h"

#include "platform/UserStore.h"
#include "platform/testing/FakeClock.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "tests/support/TestEnv.h"
#include "tests/support/XServerView.h"

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QDir>
#include <QLabel>
#include <QPixmap>
#include <QTabBar>

#include <gtest/gtest.h>

namespace {

// Builds the path from the test binaries' folder and creates it with mkpath, which also makes
// missing parents; its result is not checked, so a folder that cannot be made shows up later as a
// failed save.
QString ScreensFolder() {
    const QString folder = QString::fromStdString(qvtest::BinFolder()) + "/../reports-screens";
    QDir().mkpath(folder);
    return folder;
}

TEST(ReportWindowScreens, EveryTabAndTheCalendarAreWrittenAsPictures) {
    QV_REQUIRE_X_DESKTOP();
    platform::testing::ScriptedMessageBoxes boxes;
    platform::testing::FakeClock clock;
    clock.Set(2024, 9, 18, 10, 0, 0);
    // The fake clock is a local, so the pointer is cleared at the end of the test before the clock
    // goes out of scope.
    platform::SetClock(&clock);
    qvtest::TempDir dir;
    platform::userstore::Write(kOwnEdition, "Reports", "Path", dir.path());
    platform::userstore::Write(kOwnEdition, "Reports", "FromDate", "09/01/2024");
    qvtest::WriteFile(dir / "Quorvane.ini", "[Ports]\r\nActiveLines=4\r\n");
    const QString folder = ScreensFolder();
    {
        fReport window;
        window.Form_Load("h=Quorvane");
        // Tabs are numbered from 1 in the file names, while setCurrentIndex counts from 0. Events
        // are processed so that the switched tab is laid out before it is grabbed.
        for (int tab = 1; tab <= 8; ++tab) {
            window.TabStrip->setCurrentIndex(tab - 1);
            QApplication::processEvents();
            const QPixmap picture = window.grab();
            EXPECT_FALSE(picture.isNull());
            EXPECT_TRUE(picture.save(folder + QString("/tab-%1.png").arg(tab))) << tab;
        }
        // A call detail report in its preview.
        qvtest::WriteFile(dir / "CallLogs.txt", qvtest::DataFile("reports/calllog-detail.txt"));
        platform::userstore::Write(kOwnEdition, "Reports", "Logs", dir / "CallLogs.txt");
        window.state.CallLogPath = dir / "CallLogs.txt";
        window.TabStrip->setCurrentIndex(6);
        window.lFromDate->setText("03/01/2024");
        window.lToDate->setText("03/09/2024");
        bool grabbed = false;
        // The callback must be registered before the click, because it is what saves and then
        // closes the modal preview. grabbed records whether the save succeeded.
        WhenModalShows<PreviewForm>([&](PreviewForm& preview) {
            grabbed = preview.grab().save(folder + "/logged-calls-preview.png");
            preview.reject();
        });
        window.Run->cmdPrintQuery_Click();
        EXPECT_TRUE(grabbed);
        // The daily call statistics with their chart.
        qvtest::WriteFile(dir / "CallLogs.txt", "");
        // Each pass appends one line. For example, i=0 gives "09/10/2024 09:10am … Out 0:30", and
        // i=5 gives "09/15/2024 02:15pm … In 1:05 Yes 2". The days cycle through 10–16.
        for (int i = 0; i < 40; ++i) {
            const std::string day = std::to_string(10 + i % 7);
            const std::string line = "09/" + day + "/2024 " + (i % 3 == 0 ? "09" : "02") + ":1" +
                                     std::to_string(i % 10) + (i % 2 ? "pm" : "am") +
                                     "     (555) 123-4567 Petra Lindqvo                            1   " +
                                     (i % 4 ? "In     1:05 Yes   2 " : "Out    0:30         ");
            qvtest::WriteFile(dir / "CallLogs.txt", qvtest::ReadFile(dir / "CallLogs.txt") + line + "\r\n");
        }
        window.TabStrip->setCurrentIndex(0);
        window.Options->Option3->click();
        window.Options->chkChart->setChecked(true);
        window.lFromDate->setText("09/01/2024");
        // The period from 09/01 to 09/18 covers every day, 10 to 16, written to the log above.
        window.lToDate->setText("09/18/2024");
        // Reset so that the check at 308 covers only the second preview.
        grabbed = false;
        WhenModalShows<PreviewForm>([&](PreviewForm& preview) {
            grabbed = preview.grab().save(folder + "/daily-statistics-preview.png");
            preview.reject();
        });
        window.Run->cmdPrintQuery_Click();
        EXPECT_TRUE(grabbed);
        window.close();
    }
    fCalendar calendar;
    // The same date as the fake clock.
    calendar.SetDate({2024, 9, 18});
    calendar.show();
    QApplication::processEvents();
    EXPECT_TRUE(calendar.grab().save(folder + "/calendar.png"));
    // No message box came up anywhere in the test, including both report runs.
    EXPECT_TRUE(boxes.shown().empty());
    platform::SetClock(nullptr);
}

}  // namespace
