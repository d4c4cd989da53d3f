// The boxes datagrams raise: each kind shown once a run, its repeats told
// with their sender and answered with the button that changes nothing;
// the box service of the program back in place once a datagram is handled.
#include "monitor/devices/lan/DatagramBoxes.h"

#include "platform/testing/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lan {
namespace {

using platform::Answer;
using platform::Buttons;

struct Unshown {
    std::string sender, text;
};

class DatagramBoxesTest : public ::testing::Test {
protected:
    Answer Raise(const std::string& sender, const std::string& title, const std::string& text,
                 Buttons buttons = Buttons::OK) {
        const DatagramBoxes::Scope scope(boxes_, sender);
        return platform::ShowBox(text, buttons, platform::Icon::Critical, title);
    }

    platform::testing::ScriptedMessageBoxes shown_;
    std::vector<Unshown> unshown_;
    DatagramBoxes boxes_{[this](const std::string& sender, const std::string& text) {
        unshown_.push_back({sender, text});
    }};
};

TEST_F(DatagramBoxesTest, EachKindOfBoxIsShownTheFirstTimeOnly) {
    shown_.Queue(Answer::Cancel);
    EXPECT_EQ(Raise("10.0.0.1", "Not Shared", "Share the folder.\r\nThen restart.", Buttons::OKCancel),
              Answer::Cancel);
    // The same title and first line from anyone: not shown again.
    EXPECT_EQ(Raise("10.0.0.2", "Not Shared", "Share the folder.\r\nOther lines.", Buttons::OKCancel), Answer::Cancel);
    // Another first line or another title is another kind.
    Raise("10.0.0.2", "Not Shared", "Error: 53\r\nDate: today");
    Raise("10.0.0.3", "Error", "Error: 53\r\nDate: tomorrow");
    Raise("10.0.0.3", "Error", "Error: 53\r\nDate: the day after");
    ASSERT_EQ(shown_.shown().size(), 3u);
    EXPECT_EQ(shown_.shown()[1].text, "Error: 53\r\nDate: today");
    EXPECT_EQ(shown_.shown()[2].title, "Error");
    ASSERT_EQ(unshown_.size(), 2u);
    EXPECT_EQ(unshown_[0].sender, "10.0.0.2");
    EXPECT_EQ(unshown_[0].text, "Not Shared: Share the folder.\r\nOther lines.");
    EXPECT_EQ(unshown_[1].sender, "10.0.0.3");
}

TEST_F(DatagramBoxesTest, ABoxNotShownIsAnsweredWithTheButtonThatChangesNothing) {
    const struct {
        Buttons buttons;
        Answer answer;
    } cases[] = {
        {Buttons::OK, Answer::OK},
        {Buttons::OKCancel, Answer::Cancel},
        {Buttons::YesNo, Answer::No},
        {Buttons::YesNoCancel, Answer::Cancel},
        {Buttons::RetryCancel, Answer::Cancel},
        {Buttons::AbortRetryIgnore, Answer::Ignore},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::ButtonsName(c.buttons));
        const std::string title = "Box " + platform::ButtonsName(c.buttons);
        shown_.Queue(platform::AnswersOf(c.buttons).front());
        Raise("10.0.0.1", title, "text", c.buttons);
        EXPECT_EQ(Raise("10.0.0.1", title, "text", c.buttons), c.answer);
    }
}

// A box waits for the user with events handled: a datagram handled
// meanwhile has its own sender, and the program's service is back once
// the outer one is done.
TEST_F(DatagramBoxesTest, ADatagramHandledInsideAnothersHandlingHasItsOwnSender) {
    {
        const DatagramBoxes::Scope outer(boxes_, "10.0.0.1");
        platform::ShowBox("first", Buttons::OK, platform::Icon::None, "Kind");
        {
            const DatagramBoxes::Scope inner(boxes_, "10.0.0.2");
            platform::ShowBox("first", Buttons::OK, platform::Icon::None, "Kind");
        }
        platform::ShowBox("first", Buttons::OK, platform::Icon::None, "Kind");
    }
    ASSERT_EQ(unshown_.size(), 2u);
    EXPECT_EQ(unshown_[0].sender, "10.0.0.2");
    EXPECT_EQ(unshown_[1].sender, "10.0.0.1");
    EXPECT_EQ(&platform::messageBoxes(), &shown_);
    // Outside a datagram every box shows.
    platform::ShowBox("first", Buttons::OK, platform::Icon::None, "Kind");
    EXPECT_EQ(shown_.shown().size(), 2u);
}

}  // namespace
}  // namespace lan
