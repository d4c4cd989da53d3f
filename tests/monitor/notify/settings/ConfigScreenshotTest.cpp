// Every page of the settings dialog written as a picture into the build
// folder (settings-screens/) for a person to look at. Runs under xvfb-run
// on the xcb platform, where the picture is the screen itself; offscreen
// it is the dialog's own drawing.
#include "tests/monitor/notify/settings/ConfigFixture.h"

#include "platform/testing/LayoutCheck.h"

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTabWidget>
#include <gmock/gmock.h>

namespace settingsdialog::testing {
namespace {

// Named apart, so the test run puts it on the X server.
class SettingsScreens : public ConfigFixture {};

TEST_F(SettingsScreens, EveryPageIsWrittenAsAPicture) {
    const QString folder = QString::fromStdString(qvtest::BinFolder()) + "/../settings-screens";
    ASSERT_TRUE(QDir().mkpath(folder));
    Config& c = Open();
    for (int i = 0; i < c.TabStrip1->count(); ++i) {
        c.TabStrip1->setCurrentIndex(i);
        for (int n = 0; n < 10; ++n) QApplication::processEvents();
        const std::string tab = c.TabStrip1->tabText(i).toStdString();
        EXPECT_THAT(platform::testing::LayoutFaults(c), ::testing::IsEmpty()) << tab;
        QPixmap picture;
        if (QGuiApplication::platformName() == "xcb") {
            const QRect frame = c.frameGeometry();
            picture = QGuiApplication::primaryScreen()->grabWindow(0, frame.x(), frame.y(), frame.width(),
                                                                   frame.height());
        }
        if (picture.isNull()) picture = c.grab();
        EXPECT_TRUE(picture.save(folder + QString("/settings-%1-%2.png").arg(i + 1).arg(QString::fromStdString(tab))));
    }
}

}  // namespace
}  // namespace settingsdialog::testing
