// The dial's "Pick up phone" box as a desktop with a window manager shows
// it (scripts/x-desktop.sh): the real box, owned by the window that dials,
// so it stays above that window and opens over it.
#include "tests/monitor/phonebook/dialing/window/DialingFixture.h"

#include "tests/support/XServerView.h"

#include <QMessageBox>
#include <QTimer>

#include <cstdlib>

namespace dialing::testing {
namespace {

class DialBoxOnX : public DialingTest {
protected:
    void SetUp() override {
        QV_REQUIRE_X_DESKTOP();
        DialingTest::SetUp();
    }
    void TearDown() override {
        platform::SetMessageBoxes(&boxes_);
        DialingTest::TearDown();
    }
};

TEST_F(DialBoxOnX, TheBoxIsOwnedByTheDialingWindowAndOpensOverIt) {
    mainwindow::fMain& main = Load();
    qvtest::XServerView x;
    // Off the screen's centre, so a box centred on the screen shows it.
    main.setGeometry(40, 60, 900, 620);
    ASSERT_TRUE(qvtest::WaitFor([&] { return x.ActiveWindow() == main.winId(); }, 5000));
    ASSERT_TRUE(qvtest::WaitFor([&] { return x.Geometry(main).topLeft().x() < 200; }, 3000));
    // The boxes as a user gets them: real windows.
    unsetenv("QUORVANE_MSGBOX_LOG");
    unsetenv("QUORVANE_MSGBOX_ANSWERS");
    platform::SetMessageBoxes(nullptr);
    unsigned long owner = 0;
    QRect box;
    std::string title;
    bool pictured = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!shown || !x.Viewable(*shown)) return;
        owner = x.TransientFor(*shown);
        box = x.Geometry(*shown);
        title = shown->windowTitle().toStdString();
        pictured = qvtest::XServerView::SaveScreen("dial-box-over-the-window");
        shown->accept();
    });
    poll.start();
    DialFromMainWindow("(555) 123-4567", "Petra Lindqvo");
    poll.stop();
    EXPECT_EQ(title, "Dialing Petra Lindqvo 5551234567");
    EXPECT_TRUE(pictured);
    EXPECT_EQ(owner, main.winId()) << "the box is kept above another window";
    const QPoint centre = x.Geometry(main).center();
    EXPECT_LT((box.center() - centre).manhattanLength(), 60)
        << "the box opens at " << box.center().x() << "," << box.center().y() << ", the window's centre is "
        << centre.x() << "," << centre.y();
    ASSERT_NE(modem_, nullptr);
    EXPECT_EQ(modem_->written, "ATDT915551234567\r+++ATH0\r");
}

}  // namespace
}  // namespace dialing::testing
