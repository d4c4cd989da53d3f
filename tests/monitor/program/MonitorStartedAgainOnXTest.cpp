// The real monitor started again, as a user does from the menu or a
// terminal, on a desktop without a task bar whose window manager (openbox)
// draws a minimise button on every window: the monitor hidden in the tray
// by its close box or its minimise button, or covered by another program,
// comes to the front restored, and the second copy ends. What counts is
// what the X server holds.
#include "tests/support/ProgramOnX.h"
#include "tests/support/TestEnv.h"
#include "tests/support/XServerView.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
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

class MonitorStartedAgainOnX : public ::testing::TestWithParam<Away> {
protected:
    void SetUp() override {
        QV_REQUIRE_X_DESKTOP();
        // A settled data folder and no stored window state: the monitor
        // starts in a normal window, its port one that opens nothing.
        fs::remove_all(data_);
        fs::remove_all(std::string(std::getenv("XDG_CONFIG_HOME")) + "/Quorvane");
        fs::create_directories(data_);
        qvtest::WriteFile(data_ + "/Quorvane.ini",
                          "[Ports]\r\nDrolmHardware=4\r\nHardwareName=Whozz Calling 4 or 8\r\nDrolmPort=0\r\n"
                          "ActiveLines=4\r\n[Network]\r\nDrolm_Attached=1\r\n");
        ASSERT_TRUE(monitor_.Start({}));
        window_ = MainWindow();
        ASSERT_NE(window_, 0u) << "the monitor showed no main window";
        trayIcon_ = x_.TrayIconCentre();
    }
    void TearDown() override { monitor_.EndsOnSigterm(20000); }

    // The main window: once the load put the icon in the tray and the
    // splash has gone, the one window of the monitor on the screen, active.
    WindowId MainWindow() {
        WindowId found = 0;
        qvtest::WaitFor(
            [&] {
                if (x_.TrayIconCentre().isNull()) return false;
                int windows = 0;
                for (const WindowId window : x_.Stacking())
                    if (x_.Pid(window) == monitor_.Pid()) {
                        found = window;
                        ++windows;
                    }
                return windows == 1 && OnScreen(found) && x_.ActiveWindow() == found;
            },
            qvtest::kProgramStartMs);
        return OnScreen(found) ? found : 0;
    }
    bool OnScreen(WindowId window) const { return x_.Viewable(window) && x_.State(window) == WmState::Normal; }

    const std::string data_ =
        std::string(std::getenv("QUORVANE_COMMON_APPDATA")) + "/Quorvane Software/Quorvane Verasco";
    XServerView x_;
    qvtest::ProgramOnX monitor_{"QuorvaneDrolm"};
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
        ASSERT_TRUE(qvtest::WaitFor([&] { return x_.ActiveWindow() == over && x_.StacksAbove(over, window_); },
                                    20000));
    } else {
        // In the tray the window is withdrawn, not iconified.
        ASSERT_TRUE(qvtest::WaitFor([&] { return !x_.Viewable(window_) && x_.State(window_) != WmState::Iconic; },
                                    20000))
            << "the monitor did not go into the tray, WM_STATE " << static_cast<int>(x_.State(window_));
        EXPECT_TRUE(XServerView::SaveScreen(std::string("monitor-in-the-tray-") + GetParam().name));
    }

    EXPECT_EQ(monitor_.RunAnotherCopy({}, qvtest::kProgramStartMs), 0);
    EXPECT_TRUE(qvtest::WaitFor([&] { return OnScreen(window_) && x_.ActiveWindow() == window_; },
                                qvtest::kProgramStartMs))
        << "the running monitor stays away, WM_STATE " << static_cast<int>(x_.State(window_)) << ", viewable "
        << x_.Viewable(window_);
    EXPECT_TRUE(qvtest::HoldsFor([&] { return OnScreen(window_); }, 400));
    if (GetParam().how == Away::Covered) {
        EXPECT_TRUE(x_.StacksAbove(window_, XServerView::Id(cover)));
    }
    EXPECT_TRUE(monitor_.Running());
    EXPECT_TRUE(XServerView::SaveScreen(std::string("monitor-started-again-") + GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(, MonitorStartedAgainOnX,
                         ::testing::Values(Away{"HiddenByItsCloseBox", Away::CloseBox},
                                           Away{"MinimisedIntoTheTray", Away::Minimise},
                                           Away{"CoveredByAnotherProgram", Away::Covered}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
