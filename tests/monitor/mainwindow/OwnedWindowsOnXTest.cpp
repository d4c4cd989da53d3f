// The windows the main window owns, on a desktop whose window manager
// (openbox) minimises an owner together with the windows it owns, draws a
// minimise button on every window and forgets what a window owned once it
// went into the tray, and which has no task bar: the report window it
// started (the real Reports) and a dialog of its own. They come back from
// the tray with it, above it. What counts is what the X server holds.
#include "WindowLifeOnX.h"

#include "tests/reports/generator/FebruaryCalls.h"
#include "tests/support/ProgramOnX.h"

#include <QDialog>

#include <memory>
#include <string>
#include <utility>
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

// A window of the report window's, minimised alone while the monitor and
// the report window stay on the screen: the preview (a window of Reports
// that names no owner) or a box of Reports (which names only Qt's leader
// window of the program).
// A click on the tray icon brings it back above them, so the report window
// does not look frozen behind it.
struct AloneCase {
    const char* name;
    bool box;  // a box of Reports (a report by line with no line), else the preview
    friend void PrintTo(const AloneCase& c, std::ostream* out) { *out << c.name; }
};

class MinimisedAloneOnX : public OwnedWindowsOnX, public ::testing::WithParamInterface<AloneCase> {};

TEST_P(MinimisedAloneOnX, TheTrayIconBringsBackAReportsWindowMinimisedAlone) {
    fMain& w = ShowMonitor();
    ASSERT_FALSE(HasFailure());
    const WindowId monitor = XServerView::Id(w);
    // A month of calls and the last report chosen over it: the call history,
    // or for the box the report by line, with no line chosen.
    qvtest::WriteFile(w.Files().CallLogPath, reportstest::FebruaryCallLog());
    for (const auto& [key, value] : {std::pair{"LastTab", GetParam().box ? "8" : "7"},
                                     {"FromDate", "02/01/2024"}, {"ToDate", "02/28/2024"}})
        platform::userstore::Write(DataFolders::kApplicationTitle, "Reports", key, value);
    // Reports shows its boxes as windows, as a user sees them.
    const QByteArray boxLog = qgetenv("QUORVANE_MSGBOX_LOG");
    qunsetenv("QUORVANE_MSGBOX_LOG");
    const WindowId reports = StartReportsFromTheMonitor(w);
    qputenv("QUORVANE_MSGBOX_LOG", boxLog);
    ASSERT_NE(reports, 0u) << "the report window never showed";
    Activate(reports);
    XServerView::Keys("alt+p");
    // The preview names no owner; the box names one (Qt's leader of the
    // program's windows).
    WindowId alone = 0;
    ASSERT_TRUE(qvtest::WaitFor(
        [&] {
            for (const WindowId window : x.Stacking())
                if (window != reports && x.Pid(window) == x.Pid(reports) && OnScreen(window) &&
                    (x.TransientFor(window) != 0) == GetParam().box)
                    alone = window;
            return alone != 0;
        },
        qvtest::kProgramStartMs))
        << "Reports showed no " << GetParam().name;
    XServerView::Minimise(alone);
    ASSERT_TRUE(qvtest::WaitFor([&] { return Iconic(alone); }, 5000))
        << "not minimised, WM_STATE " << static_cast<int>(x.State(alone));
    EXPECT_TRUE(XServerView::SaveScreen(std::string("owned-minimised-alone-") + GetParam().name));

    XServerView::Click(trayIcon_);
    EXPECT_TRUE(qvtest::WaitFor([&] { return OnScreen(alone); }, 5000))
        << "it stays minimised, WM_STATE " << static_cast<int>(x.State(alone));
    EXPECT_TRUE(qvtest::HoldsFor([&] { return OnScreen(alone) && OnScreen(reports) && OnScreen(monitor); }, 400));
    EXPECT_TRUE(qvtest::WaitFor([&] { return x.StacksAbove(alone, reports) && x.StacksAbove(alone, monitor); }, 3000))
        << "it came back behind the report window or the monitor";
    EXPECT_TRUE(XServerView::SaveScreen(std::string("owned-back-alone-") + GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(, MinimisedAloneOnX,
                         ::testing::Values(AloneCase{"Preview", false}, AloneCase{"Box", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mainwindow
