// The real wizard on a desktop whose window manager (openbox) draws a
// minimise button on every window and which has no task bar, while the
// monitor waits for the wizard without a time limit: minimised, it comes
// back at once; started again, it comes to the front. What counts is what
// the X server holds.
#include "tests/support/ProgramOnX.h"
#include "tests/support/TestEnv.h"
#include "tests/support/XServerView.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using qvtest::XServerView;
using WindowId = XServerView::WindowId;
using WmState = XServerView::WmState;

class WizardOnX : public ::testing::Test {
protected:
    void SetUp() override {
        QV_REQUIRE_X_DESKTOP();
        std::filesystem::create_directories(data_);
        ASSERT_TRUE(wizard_.Start({}));
        window_ = wizard_.Window(x_, qvtest::kProgramStartMs);
        ASSERT_NE(window_, 0u) << "the wizard showed no window";
        ASSERT_TRUE(qvtest::WaitFor([&] { return OnScreen(window_) && x_.ActiveWindow() == window_; }, 10000));
    }
    void TearDown() override { std::filesystem::remove_all(data_); }

    bool OnScreen(WindowId window) const { return x_.Viewable(window) && x_.State(window) == WmState::Normal; }

    const std::string data_ =
        std::string(std::getenv("QUORVANE_COMMON_APPDATA")) + "/Quorvane Software/Quorvane Verasco";
    XServerView x_;
    qvtest::ProgramOnX wizard_{"Wizard"};
    WindowId window_ = 0;
};

TEST_F(WizardOnX, MinimisedTheWizardComesBackAtOnce) {
    x_.WatchUnmaps(window_);
    XServerView::Minimise(window_);
    // The window manager carries out the minimise first, however busy.
    ASSERT_TRUE(qvtest::WaitFor([&] { return x_.Unmaps(window_) > 0; }, 20000)) << "the minimise never happened";
    EXPECT_TRUE(qvtest::WaitFor([&] { return OnScreen(window_); }, 5000))
        << "the wizard stays minimised, WM_STATE " << static_cast<int>(x_.State(window_));
    EXPECT_TRUE(qvtest::HoldsFor([&] { return OnScreen(window_); }, 400));
    EXPECT_TRUE(qvtest::WaitFor([&] { return x_.ActiveWindow() == window_; }, 3000));
    EXPECT_TRUE(wizard_.Running());
    EXPECT_TRUE(XServerView::SaveScreen("wizard-back-from-a-minimise"));
}

TEST_F(WizardOnX, StartedAgainTheRunningWizardComesToTheFront) {
    // Another window over it, the active one.
    QWidget cover;
    cover.setWindowTitle("Another program");
    cover.setGeometry(0, 0, 1280, 1000);
    cover.show();
    cover.activateWindow();
    const WindowId over = XServerView::Id(cover);
    ASSERT_TRUE(qvtest::WaitFor([&] { return x_.ActiveWindow() == over && x_.StacksAbove(over, window_); }, 20000));

    EXPECT_EQ(wizard_.RunAnotherCopy({}, qvtest::kProgramStartMs), 0);
    EXPECT_TRUE(qvtest::WaitFor([&] { return x_.ActiveWindow() == window_ && x_.StacksAbove(window_, over); }, 20000))
        << "the running wizard stays behind";
    EXPECT_TRUE(wizard_.Running());
    EXPECT_TRUE(std::filesystem::is_empty(data_));
}

}  // namespace
