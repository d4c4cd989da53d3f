// The main window's life on a desktop with a window manager, a tray host
// and a compositor (scripts/x-desktop.sh): hidden by its close box and
// brought back from the tray, started minimised. What counts is what the
// X server holds (map state, WM_STATE, the active window), not Qt's view.
#include "WindowLifeOnX.h"

#include "monitor/mainwindow/LcdView.h"

#include <QAction>
#include <QMenu>
#include <QSystemTrayIcon>

namespace mainwindow {
namespace {

struct Restore {
    const char* name;
    bool byMinimise;  // the minimise button instead of the close box
    bool byMenu;      // the tray menu's "&Open" instead of a click on the icon
    friend void PrintTo(const Restore& restore, std::ostream* out) { *out << restore.name; }
};

class TrayRestoreOnX : public WindowLifeOnX, public ::testing::WithParamInterface<Restore> {};

TEST_P(TrayRestoreOnX, TheWindowHidesInTheTrayAndComesBackEveryTime) {
    fMain& w = Load();
    ASSERT_TRUE(qvtest::WaitFor([&] { return Shown(w); }, 5000));
    const QPoint icon = TrayIcon();
    ASSERT_FALSE(icon.isNull()) << "the tray host shows no icon";
    for (int cycle = 1; cycle <= 20 && !HasFailure(); ++cycle) {
        ASSERT_TRUE(qvtest::WaitFor([&] { return ProgramSeesItShown(w); }, 3000))
            << "cycle " << cycle << ": the program never saw its window shown";
        if (GetParam().byMinimise) XServerView::Minimise(w);
        else XServerView::CloseBox(w);
        ASSERT_TRUE(qvtest::WaitFor([&] { return InTray(w); }, 3000))
            << "cycle " << cycle << ": not hidden, WM_STATE " << static_cast<int>(x.State(w)) << ", viewable "
            << x.Viewable(w) << ", Qt: minimised " << w.isMinimized() << ", hidden " << w.isHidden();
        ASSERT_TRUE(qvtest::WaitFor([&] { return ProgramSeesItHidden(w); }, 3000))
            << "cycle " << cycle << ": the program never saw its window go";
        if (GetParam().byMenu) {
            for (QAction* item : w.Controls().mTrayMenu->actions())
                if (item->text() == "&Open") item->trigger();
        } else {
            XServerView::Click(icon);
        }
        ExpectBackToStay(w, cycle);
    }
    EXPECT_FALSE(w.Exiting());
}

INSTANTIATE_TEST_SUITE_P(, TrayRestoreOnX,
                         ::testing::Values(Restore{"CloseBoxThenIconClick", false, false},
                                           Restore{"CloseBoxThenMenuOpen", false, true},
                                           Restore{"MinimiseThenIconClick", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowLifeOnX, AMinimisedStartStaysInTheTrayAndComesBackLaidOutAtItsSize) {
    Set("Options", "SaveSize", "-1");
    Set("Options", "Top", "1500");
    Set("Options", "Left", "1500");
    Set("Options", "Width", "12510");
    Set("Options", "Height", "8400");
    platform::userstore::Write(DataFolders::kApplicationTitle, "Screen", "WindowState", "1");
    fMain& w = Load();
    EXPECT_TRUE(qvtest::HoldsFor([&] { return !x.Viewable(w); }, 1500)) << "a minimised start shows the window";
    const QPoint icon = TrayIcon();
    ASSERT_FALSE(icon.isNull());
    XServerView::Click(icon);
    ExpectBackToStay(w, 1);
    qvtest::WaitFor([&] { return w.Controls().ListView1->geometry() == w.centralWidget()->rect(); }, 1000);
    EXPECT_EQ(w.Controls().ListView1->geometry(), w.centralWidget()->rect());
    EXPECT_GT(w.centralWidget()->width(), 600);
    EXPECT_TRUE(ColumnsFillTheList()) << TotalColumnWidth() << " of " << w.Controls().ListView1->viewport()->width();
    EXPECT_TRUE(XServerView::SaveScreen("back-from-a-minimised-start"));
    w.ShowView(ScreenView::Lcd);
    EXPECT_EQ(w.Controls().pLCD->geometry(), w.centralWidget()->rect());
    EXPECT_EQ(x.Geometry(w).size(), w.size());
}

}  // namespace
}  // namespace mainwindow
