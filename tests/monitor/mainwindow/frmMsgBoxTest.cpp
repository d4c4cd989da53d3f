/*
 * Tests the message box's entry points. Msg with a standard button set goes through the scripted
 * box service, which records each box shown and answers with a queued answer or the default
 * button. A runner set by SetMsgBoxRunner takes the box's own window instead, so the test acts as
 * the user. The pure helpers are checked on their own: captions for a set, clamping of the default
 * button, and LayOutMsgBox fed fixed measures. Prepare is also checked when called twice on one
 * window.
 */
#include "monitor/mainwindow/frmMsgBox.h"

#include "platform/testing/ScriptedMessageBoxes.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace mainwindow {
namespace {

TEST(frmMsgBox, StandardSetsGoThroughTheBoxService) {
    platform::testing::ScriptedMessageBoxes boxes;
    // Five is past the three buttons of set 3, so Msg clamps it to 3 and writes it back, as the
    // next checks show.
    std::int32_t defaultButton = 5;
    // No answer queued: the default button, "Cancel", answers.
    EXPECT_EQ(Msg("Go on?", 3, "Question", kQuestion, &defaultButton), 3);
    EXPECT_EQ(defaultButton, 3);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].buttons, platform::Buttons::YesNoCancel);
    EXPECT_EQ(boxes.shown()[0].icon, platform::Icon::Question);
    // The service's default is 0-based: the clamped 1-based button 3 becomes index 2.
    EXPECT_EQ(boxes.shown()[0].defaultButton, 2);
    EXPECT_EQ(boxes.shown()[0].title, "Question");

    boxes.Queue(platform::Answer::Retry);
    EXPECT_EQ(Msg("Again?", 2), 2);
    // An empty title falls back to the fixed application title.
    EXPECT_EQ(boxes.shown()[1].title, "Quorvane Verasco");
    // Set 0 has the lone Ok button, so with no answer queued the default answers 1.
    EXPECT_EQ(Msg("Done.", 0), 1);
    EXPECT_EQ(boxes.shown()[2].buttons, platform::Buttons::OK);
}

TEST(frmMsgBox, ButtonSetsAndDefaultClamp) {
    EXPECT_EQ(ButtonCaptions(3), (std::vector<std::string>{"Yes", "No", "Cancel"}));
    EXPECT_EQ(ButtonCaptions(0), (std::vector<std::string>{"Ok"}));
    // An unknown set number falls back to the Ok set.
    EXPECT_EQ(ButtonCaptions(9), (std::vector<std::string>{"Ok"}));
    EXPECT_EQ(ClampDefaultButton(5, 3), 3);
    EXPECT_EQ(ClampDefaultButton(0, 3), 1);
    EXPECT_EQ(ClampDefaultButton(-2, 3), 1);
}

TEST(frmMsgBox, OwnWindowAnswersTheClickedButtonAndTheCheckBox) {
    // The runner replaces the box's modal run; whatever it does to the window decides the answer.
    SetMsgBoxRunner([](frmMsgBox& box) {
        EXPECT_TRUE(box.chkDontAsk->isVisibleTo(&box));
        EXPECT_TRUE(box.btnAction[2]->isDefault());
        box.chkDontAsk->setChecked(true);
        // The second button answers 2: answers are 1-based positions in btnAction.
        box.btnAction[1]->click();
    });
    std::int32_t defaultButton = 5;
    bool dontAsk = false;
    EXPECT_EQ(Msg("Delete it?", 3, "", kWarning, &defaultButton, true, &dontAsk), 2);
    EXPECT_TRUE(dontAsk);
    EXPECT_EQ(defaultButton, 3);

    // Closed without a button.
    SetMsgBoxRunner([](frmMsgBox& box) { box.reject(); });
    // A window closed without any button answers 0.
    EXPECT_EQ(MsgCstm("Pick one", "", kNoIcon, nullptr, false, {"One", "Two"}), 0);
    // The runner is cleared so later tests go through the box service again.
    SetMsgBoxRunner(nullptr);
}

// Fixed sizes make the layout arithmetic exact: each caption is 100 per character, and a wrapped
// label is always 800 high.
MsgBoxMeasure FixedMeasure(int textWidth, int screen) {
    MsgBoxMeasure m;
    m.textWidth = [textWidth] { return textWidth; };
    m.textHeight = [] { return 200; };
    m.wrappedHeight = [](int) { return 800; };
    m.captionWidth = [](const std::string& caption) { return static_cast<int>(caption.size()) * 100; };
    m.screenWidth = screen;
    return m;
}

TEST(frmMsgBox, LongMessageWrapsAndTakesTheScreenWidth) {
    const MsgBoxLayout layout = LayOutMsgBox({"Ok"}, true, false, FixedMeasure(20000, 15360));
    EXPECT_TRUE(layout.wraps);
    EXPECT_EQ(layout.width, 15360);
    // 15360 * 3 / 4 = 11520, less 780 + 120 of margins, gives 10620.
    EXPECT_EQ(layout.label.width, 15360 * 3 / 4 - (780 + 120));
    EXPECT_EQ(layout.label.height, 800);
}

TEST(frmMsgBox, ManyLongCaptionsWrapIntoCentredRows) {
    const std::vector<std::string> captions(6, "A rather long caption");
    const MsgBoxLayout layout = LayOutMsgBox(captions, false, true, FixedMeasure(1000, 15360));
    ASSERT_EQ(layout.buttons.size(), 6u);
    EXPECT_FALSE(layout.wraps);
    int rows = 1;
    for (std::size_t i = 1; i < layout.buttons.size(); ++i)
        if (layout.buttons[i].top != layout.buttons[i - 1].top) ++rows;
    EXPECT_GT(rows, 1);
    // Every row is centred in the window.
    for (std::size_t i = 0; i < layout.buttons.size();) {
        std::size_t end = i;
        while (end + 1 < layout.buttons.size() && layout.buttons[end + 1].top == layout.buttons[i].top) ++end;
        const int leftMargin = layout.buttons[i].left;
        const int rightMargin = layout.width - layout.buttons[end].right();
        // A centred row's right margin comes out about 60 more than its left, with 2 allowed for
        // integer rounding.
        EXPECT_NEAR(leftMargin + 60, rightMargin, 2) << "row from button " << i;
        i = end + 1;
    }
    EXPECT_EQ(layout.dontAsk.top, layout.buttons.back().bottom() + 120);
    // The window ends 630 below the check box, which itself sits 120 below the last row of
    // buttons.
    EXPECT_EQ(layout.height, layout.dontAsk.bottom() + 630);
}

TEST(frmMsgBox, PreparedWindowShowsTheMessage) {
    frmMsgBox box;
    std::int32_t defaultButton = 1;
    box.Prepare("Line one", "Title", kInformation, defaultButton, false, ButtonCaptions(4));
    EXPECT_EQ(box.windowTitle(), "Title");
    EXPECT_EQ(box.lblMsg->text(), "Line one");
    ASSERT_EQ(box.btnAction.size(), 2u);
    EXPECT_EQ(box.btnAction[0]->text(), "Yes");
    EXPECT_FALSE(box.chkDontAsk->isVisibleTo(&box));
    // The width in pixels, times 15, must reach at least 3330.
    EXPECT_GE(box.width() * 15, 3330);
    // A second call starts again with its own buttons.
    box.Prepare("Next", "", kNoIcon, defaultButton, false, ButtonCaptions(0));
    EXPECT_EQ(box.btnAction.size(), 1u);
    EXPECT_EQ(box.windowTitle(), "Quorvane Verasco");
}

}  // namespace
}  // namespace mainwindow
