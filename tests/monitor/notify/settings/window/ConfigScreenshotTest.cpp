// Every page of the settings dialog written as a picture into the build
// folder (settings-screens/) for a person to look at. Runs under xvfb-run
// on the xcb platform, where the picture is the screen itself; offscreen
// it is the dialog's own drawing.
#include "tests/monitor/notify/settings/window/ConfigFixture.h"
#include "tests/support/XServerView.h"

#include "platform/testing/LayoutCheck.h"

#include <QDir>
#include <QGuiApplication>
#include <QInputDialog>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <gmock/gmock.h>

#include <optional>

namespace settingsdialog::testing {
namespace {

// Named apart, so the test run puts it on the X server.
class SettingsScreens : public ConfigFixture {};

QString Run(const QString& program, const QStringList& arguments) {
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(5000)) return {};
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// Openbox on the test's X server for as long as the test runs, unless a
// window manager is there already.
class WindowManager {
public:
    WindowManager() {
        if (Running()) return;
        own_.start("openbox", {"--sm-disable"});
        if (!own_.waitForStarted(5000)) return;
        for (int i = 0; i < 100 && !Running(); ++i) QThread::msleep(50);
    }
    ~WindowManager() {
        if (own_.state() == QProcess::NotRunning) return;
        own_.terminate();
        own_.waitForFinished(5000);
    }
    static bool Running() { return Run("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).contains("window id"); }

private:
    QProcess own_;
};

// Where the X server has a mapped window (its client area, on the
// screen); nullopt while it is not viewable.
std::optional<QPoint> MappedAt(WId window) {
    const QString info = Run("xwininfo", {"-id", QString::number(window)});
    if (!info.contains("IsViewable")) return std::nullopt;
    const auto x = QRegularExpression(R"(Absolute upper-left X:\s+(-?\d+))").match(info);
    const auto y = QRegularExpression(R"(Absolute upper-left Y:\s+(-?\d+))").match(info);
    if (!x.hasMatch() || !y.hasMatch()) return std::nullopt;
    return QPoint(x.captured(1).toInt(), y.captured(1).toInt());
}

QInputDialog* ShownQuestion() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QInputDialog*>(w); box && box->isVisible()) return box;
    return nullptr;
}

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

// Messenger pop-ups off: the closing the file holds stands greyed in its
// frame, as it comes back when they are switched on.
TEST_F(SettingsScreens, PopupsWithMessengerPopupsOffShowTheStoredClosingGreyed) {
    Set("Options", "PopMessenger", "0");
    Set("Options", "AutoClosePopTime1", "12");
    Config& c = Open();
    c.SelectTab("Popups");
    for (int n = 0; n < 10; ++n) QApplication::processEvents();
    EXPECT_THAT(platform::testing::LayoutFaults(c), ::testing::IsEmpty());
    const QString folder = QString::fromStdString(qvtest::BinFolder()) + "/../settings-screens";
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(c.grab().save(folder + "/settings-popups-messenger-off.png"));
}

// "Add Numbers" asks at the dialog's left plus a quarter of its width and
// its top plus a third of its height, as the window manager shows it.
TEST_F(SettingsScreens, AddNumbersAsksAtAQuarterAndAThirdOfTheDialog) {
    QV_REQUIRE_X_DESKTOP();
    WindowManager manager;
    ASSERT_TRUE(WindowManager::Running()) << "openbox is installed";
    desktopInputBox_ = true;
    Config& c = Open();
    c.SelectTab("Blocking");
    c.move(40, 30);
    std::optional<QPoint> dialogAt;
    for (int i = 0; i < 100 && !(dialogAt = MappedAt(c.winId())); ++i) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
    ASSERT_TRUE(dialogAt.has_value());
    for (int i = 0; i < 10; ++i) QApplication::processEvents();
    dialogAt = MappedAt(c.winId());
    const QRect frame = c.frameGeometry();

    std::optional<QPoint> boxAt;
    int polls = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QInputDialog* box = ShownQuestion();
        if (box && !boxAt && (boxAt = MappedAt(box->winId()))) {
            // Once more after the manager has had its say.
            QApplication::processEvents();
            QThread::msleep(200);
            boxAt = MappedAt(box->winId());
            const QString folder = QString::fromStdString(qvtest::BinFolder()) + "/../settings-screens";
            QDir().mkpath(folder);
            QGuiApplication::primaryScreen()->grabWindow(0).save(folder + "/settings-add-numbers.png");
        }
        if (box && (boxAt || ++polls > 100)) box->reject();
    });
    poll.start(50);
    c.cmdBlockRange_Click(0);
    poll.stop();
    ASSERT_TRUE(boxAt.has_value()) << "the question was shown";
    const QPoint offset = *boxAt - *dialogAt;
    EXPECT_NEAR(offset.x(), frame.width() / 4, 3) << "box at " << boxAt->x() << "," << boxAt->y();
    EXPECT_NEAR(offset.y(), frame.height() / 3, 3) << "dialog at " << dialogAt->x() << "," << dialogAt->y();
}

}  // namespace
}  // namespace settingsdialog::testing
