// Every window of the monitor passes the layout check: the main window in
// each view and at its smallest size, the splash, the About box and the
// custom message box with a long text.
#include "monitor/mainwindow/fMain.h"

#include "common/DataFolders.h"
#include "monitor/mainwindow/BalloonTips.h"
#include "monitor/mainwindow/CallerListModel.h"
#include "monitor/mainwindow/LcdView.h"
#include "monitor/mainwindow/LineStatusGrid.h"
#include "monitor/mainwindow/frmMsgBox.h"
#include "monitor/mainwindow/frmSplash.h"
#include "platform/ProfileFile.h"
#include "platform/UserStore.h"
#include "platform/testing/FakeClock.h"
#include "platform/testing/LayoutCheck.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "tests/monitor/mainwindow/fMainTestAccess.h"
#include "tests/support/TestEnv.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QStatusBar>
#include <QTest>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>

namespace mainwindow {
namespace {

using platform::testing::LayoutFaults;
using ::testing::IsEmpty;

// Each test starts without a stored user store file, with the tray available and with scripted
// message boxes, and builds its main window from a fixture ini.
class MonitorWindowLayout : public ::testing::Test {
protected:
    void SetUp() override {
        QDir().mkpath(QString::fromStdString(DataFolders::DataPath()));
        std::remove(platform::userstore::StorePath(DataFolders::kApplicationTitle).c_str());
        BalloonTips::SetTrayAvailableForTesting(1);
    }
    void TearDown() override {
        // The window goes before the tray setting is restored, so it is destroyed under the
        // setting it was built with.
        window_.reset();
        BalloonTips::SetTrayAvailableForTesting(-1);
    }

    // The fixture's text is copied into the ini path the window reads; processing events after
    // Form_Load lets the first layout happen before any check.
    fMain& Load(const std::string& fixture) {
        qvtest::WriteFile(ini_, qvtest::DataFile("mainwindow/" + fixture));
        window_ = std::make_unique<fMain>(ini_);
        window_->Form_Load();
        QApplication::processEvents();
        return *window_;
    }

    // The rows hold a two-digit line, blank duration and answered fields, and an outgoing call
    // with an hour-long "1:00:57", so the columns are laid out with varied widths.
    void AddCalls() {
        window_->Controls().Calls->AddRow({"1", "Petra Lindqvo", "(555) 123-4555", "12/15   09:12am", "In", "02:41", "Yes", "2"});
        window_->Controls().Calls->AddRow({"12", "Unknown Name", "(555) 987-6543", "12/15   09:20am", "In", "", "", "4"});
        window_->Controls().Calls->AddRow({"3", "Outgoing", "(555) 222-0199", "12/15   09:25am", "Out", "1:00:57", "", ""});
    }

    const std::string ini_ = DataFolders::DataPath() + "/Quorvane.ini";
    platform::testing::ScriptedMessageBoxes boxes_;
    platform::testing::FakeClock clock_;
    std::unique_ptr<fMain> window_;
};

TEST_F(MonitorWindowLayout, MainWindowInEachViewAtDefaultAndSmallestSize) {
    fMain& w = Load("Quorvane-serial4.ini");
    AddCalls();
    // The default size and the smallest size, in pixels.
    for (const QSize size : {QSize(834, 560), QSize(641, 173)}) {
        w.resize(size);
        QApplication::processEvents();
        for (ScreenView view : {ScreenView::CallerList, ScreenView::Lcd, ScreenView::LineStatus}) {
            w.ShowView(view);
            if (view == ScreenView::Lcd) {
                // The LCD is checked after LcdScroll(0) with the marker one past the number of
                // rows.
                fMainTestAccess::Marker(w) = w.Controls().Calls->Count() + 1;
                w.LcdScroll(0);
            }
            // The column layout comes 300 ms after the last resize.
            QTest::qWait(350);
            EXPECT_THAT(LayoutFaults(w), IsEmpty()) << "view " << static_cast<int>(view) << " at "
                                                    << size.width() << "x" << size.height();
        }
    }
}

TEST_F(MonitorWindowLayout, TwentyLinesOnACallerIdOnlyUnitAtTheSmallestSize) {
    // Twenty lines on a caller-id-only model: the status bar shows at most 15 panels, and the
    // caller list hides its duration, answered and ring columns.
    fMain& w = Load("Quorvane-lite20.ini");
    AddCalls();
    w.resize(641, 173);
    QTest::qWait(350);
    EXPECT_THAT(LayoutFaults(w), IsEmpty()) << "caller list";
    w.ShowView(ScreenView::Lcd);
    EXPECT_THAT(LayoutFaults(w), IsEmpty()) << "LCD";
}

TEST_F(MonitorWindowLayout, TheLcdNameShrinksToBeReadWhole) {
    fMain& w = Load("Quorvane-serial4.ini");
    w.ShowView(ScreenView::Lcd);
    // A name of 40 characters, the most the list keeps.
    w.Controls().Calls->AddRow({"1", "Wolfgang Amadeus Mozart-Habsburg Lothrin", "(555) 123-4555", "12/15   09:12am", "In",
                     "", "", ""});
    // With one row, 2 is again one past the row count.
    fMainTestAccess::Marker(w) = 2;
    w.LcdScroll(0);
    EXPECT_THAT(LayoutFaults(w), IsEmpty());
    // The name label must lie wholly inside the LCD, from its left edge to its right.
    EXPECT_GE(w.Controls().pLCD->lLCDname->x(), 0);
    EXPECT_LE(w.Controls().pLCD->lLCDname->geometry().right(), w.Controls().pLCD->width());
}

// The line panels at the default width end where the first panel starts:
// as far in from the bar's right edge as it is from the left one, so the
// last one's frame shows whole.
TEST_F(MonitorWindowLayout, TheLastLinePanelShowsItsWholeFrameAtTheDefaultWidth) {
    fMain& w = Load("Quorvane-serial4.ini");
    for (int lines : {4, 8, 15}) {
        w.ResizeLinePanels(lines);
        w.resize(834, 560);
        QApplication::processEvents();
        const QStatusBar* bar = w.statusBar();
        const QLabel* first = bar->findChild<QLabel*>("Panel0");
        ASSERT_NE(first, nullptr);
        int right = 0;
        for (const QLabel* panel : bar->findChildren<QLabel*>())
            if (panel->isVisible() && panel->objectName().startsWith("Panel")) right = std::max(right, panel->geometry().right());
        // The right margin may be no wider than the first panel's left margin.
        EXPECT_LE(right, bar->width() - 1 - first->x()) << lines << " lines";
        EXPECT_THAT(LayoutFaults(w), IsEmpty()) << lines << " lines";
    }
}

TEST_F(MonitorWindowLayout, SplashAndAbout) {
    for (bool about : {false, true}) {
        // False builds the splash, true the About box.
        frmSplash window(about);
        window.show();
        EXPECT_THAT(LayoutFaults(window), IsEmpty()) << (about ? "About" : "splash");
    }
}

TEST_F(MonitorWindowLayout, CustomBoxWithALongTextAndManyButtons) {
    frmMsgBox box;
    std::int32_t defaultButton = 1;
    std::string text;
    // Thirty copies of the sentence make a text of about 1400 characters.
    for (int i = 0; i < 30; ++i) text += "The unit did not answer the command in time. ";
    // Two standard button captions; the second box has four custom captions, one of them long.
    box.Prepare(text, "Hardware", kWarning, defaultButton, true, ButtonCaptions(2));
    box.show();
    EXPECT_THAT(LayoutFaults(box), IsEmpty());

    frmMsgBox small;
    small.Prepare("Delete?", "", kQuestion, defaultButton, false,
                  {"Delete this caller", "Keep", "Delete every call of this number", "Cancel"});
    small.show();
    EXPECT_THAT(LayoutFaults(small), IsEmpty());
}

}  // namespace
}  // namespace mainwindow
