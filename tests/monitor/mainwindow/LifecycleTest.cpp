// The monitor ends only through its own unload: not when a box or the About
// window closes while the main window sits in the tray, and SIGTERM and
// SIGINT run that unload. A window maximised before the tray comes back
// maximised and laid out; the tray icon is not added again for balloons.
#include "MainWindowFixture.h"

#include "monitor/mainwindow/ExitSignals.h"
#include "monitor/mainwindow/LcdView.h"
#include "monitor/mainwindow/frmSplash.h"
#include "tests/monitor/mainwindow/fMainTestAccess.h"

#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <csignal>

namespace mainwindow {
namespace {

class Lifecycle : public MainWindowFixture {
protected:
    // Runs the application's own event loop until it ends or ms pass;
    // true when something ended it.
    static bool LoopEndedWithin(int ms) {
        bool timedOut = false;
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, [&timedOut] {
            timedOut = true;
            QCoreApplication::exit(0);
        });
        limit.start(ms);
        QApplication::exec();
        return !timedOut;
    }
};

TEST_F(Lifecycle, ClosingABoxOrAboutWhileInTheTrayDoesNotEndTheProgram) {
    UseFixture("Quorvane-serial4.ini");
    fMain& w = Load();
    ASSERT_TRUE(w.Form_QueryUnload(true));  // the close box: into the tray
    ASSERT_TRUE(w.isHidden());

    auto* box = new QMessageBox(QMessageBox::Information, "Quorvane Verasco", "Processing Calls Stopped");
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
    QTimer::singleShot(50, box, &QWidget::close);
    EXPECT_FALSE(LoopEndedWithin(400)) << "a box closed in the tray ended the program";

    frmSplash* about = frmSplash::About();
    QTimer::singleShot(50, about, &QWidget::close);
    EXPECT_FALSE(LoopEndedWithin(400)) << "About closed in the tray ended the program";
    EXPECT_FALSE(w.Unloading());

    // The program's own exit still ends it, after the unload.
    QTimer::singleShot(50, &w, [&w] { w.mTrayExit_Click(); });
    EXPECT_TRUE(LoopEndedWithin(2000));
    EXPECT_TRUE(w.Unloading());
}

TEST_F(Lifecycle, TermAndIntRunTheOrderlyUnload) {
    for (int number : {SIGTERM, SIGINT}) {
        UseFixture("Quorvane-serial4.ini");
        fMain& w = Load();
        log_.calls.clear();
        {
            ExitSignals caught;
            caught.Follow(w);
            w.Form_QueryUnload(true);
            std::raise(number);
            EXPECT_TRUE(LoopEndedWithin(2000)) << number;
        }
        EXPECT_TRUE(w.Unloading()) << number;
        EXPECT_EQ(User("Screen", "WindowState"), "1") << number;  // unloaded from the tray
        ASSERT_FALSE(log_.calls.empty());
        EXPECT_EQ(log_.calls.back(), "endc") << number;  // the port closed
        platform::userstore::Delete(DataFolders::kApplicationTitle, "Screen", "WindowState");
    }
}

TEST_F(Lifecycle, AMaximisedWindowComesBackFromTheTrayMaximisedAndLaidOut) {
    UseFixture("Quorvane-serial4.ini");
    Set("Options", "ScreenView", "1");
    fMain& w = Load();
    AddCall("Petra Lindqvo", "(555) 123-4567");
    w.showMaximized();
    QTest::qWait(400);
    ASSERT_TRUE(w.isMaximized());
    ASSERT_EQ(fMainTestAccess::MainWindowState(w), "Maximized");
    w.Form_QueryUnload(true);
    QApplication::processEvents();
    ASSERT_TRUE(w.isHidden());
    // While it was hidden the desktop put it back at its normal size, as a
    // window manager does with a window taken off the screen.
    w.setWindowState(Qt::WindowNoState);
    w.resize(700, 400);
    QApplication::processEvents();

    w.mTrayOpen_Click();
    QTest::qWait(400);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.isMaximized());
    EXPECT_EQ(fMainTestAccess::MainWindowState(w), "Maximized");
    EXPECT_EQ(w.Controls().ListView1->geometry(), w.centralWidget()->rect());
    EXPECT_EQ(w.Controls().pLCD->geometry(), w.centralWidget()->rect());
    EXPECT_TRUE(ColumnsFillTheList()) << TotalColumnWidth() << " of " << w.Controls().ListView1->viewport()->width();
}

TEST_F(Lifecycle, BalloonsDoNotAddTheTrayIconAgainButANewHostGetsIt) {
    BalloonTips tray;
    QMenu menu;
    ASSERT_TRUE(tray.AddTrayIcon(QIcon(), "Quorvane Verasco", &menu));
    EXPECT_EQ(tray.IconAdds(), 1);
    for (int call = 0; call < 3; ++call) {
        tray.HideBalloon();
        tray.ShowBalloon("Incoming Call...", "(555) 123-4567\r\nLine 1");
        tray.BalloonTimerProc();
    }
    EXPECT_EQ(tray.IconAdds(), 1);
    EXPECT_EQ(tray.Tip(), "Quorvane Verasco");
    BalloonTips::SetTrayAvailableForTesting(0);
    tray.CheckTrayHost();
    BalloonTips::SetTrayAvailableForTesting(1);
    tray.CheckTrayHost();
    EXPECT_EQ(tray.IconAdds(), 2);
    EXPECT_TRUE(tray.IconShown());
}

}  // namespace
}  // namespace mainwindow
