// Renders the main window's three views to PNG files in the build folder
// (mainwindow-screens/), so a person can look at them: the window as it
// first shows after its load, then the other views chosen with their keys.
// Runs offscreen or under xvfb-run.
#include "monitor/mainwindow/fMain.h"

#include "common/DataFolders.h"
#include "monitor/mainwindow/BalloonTips.h"
#include "monitor/mainwindow/CallerListModel.h"
#include "monitor/mainwindow/LcdView.h"
#include "monitor/mainwindow/LineStatusGrid.h"
#include "platform/ProfileFile.h"
#include "platform/testing/FakeClock.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "tests/monitor/mainwindow/fMainTestAccess.h"
#include "tests/support/TestEnv.h"
#include "tests/support/XServerView.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QTreeView>
#include <QTest>
#include <gtest/gtest.h>

namespace mainwindow {
namespace {

// A serial unit, the caller list first; the pictures go to the folder.
class MainWindowScreens : public ::testing::Test {
protected:
    void SetUp() override {
        QV_REQUIRE_X_DESKTOP();
        QDir().mkpath(QString::fromStdString(DataFolders::DataPath()));
        qvtest::WriteFile(ini, qvtest::DataFile("mainwindow/Quorvane-serial4.ini"));
        platform::profile::WriteString(ini, "Options", "ScreenView", "1");
        ASSERT_TRUE(QDir().mkpath(folder));
    }

    platform::testing::ScriptedMessageBoxes boxes;
    platform::testing::FakeClock clock;
    const std::string ini = DataFolders::DataPath() + "/Quorvane.ini";
    const QString folder = QString::fromStdString(qvtest::BinFolder()) + "/../mainwindow-screens";
};

// The window with an open menu drawn over it where it shows.
QPixmap WithMenu(QWidget& window, QMenu& menu) {
    const QPixmap base = window.grab();
    const QPixmap popup = menu.grab();
    const QPoint at = window.mapFromGlobal(menu.pos());
    const QRect all = QRect(QPoint(0, 0), base.size()).united(QRect(at, popup.size()));
    QPixmap canvas(all.size());
    canvas.fill(Qt::darkGray);
    QPainter painter(&canvas);
    painter.drawPixmap(-all.topLeft(), base);
    painter.drawPixmap(at - all.topLeft(), popup);
    return canvas;
}

TEST_F(MainWindowScreens, MenusAreWrittenAsPictures) {
    fMain window(ini);
    window.Form_Load();
    window.Controls().Calls->AddRow({"1", "Acme, Inc.", "(555) 123-4555", "12/15   09:12am", "In", "02:41", "Yes", "2"});
    QApplication::processEvents();

    for (QAction* title : window.menuBar()->actions()) {
        QMenu* menu = title->menu();
        ASSERT_NE(menu, nullptr);
        menu->popup(window.menuBar()->mapToGlobal(window.menuBar()->actionGeometry(title).bottomLeft()));
        QTest::qWait(50);
        const QString name = title->text().remove('&').toLower();
        EXPECT_TRUE(WithMenu(window, *menu).save(folder + "/menu-" + name + ".png")) << name.toStdString();
        menu->hide();
    }
    ASSERT_TRUE(window.PrepareListPopup(0));
    window.Controls().mListPop->popup(window.Controls().ListView1->viewport()->mapToGlobal(QPoint(60, 10)));
    QTest::qWait(50);
    EXPECT_TRUE(WithMenu(window, *window.Controls().mListPop).save(folder + "/menu-caller-list.png"));
    window.Controls().mListPop->hide();
    window.ctlExit_Click();
}

TEST_F(MainWindowScreens, ThreeViewsAreWrittenAsPictures) {
    fMain window(ini);
    window.Form_Load();
    // The rows the call history brings at start.
    window.Controls().Calls->AddRow({"1", "Petra Lindqvo", "(555) 123-4555", "12/15   09:12am", "In", "02:41", "Yes", "2"});
    window.Controls().Calls->AddRow({"2", "Unknown Name", "(555) 987-6543", "12/15   09:20am", "In", "", "", "4"});
    window.Controls().Calls->AddRow({"3", "Outgoing", "(555) 222-0199", "12/15   09:25am", "Out", "00:57", "", ""});
    window.Controls().grid1->SetCell(0, 1, "Petra Lindqvo");
    window.Controls().grid1->SetCell(0, 2, "(555) 123-4555");
    window.Controls().grid1->SetCell(0, 3, "2:41");
    window.SetPanelText(1, " Monitoring Calls");
    window.SetPanelText(2, "In Use");

    window.AdjustForScrollBars();
    fMainTestAccess::Marker(window) = window.Controls().Calls->Count() + 1;

    struct Shot { Qt::Key key; ScreenView view; const char* file; };
    for (const Shot& shot : {Shot{Qt::Key_unknown, ScreenView::CallerList, "caller-list.png"},
                             Shot{Qt::Key_F6, ScreenView::Lcd, "lcd.png"},
                             Shot{Qt::Key_F7, ScreenView::LineStatus, "line-status.png"}}) {
        if (shot.key != Qt::Key_unknown) {
            QApplication::setActiveWindow(&window);
            QTest::keyClick(&window, shot.key);
        }
        // The newest call on the LCD view, paged to as a user does.
        if (shot.key == Qt::Key_F6) QTest::keyClick(&window, Qt::Key_Left);
        QApplication::processEvents();
        EXPECT_EQ(fMainTestAccess::View(window), shot.view) << shot.file;
        const QPixmap picture = window.grab();
        EXPECT_FALSE(picture.isNull());
        EXPECT_TRUE(picture.save(folder + "/" + shot.file)) << shot.file;
    }
    window.ctlExit_Click();
}

}  // namespace
}  // namespace mainwindow
