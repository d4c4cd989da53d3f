// The report window on X11 under a window manager (runs on Xvfb in the
// test command): started with the monitor's window handle it is transient
// for that window, and printing from a preview, where the preview is the
// active window, leaves the window whole.
#include "reports/generator/report/fReport.h"

#include "platform/testing/ScriptedMessageBoxes.h"
#include "reports/printengine/print/PrintOptForm.h"
#include "tests/reports/generator/ReportWindowFixture.h"
#include "tests/reports/printengine/PrintTestSupport.h"
#include "tests/support/XServerView.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

// Xlib's macros (None, Status...) come last, after every C++ header.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

TEST(ReportWindowOnX11, IsTransientForTheMonitorsWindow) {
    QV_REQUIRE_X_DESKTOP();
    platform::testing::ScriptedMessageBoxes boxes;
    QWidget monitor;
    monitor.setWindowTitle("QuorvaneDrolm");
    monitor.show();
    const auto handle = static_cast<unsigned long>(monitor.winId());
    // The monitor stores its paths before it starts the report program.
    qvtest::TempDir dir;
    platform::userstore::Write(kOwnEdition, "Reports", "Path", dir.path());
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

// What the X server holds of a window.
class XView {
public:
    XView() : display_(XOpenDisplay(nullptr)) {}
    ~XView() {
        if (display_ != nullptr) XCloseDisplay(display_);
    }
    bool open() const { return display_ != nullptr; }
    // Where the window's client area lies on the screen.
    QPoint ClientOrigin(WId window) const {
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(display_, static_cast<Window>(window), DefaultRootWindow(display_), 0, 0, &x, &y,
                              &child);
        return {x, y};
    }
    // A property of 32-bit items (CARDINAL or ATOM); empty when not set.
    std::vector<unsigned long> Longs(WId window, const char* property) const {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::vector<unsigned long> values;
        if (XGetWindowProperty(display_, static_cast<Window>(window), XInternAtom(display_, property, False), 0,
                               64, False, AnyPropertyType, &type, &format, &count, &after, &data) == Success &&
            data != nullptr && format == 32) {
            const auto* items = reinterpret_cast<unsigned long*>(data);
            values.assign(items, items + count);
        }
        if (data != nullptr) XFree(data);
        return values;
    }
    unsigned long AtomOf(const char* name) const { return XInternAtom(display_, name, False); }

private:
    Display* display_;
};

// Waits until the window manager has taken the window in (it then tells
// what it allows), and gives the frame it put around it.
std::vector<unsigned long> FrameExtents(const XView& x, QWidget& window) {
    QElapsedTimer waited;
    waited.start();
    while (x.Longs(window.winId(), "_NET_WM_ALLOWED_ACTIONS").empty() && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    return x.Longs(window.winId(), "_NET_FRAME_EXTENTS");
}

// Started by the monitor, the window's frame stands a little below and
// right of the corner of the monitor's client area, and the window manager
// offers neither minimising nor maximising it.
TEST(ReportWindowOnX11, PlacedFromTheMonitorsClientAreaWithACloseBoxOnly) {
    QV_REQUIRE_X_DESKTOP();
    XView x;
    ASSERT_TRUE(x.open());
    platform::testing::ScriptedMessageBoxes boxes;
    QWidget monitor;
    monitor.setWindowTitle("QuorvaneDrolm");
    monitor.setGeometry(300, 200, 600, 400);
    monitor.show();
    ASSERT_EQ(FrameExtents(x, monitor).size(), 4u) << "the window manager frames the windows";
    const QPoint host = x.ClientOrigin(monitor.winId());
    qvtest::TempDir dir;
    platform::userstore::Write(kOwnEdition, "Reports", "Path", dir.path());
    fReport window;
    window.Form_Load("h=" + std::to_string(monitor.winId()));
    const std::vector<unsigned long> frame = FrameExtents(x, window);
    ASSERT_EQ(frame.size(), 4u);
    const QPoint client = x.ClientOrigin(window.winId());
    // 48 and 432 twips.
    EXPECT_EQ(client - QPoint(static_cast<int>(frame[0]), static_cast<int>(frame[2])), host + QPoint(3, 29));
    // The frame the window asks for (Motif hints: flags, functions,
    // decorations): title, menu and close, no minimise or maximise box.
    const std::vector<unsigned long> motif = x.Longs(window.winId(), "_MOTIF_WM_HINTS");
    ASSERT_GE(motif.size(), 3u);
    constexpr unsigned long kFunctions = 1, kDecorations = 2;
    constexpr unsigned long kFuncMinimize = 8, kFuncMaximize = 16, kFuncClose = 32;
    constexpr unsigned long kDecorTitle = 8, kDecorMinimize = 32, kDecorMaximize = 64;
    ASSERT_EQ(motif[0] & (kFunctions | kDecorations), kFunctions | kDecorations);
    EXPECT_EQ(motif[1] & (kFuncMinimize | kFuncMaximize | kFuncClose), kFuncClose);
    EXPECT_EQ(motif[2] & (kDecorTitle | kDecorMinimize | kDecorMaximize), kDecorTitle);
    // What the window manager lets the user do with it.
    const std::vector<unsigned long> actions = x.Longs(window.winId(), "_NET_WM_ALLOWED_ACTIONS");
    const auto allowed = [&](const char* action) {
        return std::find(actions.begin(), actions.end(), x.AtomOf(action)) != actions.end();
    };
    EXPECT_TRUE(allowed("_NET_WM_ACTION_CLOSE"));
    EXPECT_FALSE(allowed("_NET_WM_ACTION_MAXIMIZE_HORZ"));
    EXPECT_FALSE(allowed("_NET_WM_ACTION_MAXIMIZE_VERT"));
    EXPECT_TRUE(boxes.shown().empty());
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
    QV_REQUIRE_X_DESKTOP();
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
