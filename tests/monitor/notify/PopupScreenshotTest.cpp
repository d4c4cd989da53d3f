// Two caller pop-ups stacked at the edge of the work area, written as a
// picture into the build folder (notify-screens/) for a person to look at.
// Runs under xvfb-run on the xcb platform, where the picture is the
// screen itself; offscreen it is put together from the two windows.
#include "monitor/notify/popup/frmMessenger.h"

#include "tests/support/TestEnv.h"
#include "tests/support/XServerView.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <gtest/gtest.h>

namespace notify {
namespace {

TEST(PopupScreens, TwoStackedPopupsAreWrittenAsAPicture) {
    QV_REQUIRE_X_DESKTOP();
    PopupStack::Reset();
    const QString folder = QString::fromStdString(qvtest::BinFolder()) + "/../notify-screens";
    ASSERT_TRUE(QDir().mkpath(folder));
    auto* first = new frmMessenger(true, 0xC08000);
    first->DisplayMessage("1", "Petra Lindqvo", "(555) 123-4567", "1 Elm Street\r\nSpringfield, IL", true, 0);
    auto* second = new frmMessenger(true, 0xC08000);
    second->DisplayMessage("2", "Unknown Name", "(555) 987-6543", "", false, 0);
    for (int i = 0; i < 100; ++i) {
        first->Timer1_Timer();
        second->Timer1_Timer();
    }
    for (int i = 0; i < 20; ++i) QApplication::processEvents();

    const QRect both = first->geometry().united(second->geometry()).adjusted(-20, -20, 20, 20);
    QScreen* screen = QGuiApplication::primaryScreen();
    QPixmap picture = screen->grabWindow(0, both.x(), both.y(), both.width(), both.height());
    if (picture.isNull()) {
        picture = QPixmap(both.size());
        picture.fill(Qt::darkGray);
        QPainter painter(&picture);
        for (frmMessenger* w : {first, second}) painter.drawPixmap(w->geometry().topLeft() - both.topLeft(), w->grab());
    }
    EXPECT_EQ(second->y() + second->height(), first->y()) << "the second sits on top of the first";
    EXPECT_TRUE(picture.save(folder + "/two-popups.png"));
    delete first;
    delete second;
}

}  // namespace
}  // namespace notify
