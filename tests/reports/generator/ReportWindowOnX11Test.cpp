// The report window on X11 under a window manager (runs on Xvfb in the
// test command): started with the monitor's window handle it is transient
// for that window, and printing from a preview, where the preview is the
// active window, leaves the window whole.
#include "reports/generator/report/fReport.h"

#include "platform/testing/ScriptedMessageBoxes.h"
#include "reports/printengine/print/PrintOptForm.h"
#include "tests/reports/generator/ReportWindowFixture.h"
#include "tests/reports/printengine/PrintTestSupport.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

// Xlib's macros (None, Status...) come last, after every C++ header.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

TEST(ReportWindowOnX11, IsTransientForTheMonitorsWindow) {
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "needs an X display: scripts/test.sh runs it under xvfb-run";
    platform::testing::ScriptedMessageBoxes boxes;
    QWidget monitor;
    monitor.setWindowTitle("QuorvaneDrolm");
    monitor.show();
    const auto handle = static_cast<unsigned long>(monitor.winId());
    fReport window;
    window.Form_Load("h=" + std::to_string(handle));
    QCoreApplication::processEvents();
    EXPECT_TRUE(boxes.shown().empty());
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    Window parent = 0;
    const Status found = XGetTransientForHint(display, static_cast<Window>(window.winId()), &parent);
    XCloseDisplay(display);
    EXPECT_NE(found, 0);
    EXPECT_EQ(parent, handle);
    window.close();
}

// Answers the report's preview the way a user does: once the window
// manager has made the preview the active window, Print, the options
// dialog answered with OK or Cancel, then Close; a later preview is closed
// at once.
class PreviewUser {
public:
    explicit PreviewUser(bool ok) : ok_(ok) {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Act(); });
        timer_.start();
        waited_.start();
    }
    bool printed = false;
    int closed = 0;

private:
    void Act() {
        auto* preview = qobject_cast<PreviewForm*>(QApplication::activeModalWidget());
        if (preview == nullptr) return;
        if (!printed && QApplication::activeWindow() != preview && waited_.elapsed() < 5000) return;
        if (!printed && QApplication::activeWindow() == preview) {
            printed = true;
            const bool ok = ok_;
            printtest::WhenShown<PrintOptForm>([ok](PrintOptForm& dialog) {
                // OK with no copies prints nothing, as Cancel does.
                if (ok) dialog.CopiesEdit->setText("0");
                (ok ? dialog.OKBtn : dialog.CancelBtn)->click();
            });
            preview->PrintBtn->click();
        }
        ++closed;
        preview->reject();
    }

    bool ok_;
    QTimer timer_;
    QElapsedTimer waited_;
};

TEST(ReportWindowOnX11, PrintingFromThePreviewThenPreviewingAgainAndClosing) {
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "needs an X display: scripts/test.sh runs it under xvfb-run";
    qvtest::TempDir dir;
    platform::userstore::DeleteSection(kOwnEdition, "Reports");
    platform::userstore::Write(kOwnEdition, "Reports", "Path", dir.path());
    platform::userstore::Write(kOwnEdition, "Reports", "Logs", dir / "CallLogs.txt");
    qvtest::WriteFile(dir / "CallLogs.txt", qvtest::DataFile("reports/calllog-detail.txt"));
    platform::testing::FakeClock clock;
    clock.Set(2024, 3, 12, 10, 0, 0);
    platform::SetClock(&clock);
    for (const bool ok : {true, false}) {
        platform::testing::ScriptedMessageBoxes boxes;
        PreviewUser user(ok);
        auto window = std::make_unique<fReport>();
        window->Form_Load("h=Quorvane");
        window->TabStrip->setCurrentIndex(6);
        window->lFromDate->setText("03/01/2024");
        window->lToDate->setText("03/09/2024");
        window->Run->cmdPrintQuery_Click();
        EXPECT_TRUE(user.printed) << "the preview never became the active window";
        window->Run->cmdPrintQuery_Click();
        EXPECT_EQ(user.closed, 2);
        window->close();
        window.reset();
        QApplication::processEvents();
    }
    platform::SetClock(nullptr);
}

}  // namespace
