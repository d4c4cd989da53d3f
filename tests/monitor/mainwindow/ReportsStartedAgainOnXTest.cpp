// Reports started again, on a desktop without a task bar whose window
// manager draws a minimise button on every window: started from the
// desktop's launcher, Reports belongs to no window, and once minimised
// nothing shows it again but a new start, which brings the running one to
// the front however it is made (Ctrl+P, the File menu, the launcher). What
// counts is what the X server holds.
#include "WindowLifeOnX.h"

#include "tests/support/ProgramOnX.h"

#include <QAction>

namespace mainwindow {
namespace {

using qvtest::ProgramOnX;
using WindowId = XServerView::WindowId;

struct StartAgain {
    const char* name;
    enum { CtrlP, FileMenu, Launcher } way;
    friend void PrintTo(const StartAgain& s, std::ostream* out) { *out << s.name; }
};

class ReportsStartedAgainOnX : public WindowLifeOnX, public ::testing::WithParamInterface<StartAgain> {};

TEST_P(ReportsStartedAgainOnX, TheRunningReportsComesToTheFront) {
    fMain& w = ShowMonitor();
    ASSERT_FALSE(HasFailure());
    platform::userstore::Write(DataFolders::kApplicationTitle, "Reports", "Path", DataFolders::DataPath());
    ProgramOnX reports("Reports");
    ASSERT_TRUE(reports.Start({"h=Quorvane"}));
    const WindowId window = reports.Window(x, qvtest::kProgramStartMs);
    ASSERT_NE(window, 0u) << "Reports showed no window";
    ASSERT_TRUE(qvtest::WaitFor([&] { return OnScreen(window); }, 10000));
    XServerView::Minimise(window);
    ASSERT_TRUE(qvtest::WaitFor([&] { return Iconic(window); }, 5000));
    Activate(XServerView::Id(w));
    ASSERT_TRUE(qvtest::WaitFor([&] { return w.isActiveWindow(); }, 3000));

    switch (GetParam().way) {
        case StartAgain::CtrlP: XServerView::Keys("ctrl+p"); break;
        case StartAgain::FileMenu: w.MenuItem("&Reports")->trigger(); break;
        case StartAgain::Launcher: EXPECT_EQ(reports.RunAnotherCopy({"h=Quorvane"}, qvtest::kProgramStartMs), 0); break;
    }
    EXPECT_TRUE(qvtest::WaitFor([&] { return OnScreen(window) && x.ActiveWindow() == window; },
                                qvtest::kProgramStartMs))
        << "the running Reports stays away, WM_STATE " << static_cast<int>(x.State(window));
    EXPECT_TRUE(reports.Running());
    EXPECT_TRUE(XServerView::SaveScreen(std::string("reports-again-") + GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(, ReportsStartedAgainOnX,
                         ::testing::Values(StartAgain{"CtrlP", StartAgain::CtrlP},
                                           StartAgain{"FileMenu", StartAgain::FileMenu},
                                           StartAgain{"Launcher", StartAgain::Launcher}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mainwindow
