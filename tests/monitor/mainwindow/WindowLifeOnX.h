#pragma once
// The main window on a desktop with a window manager, a tray host and a
// compositor (scripts/x-desktop.sh), and what the X server holds of it and
// of the other programs' windows beside it.
#include "MainWindowFixture.h"

#include "tests/support/XServerView.h"

#include <QProcess>
#include <QWindow>

namespace mainwindow {

using qvtest::XServerView;
using WmState = XServerView::WmState;

class WindowLifeOnX : public MainWindowFixture {
protected:
    void SetUp() override {
        QV_REQUIRE_X_DESKTOP();
        MainWindowFixture::SetUp();
        // The desktop's own tray host decides, not a pinned answer.
        BalloonTips::SetTrayAvailableForTesting(-1);
        UseFixture("Quorvane-serial4.ini");
        Set("Options", "ScreenView", "1");
    }

    bool Shown(const fMain& w) const {
        return x.Viewable(w) && x.State(w) == WmState::Normal && x.ActiveWindow() == w.winId();
    }
    // In the tray the window is withdrawn, not iconified: no task bar entry.
    bool InTray(const fMain& w) const {
        return !x.Viewable(w) && (x.State(w) == WmState::Absent || x.State(w) == WmState::Withdrawn);
    }

    // The program has taken in its own showing or hiding, not only the
    // server: an activation it asked for before its window was on the
    // screen goes out only once it sees the window mapped (before it sees
    // it exposed), and would undo a minimise sent in between. The next step
    // waits for this, as a user, slower than any of it, always does.
    static bool ProgramSeesItShown(const QWidget& w) { return w.windowHandle() && w.windowHandle()->isExposed(); }
    static bool ProgramSeesItHidden(const QWidget& w) { return !w.windowHandle() || !w.windowHandle()->isExposed(); }

    // Waits for the tray host to show the icon; its centre on the screen.
    QPoint TrayIcon() {
        QPoint at;
        qvtest::WaitFor([&] { return !(at = x.TrayIconCentre()).isNull(); }, 5000);
        return at;
    }

    // Back from the tray, the window is mapped, in normal state and active,
    // and stays so: nothing iconifies or withdraws it again behind the user.
    void ExpectBackToStay(const fMain& w, int cycle) {
            EXPECT_TRUE(qvtest::WaitFor([&] { return x.Viewable(w) && x.State(w) == WmState::Normal; }, 3000))
            << "cycle " << cycle << ": not back, WM_STATE " << static_cast<int>(x.State(w));
        EXPECT_TRUE(qvtest::HoldsFor([&] { return x.Viewable(w) && x.State(w) == WmState::Normal; }, 400))
            << "cycle " << cycle << ": hidden again, WM_STATE " << static_cast<int>(x.State(w));
        EXPECT_TRUE(qvtest::WaitFor([&] { return x.ActiveWindow() == w.winId(); }, 2000)) << "cycle " << cycle;
    }

    // Any program's window as the server holds it.
    bool OnScreen(XServerView::WindowId window) const {
        return x.Viewable(window) && x.State(window) == WmState::Normal;
    }
    bool Iconic(XServerView::WindowId window) const {
        return !x.Viewable(window) && x.State(window) == WmState::Iconic;
    }
    // Makes the window the active one, as a click on its title does.
    void Activate(XServerView::WindowId window) {
        XServerView::Activate(window);
        qvtest::WaitFor([&] { return x.ActiveWindow() == window; }, 3000);
    }

    // The main window on the screen, settled, its tray icon shown; it starts
    // the Reports we built.
    fMain& ShowMonitor() {
        fMain& w = Load();
        w.SetReportsProgramFolder(qvtest::BinFolder());
        EXPECT_TRUE(qvtest::WaitFor([&] { return Shown(w) && ProgramSeesItShown(w); }, 5000));
        trayIcon_ = TrayIcon();
        EXPECT_FALSE(trayIcon_.isNull()) << "the tray host shows no icon";
        return w;
    }

    XServerView x;
    QPoint trayIcon_;
};

}  // namespace mainwindow
