// The caller pop-up: its places, its fade tick by tick, its closers, the
// name click and its layout.
#include "AlertsFixture.h"

#include "platform/testing/LayoutCheck.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <gmock/gmock.h>

namespace notify {
namespace {

using ::testing::IsEmpty;

// The bottom edge of the work area as one past its last row; QRect::bottom() would be one less.
int WorkAreaBottomPx() {
    const QRect a = QGuiApplication::primaryScreen()->availableGeometry();
    return a.y() + a.height();
}

// Ticks the window's timer while it runs, at most max times; the count.
int TickWhileRunning(frmMessenger& w, int max = 10000) {
    // Ticks are driven by calling the handler directly rather than waiting on the real timer; max
    // stops a timer that never ends. The count includes the tick on which the timer stopped.
    int ticks = 0;
    while (w.TimerRunning() && ticks < max) {
        w.Timer1_Timer();
        ++ticks;
    }
    return ticks;
}

// SetUp clears the shared stack so places start at 1. TearDown deletes each pop-up still open,
// flushes any pending deleteLater deletions so no window outlives the test, and clears the stack
// again.
class PopupTest : public ::testing::Test {
protected:
    void SetUp() override { PopupStack::Reset(); }
    void TearDown() override {
        for (frmMessenger* w : frmMessenger::Open()) delete w;
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PopupStack::Reset();
    }
    // Every pop-up gets the same flag, colour and caller; only the line, the display seconds, the
    // address and the lookup differ between tests.
    frmMessenger* Show(const std::string& line, int seconds, const std::string& address = "",
                       MessengerLookup lookup = {}) {
        auto* w = new frmMessenger(true, 0xC08000, std::move(lookup));
        w->DisplayMessage(line, "Petra Lindqvo", "(555) 123-4567", address, true, seconds);
        return w;
    }
};

TEST_F(PopupTest, StackSlotsFromTheBottomAndTheEighthIsShared) {
    frmMessenger* first = Show("1", 5);
    frmMessenger* second = Show("2", 5);
    // Places are one pop-up height apart: place n sits n heights above the work area's bottom.
    const int h = first->height();
    EXPECT_EQ(first->StackSlot(), 1);
    EXPECT_EQ(first->y(), WorkAreaBottomPx() - h) << "just above the taskbar";
    EXPECT_EQ(second->StackSlot(), 2);
    EXPECT_EQ(second->y(), WorkAreaBottomPx() - 2 * h);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(first->x() + first->width(), area.x() + area.width()) << "at the right edge";
    // Unloading and deleting the first frees place 1, which the next pop-up takes.
    first->Unload();
    delete first;
    frmMessenger* third = Show("3", 5);
    EXPECT_EQ(third->StackSlot(), 1) << "the lowest free place again";

    // The third and second hold 1 and 2; the seven more take 3 to 7, then 8 and 8 again, since
    // every pop-up past the eighth shares place 8.
    std::vector<int> places = {third->StackSlot(), second->StackSlot()};
    for (int i = 0; i < 7; ++i) places.push_back(Show("4", 5)->StackSlot());
    EXPECT_EQ(places, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 8}));
    // One bit per place: all eight taken is 0xFF.
    EXPECT_EQ(PopupStack::Mask(), 0xFF);
    EXPECT_EQ(PopupStack::Top(500, 113, 8), 0) << "a short work area puts the high places at the top";
}

// At one tick per 10 ms, 500 ticks are the 5 s hold. The expected Alpha values fit a straight
// line: 230 at level 0, 115 at 45, 0 at 90.
TEST_F(PopupTest, FadesInNinetyTicksHoldsItsSecondsAndFadesOutInFortySix) {
    frmMessenger* w = Show("1", 5);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->isActiveWindow()) << "shown without taking the focus";
    EXPECT_DOUBLE_EQ(w->windowOpacity(), 0.0);
    for (int i = 0; i < 90; ++i) w->Timer1_Timer();
    EXPECT_EQ(w->Fade().FadeLevel, 0);
    EXPECT_NEAR(w->windowOpacity(), 230 / 255.0, 0.002);
    for (int i = 0; i < 500; ++i) w->Timer1_Timer();
    EXPECT_EQ(w->Fade().FadeLevel, 0) << "fully shown for 5 s";
    w->Timer1_Timer();
    // Fading out climbs the level by 2 per tick, so the first fade-out tick gives 2.
    EXPECT_EQ(w->Fade().FadeLevel, 2);
    QPointer<frmMessenger> alive(w);
    // The count starts at 1 for the tick above: levels 2, 4 … 92 make 46 steps, and the 47th tick
    // closes the window. The QPointer turns null once the window is deleted, and 100 caps the
    // loop.
    int fadeTicks = 1;
    while (alive && alive->isVisible() && fadeTicks < 100) {
        w->Timer1_Timer();
        ++fadeTicks;
    }
    EXPECT_EQ(fadeTicks, 47) << "46 steps of 2, then it goes";
    EXPECT_EQ(PopupStack::Mask(), 0) << "its place is given back";
    EXPECT_TRUE(frmMessenger::Open().empty());
    EXPECT_EQ(MessengerFade::Alpha(0), 230);
    EXPECT_EQ(MessengerFade::Alpha(90), 0);
    EXPECT_EQ(MessengerFade::Alpha(92), -1);
    EXPECT_EQ(MessengerFade::Alpha(45), 115);
}

// Display seconds of -1 keep the pop-up up until CloseActivate: 90 fade-in ticks plus the one that
// stops the timer make 91.
TEST_F(PopupTest, UntilTheCallEndsItStaysAndClosesAfterTheDelay) {
    frmMessenger* w = Show("2", -1);
    EXPECT_EQ(TickWhileRunning(*w), 91) << "fades in, then the timer rests";
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->CodeClose());
    w->CloseActivate(3);
    // CloseActivate(3) clears CodeClose and starts a 3 s wait, 300 ticks, before the fade-out.
    EXPECT_FALSE(w->CodeClose());
    for (int i = 0; i < 300; ++i) w->Timer1_Timer();
    EXPECT_EQ(w->Fade().FadeLevel, 0) << "3 s of waiting";
    w->Timer1_Timer();
    EXPECT_EQ(w->Fade().FadeLevel, 2) << "then the fade-out";
}

// Display seconds of 0 mean no timed close: after 40 ticks it is at level 50, and releasing the
// mouse on lExit starts the fade-out from there, so the next tick gives 52 rather than starting
// over.
TEST_F(PopupTest, StaysUntilClosedAndTheXFadesItOutFromWhereItIs) {
    frmMessenger* w = Show("1", 0);
    for (int i = 0; i < 40; ++i) w->Timer1_Timer();
    EXPECT_EQ(w->Fade().FadeLevel, 50);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w->lExit, &release);
    w->Timer1_Timer();
    EXPECT_EQ(w->Fade().FadeLevel, 52);
    QPointer<frmMessenger> alive(w);
    TickWhileRunning(*w);
    EXPECT_TRUE(frmMessenger::Open().empty());
}

// Negative seconds other than -1 are expected to close the pop-up at once, after 2 ticks.
TEST_F(PopupTest, OtherDisplayTimesCloseAtOnce) {
    frmMessenger* w = Show("1", -5);
    EXPECT_EQ(TickWhileRunning(*w), 2);
    EXPECT_TRUE(frmMessenger::Open().empty());
}

// The lookup gets the number with its punctuation removed, the full name and its two parts.
// Clicking the name leaves the timer running with no hold ticks.
TEST_F(PopupTest, NameClickLooksTheCallerUpAndClosesAPrivateCallerJustCloses) {
    std::vector<std::string> lookups;
    MessengerLookup lookup;
    lookup.lookupCaller = [&](const std::string& digits, const std::string& name, const std::string& first,
                              const std::string& last) { lookups.push_back(digits + "|" + name + "|" + first + "|" + last); };
    frmMessenger* known = Show("1", 0, "", lookup);
    known->lName_Click();
    EXPECT_EQ(lookups, std::vector<std::string>{"5551234567|Petra Lindqvo|Petra|Lindqvo"});
    EXPECT_TRUE(known->TimerRunning());
    EXPECT_EQ(known->Fade().HoldTicks, 0);

    // The false flag places the pop-up at the left edge. The number "Private" has no digits, so
    // the click looks nothing up.
    auto* caller = new frmMessenger(false, 0, lookup);
    caller->DisplayMessage("2", "Private Name", "Private", "", false, 0);
    EXPECT_EQ(caller->x(), QGuiApplication::primaryScreen()->availableGeometry().x()) << "at the left edge";
    caller->lName_Click();
    EXPECT_EQ(lookups.size(), 1u) << "no number: nothing to look up";
    EXPECT_TRUE(caller->TimerRunning());
}

// The queued Yes answers the one box. showContact returning false counts as no contact, so the
// click offers a new one and then calls addContact with the digits and the name.
TEST_F(PopupTest, OutlookCallerWithoutContactIsOfferedOne) {
    platform::testing::ScriptedMessageBoxes boxes;
    boxes.Queue(platform::Answer::Yes);
    std::vector<std::string> added;
    MessengerLookup lookup;
    lookup.useOutlook = true;
    lookup.showContact = [](const std::string&) { return false; };
    lookup.addContact = [&](const std::string& digits, const std::string& name) { added.push_back(digits + " " + name); };
    Show("1", 0, "", lookup)->lName_Click();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Contact doesn't exist.\r\n\r\nCreate a new one?");
    EXPECT_EQ(boxes.shown()[0].title, "Petra Lindqvo 5551234567");
    EXPECT_EQ(boxes.shown()[0].buttons, platform::Buttons::YesNo);
    EXPECT_EQ(added, std::vector<std::string>{"5551234567 Petra Lindqvo"});
}

TEST_F(PopupTest, NameSplitTable) {
    struct Case {
        const char* name;
        const char* first;
        const char* last;
    };
    // The last word is the last name and the words before it the first; a single word leaves a
    // first name of one space, a one-letter name leaves the last name empty, and extra spaces are
    // dropped.
    const Case cases[] = {
        {"Petra Lindqvo", "Petra", "Lindqvo"}, {"Mary Ann Smith", "Mary Ann", "Smith"},
        {"Madonna", " ", "Madonna"},           {"X", " ", ""},
        {"Jo  Smith ", "Jo", "Smith"},
    };
    for (const Case& c : cases) {
        const CallerNameParts parts = SplitCallerName(c.name);
        EXPECT_EQ(parts.first, c.first) << c.name;
        EXPECT_EQ(parts.last, c.last) << c.name;
    }
    EXPECT_EQ(MessengerNameText("A", "1", ""), "A\r\n1");
    // With an address, the text gains a leading line break and the address lines below the number.
    EXPECT_EQ(MessengerNameText("A", "1", "St\r\nCity"), "\r\nA\r\n1\r\nSt\r\nCity");
}

TEST_F(PopupTest, PassesTheLayoutCheckWithAndWithoutAnAddress) {
    frmMessenger* plain = Show("1", 0);
    EXPECT_THAT(platform::testing::LayoutFaults(*plain), IsEmpty());
    frmMessenger* address = Show("12", 0, "1 Elm Street\r\nSpringfield, IL");
    EXPECT_THAT(platform::testing::LayoutFaults(*address), IsEmpty());
    // This one uses the default lookup and no colour, with a long name, to check that the layout
    // still holds.
    auto* longName = new frmMessenger(true, 0);
    longName->DisplayMessage("3", "Bartholomew Featherstonehaugh-Cholmondeley", "(555) 123-4567", "", false, 0);
    EXPECT_THAT(platform::testing::LayoutFaults(*longName), IsEmpty());
}

}  // namespace
}  // namespace notify
