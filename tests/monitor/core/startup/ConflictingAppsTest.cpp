/*
 * Tests modMain::CheckConflictingApps, which takes a predicate that says whether a window of a
 * given title is open. For each open utility it shows a Retry/Cancel box, checking again after
 * each Retry until that window is gone. It returns true only when the user picks Cancel.
 * ScriptedMessageBoxes records each box shown and hands out the queued answers in order.
 */
#include "monitor/core/startup/ConflictingApps.h"

#include "platform/testing/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using platform::Answer;

// Each utility stays open for a number of looks; the user closes it
// between a box and the Retry.
struct OpenWindows {
    // Looks left per title: a positive count runs down by one per look, zero or a missing title
    // reads as closed, and a negative count never runs down, so that window stays open for good.
    std::map<std::string, int> looksLeft;
    bool operator()(const std::string& title) {
        auto it = looksLeft.find(title);
        if (it == looksLeft.end() || it->second == 0) return false;
        if (it->second > 0) --it->second;
        return true;
    }
};

// The box text expected for one utility, with CR LF breaks and the utility named twice.
std::string BoxText(const std::string& app) {
    return "Quorvane Verasco detected that " + app + " is running.\r\n\r\nClose " + app +
           " and then click \"Retry\" or\r\nClick \"Cancel\" and Quorvane Verasco will close.";
}

TEST(CheckConflictingApps, NoUtilityNoBox) {
    platform::testing::ScriptedMessageBoxes boxes;
    EXPECT_FALSE(modMain::CheckConflictingApps(OpenWindows{}));
    EXPECT_TRUE(boxes.shown().empty());
}

TEST(CheckConflictingApps, ELConfigAloneGivesOnlyItsBox) {
    platform::testing::ScriptedMessageBoxes boxes;
    boxes.Queue(Answer::Retry);
    // The first look finds ELConfig open and shows the box; after the Retry the second look finds
    // it closed, so the result is false with one box.
    EXPECT_FALSE(modMain::CheckConflictingApps(OpenWindows{{{"ELConfig", 1}}}));
    ASSERT_EQ(boxes.shown().size(), 1u);
    const auto& box = boxes.shown()[0];
    EXPECT_EQ(box.text, BoxText("ELConfig"));
    EXPECT_EQ(box.title, "Quorvane Verasco");
    EXPECT_EQ(box.buttons, platform::Buttons::RetryCancel);
    EXPECT_EQ(box.icon, platform::Icon::Critical);
}

TEST(CheckConflictingApps, BothOpenAskForELPopupFirst) {
    platform::testing::ScriptedMessageBoxes boxes;
    boxes.Queue(Answer::Retry);
    boxes.Queue(Answer::Retry);
    boxes.Queue(Answer::Retry);
    // ELPopup is looked at first: open, open (two boxes), then closed; ELConfig is then open once
    // (a third box), then closed.
    EXPECT_FALSE(modMain::CheckConflictingApps(OpenWindows{{{"ELPopup", 2}, {"ELConfig", 1}}}));
    ASSERT_EQ(boxes.shown().size(), 3u);
    EXPECT_EQ(boxes.shown()[0].text, BoxText("ELPopup"));
    EXPECT_EQ(boxes.shown()[1].text, BoxText("ELPopup"));
    EXPECT_EQ(boxes.shown()[2].text, BoxText("ELConfig"));
}

TEST(CheckConflictingApps, CancelEndsStartUp) {
    platform::testing::ScriptedMessageBoxes boxes;
    boxes.Queue(Answer::Cancel);
    // Counts of -1 keep both windows open; the Cancel answering the first box ends the check with
    // true.
    EXPECT_TRUE(modMain::CheckConflictingApps(OpenWindows{{{"ELPopup", -1}, {"ELConfig", -1}}}));
    EXPECT_EQ(boxes.shown().size(), 1u);
}

}  // namespace
