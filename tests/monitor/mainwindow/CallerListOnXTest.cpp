// The caller list on an X server, where the window's picture is also kept
// by the server and scrolled there: rows added at the end leave on the
// server what a fresh drawing shows.
#include "tests/monitor/mainwindow/CallerListFixture.h"
#include "tests/support/XServerView.h"

namespace mainwindow {
namespace {

class CallerListOnX : public CallerListViewTest {
protected:
    void SetUp() override {
        QV_REQUIRE_X_DESKTOP();
        CallerListViewTest::SetUp();
    }
};

TEST_F(CallerListOnX, RowsAddedAtTheEndLeaveOnTheServerWhatAFreshDrawingShows) { ExpectScreenAsFreshlyDrawn(); }

}  // namespace
}  // namespace mainwindow
