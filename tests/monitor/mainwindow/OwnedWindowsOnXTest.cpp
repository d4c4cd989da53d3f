// The windows the main window owns, on a desktop whose window manager
// (openbox) minimises an owner together with the windows it owns, draws a
// minimise button on every window and forgets what a window owned once it
// went into the tray, and which has no task bar: the report window it
// started (the real Reports) and a dialog of its own. They come back from
// the tray with it, above it. What counts is what the X server holds.
#include "WindowLifeOnX.h"

#include "tests/support/ProgramOnX.h"

#include <QDialog>

#include <memory>
#include <vector>

namespace mainwindow {
namespace {

using WindowId = XServerView::WindowId;

class OwnedWindowsOnX : public WindowLifeOnX {
protected:
    void TearDown() override {
        dialog_.reset();
        for (const long pid : startedByTheMonitor_) qvtest::EndProcess(pid);
        WindowLifeOnX::TearDown();
    }

    // The report window the monitor starts with Ctrl+P, once on the screen.
    WindowId StartReportsFromTheMonitor(const fMain& w) {
        XServerView::Keys("ctrl+p");
        WindowId reports = 0;
        qvtest::WaitFor([&] { return (reports = x.OwnedBy(XServerView::Id(w))) != 0 && OnScreen(reports); },
                        qvtest::kProgramStartMs);
        if (reports) startedByTheMonitor_.push_back(x.Pid(reports));
        return reports;
    }
    // A dialog of the monitor's own, left open beside it.
    WindowId OpenDialog(fMain& w) {
        dialog_ = std::make_unique<QDialog>(&w);
        dialog_->setWindowTitle("Owned");
        dialog_->resize(240, 120);
        dialog_->show();
        qvtest::WaitFor([&] { return OnScreen(XServerView::Id(*dialog_)); }, 5000);
        return XServerView::Id(*dialog_);
    }

    std::unique_ptr<QDialog> dialog_;
    std::vector<long> startedByTheMonitor_;
};

struct OwnedCase {
    const char* name;
    bool reports;        // the report window, else a dialog of the monitor's own
    bool minimiseOwned;  // its minimise button, else the monitor's
    bool closeBox;       // the monitor's close box instead of a minimise
    friend void PrintTo(const OwnedCase& c, std::ostream* out) { *out << c.name; }
};

class BackFromTheTrayOnX : public OwnedWindowsOnX, public ::testing::WithParamInterface<OwnedCase> {};

TEST_P(BackFromTheTrayOnX, TheMonitorBringsBackTheWindowsItOwnsAboveIt) {
    fMain& w = ShowMonitor();
    ASSERT_FALSE(HasFailure());
    const WindowId monitor = XServerView::Id(w);
    const WindowId owned = GetParam().reports ? StartReportsFromTheMonitor(w) : OpenDialog(w);
    ASSERT_NE(owned, 0u) << "the owned window never showed";
    ASSERT_TRUE(qvtest::WaitFor([&] { return x.StacksAbove(owned, monitor); }, 3000));

    if (GetParam().closeBox) XServerView::CloseBox(w);
    else XServerView::Minimise(GetParam().minimiseOwned ? owned : monitor);
    ASSERT_TRUE(qvtest::WaitFor([&] { return InTray(w) && ProgramSeesItHidden(w); }, 5000))
        << "the monitor did not go into the tray, WM_STATE " << static_cast<int>(x.State(w));
    if (!GetParam().closeBox) {
        ASSERT_TRUE(qvtest::WaitFor([&] { return Iconic(owned); }, 3000))
            << "the window manager left the owned window, WM_STATE " << static_cast<int>(x.State(owned));
    }

    XServerView::Click(trayIcon_);
    ASSERT_TRUE(qvtest::WaitFor([&] { return OnScreen(monitor) && ProgramSeesItShown(w); }, 5000));
    EXPECT_TRUE(qvtest::WaitFor([&] { return OnScreen(owned); }, 5000))
        << "the owned window stays away, WM_STATE " << static_cast<int>(x.State(owned));
    EXPECT_TRUE(qvtest::HoldsFor([&] { return OnScreen(owned) && OnScreen(monitor); }, 400));
    EXPECT_TRUE(qvtest::WaitFor([&] { return x.StacksAbove(owned, monitor); }, 3000))
        << "the owned window came back behind the monitor";
    EXPECT_TRUE(XServerView::SaveScreen(std::string("owned-back-") + GetParam().name));
    // The user clicks the monitor: what it owns stays in front of it.
    Activate(monitor);
    EXPECT_TRUE(qvtest::HoldsFor([&] { return x.StacksAbove(owned, monitor); }, 400))
        << "the monitor covers the window it owns";
}

INSTANTIATE_TEST_SUITE_P(
    , BackFromTheTrayOnX,
    ::testing::Values(OwnedCase{"ReportsMinimised", true, true, false},
                      OwnedCase{"MonitorMinimisedBesideReports", true, false, false},
                      OwnedCase{"MonitorMinimisedBesideItsDialog", false, false, false},
                      OwnedCase{"MonitorClosedBesideItsDialog", false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mainwindow
