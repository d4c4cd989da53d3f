// A caller pop-up's fade as the X server holds it, on a desktop with a
// compositor (scripts/x-desktop.sh): each step of the fade reaches the
// server as it is taken, so the compositor draws a fade, not a jump.
#include "monitor/notify/popup/frmMessenger.h"

#include "tests/support/XServerView.h"

#include <QElapsedTimer>
#include <QPointer>
#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace notify {
namespace {

// How long the server may take to read a step it was handed: less than
// the fade's tick of 10 ms.
constexpr qint64 kServerMs = 8;

TEST(PopupFadeOnX, EveryStepOfTheFadeReachesTheServerAsItIsTaken) {
    QV_REQUIRE_X_DESKTOP();
    PopupStack::Reset();
    qvtest::XServerView x;
    QPointer<frmMessenger> popup = new frmMessenger(true, 0xC08000);
    // After each tick of the pop-up's own timer, what the server holds.
    int ticks = 0, behind = 0;
    std::set<long> seen;
    double worst = 0;
    QObject::connect(&popup->Timer1, &QTimer::timeout, [&] {
        if (!popup || !popup->isVisible()) return;
        ++ticks;
        // The step was handed to the server; on a busy machine the server
        // may take a moment to read it. A step still in the program's own
        // buffer never arrives while this waits, so a wait shorter than a
        // tick tells the two apart.
        const double wanted = popup->windowOpacity();
        const auto reached = [&] { return std::abs(x.Opacity(*popup) - wanted) <= 0.021; };
        QElapsedTimer waited;
        waited.start();
        while (!reached() && waited.elapsed() < kServerMs) {}
        const double server = x.Opacity(*popup);
        seen.insert(std::lround(server * 255));
        // Half way in, as the compositor draws it.
        if (ticks == 45) qvtest::XServerView::SaveScreen("popup-fading-in");
        // A step is 2.55 of 255 fading in, 5.1 fading out.
        if (std::abs(server - wanted) > 0.021) {
            ++behind;
            worst = std::max(worst, std::abs(server - wanted));
        }
    });
    popup->DisplayMessage("1", "Petra Lindqvo", "(555) 123-4567", "", true, 1);
    // In 90 steps, held for 1 s, out in 46.
    EXPECT_TRUE(qvtest::WaitFor([&] { return popup.isNull(); }, 10000)) << "the pop-up did not close";
    EXPECT_GT(ticks, 130);
    EXPECT_EQ(behind, 0) << "of " << ticks << " ticks; worst gap " << worst;
    // The 91 levels of the fade (out it passes every other one again).
    EXPECT_GE(seen.size(), 85u) << "the server saw only " << seen.size() << " opacities";
    EXPECT_TRUE(seen.count(230)) << "never fully shown";
}

}  // namespace
}  // namespace notify
