// The real monitor started again, as a user does from the menu or a
// terminal, on a desktop without a task bar whose window manager (openbox)
// draws a minimise button on every window: the monitor hidden in the tray
// by its close box or its minimise button, covered by another program, or
// on a desktop of the test's own without a tray host minimised by its close
// box, comes to the front restored, and the second copy ends. What counts
// is what the X server holds.
#include "tests/support/OwnXServer.h"
#include "tests/support/ProgramOnX.h"
#include "tests/support/TestEnv.h"
#include "tests/support/XServerView.h"

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
using qvtest::XServerView;
using WindowId = XServerView::WindowId;
using WmState = XServerView::WmState;

struct Away {
    const char* name;
    enum { CloseBox, Minimise, Covered } how;
    friend void PrintTo(const Away& away, std::ostream* out) { *out << away.name; }
};

// A desktop of the test's own beside the script's: an X server and a
// window manager but no tray host, as a desktop without a panel. While it
// lives, the programs the test starts and the X tools it runs use it.
class DesktopWithoutATray {
public:
    DesktopWithoutATray() {
        if (server_.Display().isEmpty()) return;
        previous_ = qgetenv("DISPLAY");
        qputenv("DISPLAY", server_.Display().toLatin1());
        switched_ = true;
        windowManager_.start("openbox", {"--sm-disable"});
        ready_ = windowManager_.waitForStarted(10000) && qvtest::WaitFor(
                                                               [] {
                                                                   QProcess ask;
                                                                   ask.setStandardOutputFile(QProcess::nullDevice());
                                                                   ask.setStandardErrorFile(QProcess::nullDevice());
                                                                   ask.start("wmctrl", {"-m"});
                                                                   return ask.waitForFinished(10000) &&
                                                                          ask.exitCode() == 0;
                                                               },
                                                               20000);
    }
    ~DesktopWithoutATray() {
        if (switched_) qputenv("DISPLAY", previous_);
        windowManager_.terminate();
        if (!windowManager_.waitForFinished(10000)) windowManager_.kill();
        windowManager_.waitForFinished(10000);
    }
    DesktopWithoutATray(const DesktopWithoutATray&) = delete;
    DesktopWithoutATray& operator=(const DesktopWithoutATray&) = delete;

    bool Ready() const { return ready_; }

private:
    qvtest::OwnXServer server_;  // ended after the window manager
    QProcess windowManager_;
    QByteArray previous_;
    bool switched_ = false, ready_ = false;
};

// The real monitor on the desktop DISPLAY names, started as a user does.
class MonitorOnX : public ::testing::Test {
protected:
    void TearDown() override { monitor_.EndsOnSigterm(20000); }

    // A settled data folder and no stored window state: the monitor starts
    // in a normal window, its port one that opens nothing. Its main window,
    // 0 when none came.
    WindowId StartMonitor(bool trayHost) {
        fs::remove_all(data_);
        fs::remove_all(std::string(std::getenv("XDG_CONFIG_HOME")) + "/Quorvane");
        fs::create_directories(data_);
        qvtest::WriteFile(data_ + "/Quorvane.ini",
                          "[Ports]\r\nDrolmHardware=4\r\nHardwareName=Whozz Calling 4 or 8\r\nDrolmPort=0\r\n"
                          "ActiveLines=4\r\n[Network]\r\nDrolm_Attached=1\r\n");
        x_ = std::make_unique<XServerView>();
        QProcessEnvironment display;
        display.insert("DISPLAY", qEnvironmentVariable("DISPLAY"));
        if (!monitor_.Start({}, display)) return 0;
        return MainWindow(trayHost);
    }
    // Once the main window's load stored the report program's DTMF switch
    // and put the icon in the tray (where there is a tray host), and the
    // splash has gone: the one window of the monitor on the screen, active.
    WindowId MainWindow(bool trayHost) {
        const std::string store = std::string(std::getenv("XDG_CONFIG_HOME")) + "/Quorvane/Quorvane Verasco.ini";
        WindowId found = 0;
        qvtest::WaitFor(
            [&] {
                if (!fs::exists(store) || qvtest::ReadFile(store).find("DTMF=0") == std::string::npos) return false;
                if (trayHost && x_->TrayIconCentre().isNull()) return false;
                int windows = 0;
                for (const WindowId window : x_->Stacking())
                    if (x_->Pid(window) == monitor_.Pid()) {
                        found = window;
                        ++windows;
                    }
                return windows == 1 && OnScreen(found) && x_->ActiveWindow() == found;
            },
            qvtest::kProgramStartMs);
        return OnScreen(found) ? found : 0;
    }
    bool OnScreen(WindowId window) const { return x_->Viewable(window) && x_->State(window) == WmState::Normal; }
    // Another copy started ends with 0, and the running one is on the
    // screen, active, and stays so.
    void ExpectTheRunningOneInFront(WindowId window) {
        EXPECT_EQ(monitor_.RunAnotherCopy({}, qvtest::kProgramStartMs), 0);
        EXPECT_TRUE(qvtest::WaitFor([&] { return OnScreen(window) && x_->ActiveWindow() == window; },
                                    qvtest::kProgramStartMs))
            << "the running monitor stays away, WM_STATE " << static_cast<int>(x_->State(window)) << ", viewable "
            << x_->Viewable(window);
        EXPECT_TRUE(qvtest::HoldsFor([&] { return OnScreen(window); }, 400));
        EXPECT_TRUE(monitor_.Running());
    }

    const std::string data_ =
        std::string(std::getenv("QUORVANE_COMMON_APPDATA")) + "/Quorvane Software/Quorvane Verasco";
    std::unique_ptr<XServerView> x_;
    qvtest::ProgramOnX monitor_{"QuorvaneDrolm"};
};

class MonitorStartedAgainOnX : public MonitorOnX, public ::testing::WithParamInterface<Away> {
protected:
    void SetUp() override {
        QV_REQUIRE_X_DESKTOP();
        window_ = StartMonitor(true);
        ASSERT_NE(window_, 0u) << "the monitor showed no main window";
        trayIcon_ = x_->TrayIconCentre();
    }

    WindowId window_ = 0;
    QPoint trayIcon_;
};

TEST_P(MonitorStartedAgainOnX, TheRunningMonitorComesToTheFrontRestored) {
    ASSERT_FALSE(trayIcon_.isNull()) << "the tray host shows no icon";
    QWidget cover;
    switch (GetParam().how) {
        case Away::CloseBox: XServerView::CloseBox(window_); break;
        case Away::Minimise: XServerView::Minimise(window_); break;
        case Away::Covered:
            cover.setWindowTitle("Another program");
            cover.setGeometry(0, 0, 1280, 1000);
            cover.show();
            cover.activateWindow();
            break;
    }
    if (GetParam().how == Away::Covered) {
        const WindowId over = XServerView::Id(cover);
        ASSERT_TRUE(qvtest::WaitFor([&] { return x_->ActiveWindow() == over && x_->StacksAbove(over, window_); },
                                    20000));
    } else {
        // In the tray the window is withdrawn, not iconified.
        ASSERT_TRUE(qvtest::WaitFor([&] { return !x_->Viewable(window_) && x_->State(window_) != WmState::Iconic; },
                                    20000))
            << "the monitor did not go into the tray, WM_STATE " << static_cast<int>(x_->State(window_));
        EXPECT_TRUE(XServerView::SaveScreen(std::string("monitor-in-the-tray-") + GetParam().name));
    }

    ExpectTheRunningOneInFront(window_);
    if (GetParam().how == Away::Covered) {
        EXPECT_TRUE(x_->StacksAbove(window_, XServerView::Id(cover)));
    }
    EXPECT_TRUE(XServerView::SaveScreen(std::string("monitor-started-again-") + GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(, MonitorStartedAgainOnX,
                         ::testing::Values(Away{"HiddenByItsCloseBox", Away::CloseBox},
                                           Away{"MinimisedIntoTheTray", Away::Minimise},
                                           Away{"CoveredByAnotherProgram", Away::Covered}),
                         [](const auto& info) { return std::string(info.param.name); });

// With no tray host the close box minimises the monitor, and a desktop
// without a task bar shows nothing to bring it back but a new start.
class MonitorWithoutATrayOnX : public MonitorOnX {
protected:
    void SetUp() override {
        QV_REQUIRE_X_DESKTOP();
        desktop_ = std::make_unique<DesktopWithoutATray>();
        ASSERT_TRUE(desktop_->Ready()) << "no desktop of the test's own came up";
        window_ = StartMonitor(false);
        ASSERT_NE(window_, 0u) << "the monitor showed no main window";
    }
    void TearDown() override {
        MonitorOnX::TearDown();
        x_.reset();
        desktop_.reset();
    }

    std::unique_ptr<DesktopWithoutATray> desktop_;
    WindowId window_ = 0;
};

TEST_F(MonitorWithoutATrayOnX, MinimisedByItsCloseBoxTheRunningMonitorComesToTheFrontRestored) {
    // A user's close comes once the window has settled: an activation the
    // start asked for, sent late, would undo a minimise before it.
    ASSERT_TRUE(qvtest::WaitFor(
        [&] { return qvtest::HoldsFor([&] { return OnScreen(window_) && x_->ActiveWindow() == window_; }, 1000); },
        qvtest::kProgramStartMs));
    XServerView::CloseBox(window_);
    ASSERT_TRUE(qvtest::WaitFor([&] { return !x_->Viewable(window_) && x_->State(window_) == WmState::Iconic; },
                                20000))
        << "the close box did not minimise the monitor, WM_STATE " << static_cast<int>(x_->State(window_));
    ASSERT_TRUE(qvtest::HoldsFor([&] { return x_->State(window_) == WmState::Iconic; }, 1000))
        << "the monitor came back by itself";
    ExpectTheRunningOneInFront(window_);
}

}  // namespace
