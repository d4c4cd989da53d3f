// The box service: the scripted double, and the headless log and answers
// files of whole-program runs, in the exact line format other tests read.
#include "platform/MessageBoxes.h"
#include "platform/Help.h"
#include "platform/testing/ScriptedMessageBoxes.h"

#include "tests/support/TestEnv.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace platform;
namespace fake = platform::testing;

namespace {

TEST(WindowBoxes, AHelpButtonOpensItsPageAndLeavesTheBoxUp) {
    // Help buttons are enabled, and the opener is replaced so pages are recorded instead of
    // opened.
    platform::UseHelpInBoxes();
    std::vector<std::string> opened;
    platform::SetHelpOpener([&](const std::string& path) {
        opened.push_back(path);
        return true;
    });
    auto boxes = MakeWindowBoxes();
    BoxRequest box{"Invalid Header", "Invalid item in header row.", Buttons::OK, Icon::Critical};
    // A help context adds a Help button to the box.
    box.helpContext = 120;
    std::vector<std::vector<QString>> seen;
    {
        std::vector<QString> captions;
        int polls = 0;
        // Show blocks in a modal loop, so timers poll for the box. The first time it is seen the
        // poll clicks Help, the second time it clicks OK and stops; polling gives up after 500
        // tries 10 ms apart.
        std::function<void()> poll = [&] {
            auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (shown != nullptr && shown->isVisible()) {
                captions.clear();
                for (QAbstractButton* b : shown->buttons()) captions.push_back(b->text().remove('&'));
                seen.push_back(captions);
                const bool first = seen.size() == 1;
                shown->button(first ? QMessageBox::Help : QMessageBox::Ok)->click();
                if (!first) return;
            }
            if (++polls < 500) QTimer::singleShot(10, poll);
        };
        QTimer::singleShot(0, poll);
        EXPECT_EQ(boxes->Show(box), Answer::OK);
        polls = 500;
    }
    // Two sightings show the box came back after Help was clicked.
    ASSERT_EQ(seen.size(), 2u) << "the box is up again after Help";
    EXPECT_EQ(seen[0], (std::vector<QString>{"OK", "Help"}));
    ASSERT_EQ(opened.size(), 1u);
    // The opened page is the one HelpPagePath gives for context 120.
    EXPECT_EQ(opened[0], HelpPagePath(120));
    platform::SetHelpOpener(nullptr);
}

TEST(EnvironmentBoxes, LogLineFormat) {
    qvtest::TempDir dir;
    const std::string log = dir / "boxes.log";
    auto boxes = MakeEnvironmentBoxes(log, "");
    // Fields are title, buttons, icon, text and answer, separated by tabs; CR, LF, tab and
    // backslash in the text are written as \r, \n, \t and \\.
    boxes->Show({"Error", "Error 5: bad\r\nin Module LIB\tx \\ y", Buttons::AbortRetryIgnore, Icon::Critical, 0});
    boxes->Show({"", "Saved", Buttons::OK, Icon::None, 0});
    // With no answers file the answer is the default button by index. Index 1 is No here and
    // Cancel in the next box; index 5 is out of range and gives the first button, Yes.
    boxes->Show({"Quorvane Verasco", "Exit?", Buttons::YesNoCancel, Icon::Question, 1});
    boxes->Show({"T", "x", Buttons::OKCancel, Icon::Exclamation, 1});
    boxes->Show({"T", "x", Buttons::YesNo, Icon::Information, 5});
    // A non-ASCII byte is logged unchanged.
    boxes->Show({"T", "\xE9", Buttons::RetryCancel, Icon::Critical, 0});
    EXPECT_EQ(qvtest::ReadFile(log),
              "Error\tAbortRetryIgnore\tCritical\tError 5: bad\\r\\nin Module LIB\\tx \\\\ y\tAbort\n"
              "\tOK\tNone\tSaved\tOK\n"
              "Quorvane Verasco\tYesNoCancel\tQuestion\tExit?\tNo\n"
              "T\tOKCancel\tExclamation\tx\tCancel\n"
              "T\tYesNo\tInformation\tx\tYes\n"
              "T\tRetryCancel\tCritical\t\xE9\tRetry\n");
}

TEST(EnvironmentBoxes, AnswersInOrder) {
    qvtest::TempDir dir;
    const std::string log = dir / "boxes.log";
    const std::string answers = dir / "answers.txt";
    // Line 3 is no button of its box, line 4 is empty: both give the default.
    qvtest::WriteFile(answers, "Retry\r\nIgnore\r\nYes\r\n\r\nNo  \n");
    auto boxes = MakeEnvironmentBoxes(log, answers);
    const BoxRequest error{"Error", "e", Buttons::AbortRetryIgnore, Icon::Critical, 0};
    const BoxRequest question{"Q", "q", Buttons::YesNo, Icon::Question, 0};
    // Answers are taken line by line in file order; "No  " still matches because trailing spaces
    // are ignored.
    EXPECT_EQ(boxes->Show(error), Answer::Retry);
    EXPECT_EQ(boxes->Show(error), Answer::Ignore);
    // Yes is not a button of this box, so the default first button, Abort, is given.
    EXPECT_EQ(boxes->Show(error), Answer::Abort);
    EXPECT_EQ(boxes->Show(question), Answer::Yes);
    EXPECT_EQ(boxes->Show(question), Answer::No);
    EXPECT_EQ(boxes->Show(question), Answer::Yes);  // no line left
    const std::string text = qvtest::ReadFile(log);
    // The log records the answer actually returned.
    EXPECT_NE(text.find("Error\tAbortRetryIgnore\tCritical\te\tRetry\n"), std::string::npos);
    EXPECT_NE(text.find("Q\tYesNo\tQuestion\tq\tNo\n"), std::string::npos);
}

TEST(EnvironmentBoxes, AnswersWithoutALog) {
    qvtest::TempDir dir;
    const std::string answers = dir / "answers.txt";
    qvtest::WriteFile(answers, "Cancel\n");
    // An empty log path writes no log, but answers are still read; once they run out the default
    // OK comes back.
    auto boxes = MakeEnvironmentBoxes("", answers);
    EXPECT_EQ(boxes->Show({"t", "x", Buttons::OKCancel, Icon::None, 0}), Answer::Cancel);
    EXPECT_EQ(boxes->Show({"t", "x", Buttons::OKCancel, Icon::None, 0}), Answer::OK);
}

TEST(EnvironmentBoxes, TheTestMainUsesTheLog) {
    // The test main sets up logging boxes under the process root; ShowBox takes the text, buttons,
    // icon and title in that order.
    const std::string log = qvtest::ProcessRoot() + "/boxes.log";
    const std::string before = qvtest::ReadFile(log);
    EXPECT_EQ(ShowBox("hello", Buttons::OK, Icon::Information, "Title"), Answer::OK);
    EXPECT_EQ(qvtest::ReadFile(log), before + "Title\tOK\tInformation\thello\tOK\n");
}

TEST(ScriptedMessageBoxes, RecordsAndAnswers) {
    // The scripted double replaces the box service for as long as it lives.
    fake::ScriptedMessageBoxes boxes;
    boxes.Queue(Answer::No);
    EXPECT_EQ(ShowBox("one", Buttons::YesNo), Answer::No);
    // With no queued answer left, the box's default index 2 gives Cancel.
    EXPECT_EQ(ShowBox("two", Buttons::YesNoCancel, Icon::Question, "T", 2), Answer::Cancel);
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[1].title, "T");
    EXPECT_EQ(boxes.shown()[1].icon, Icon::Question);
    EXPECT_EQ(&messageBoxes(), &boxes);
}

TEST(MessageBoxes, Names) {
    // Answers follow the order of the buttons, and that order is what the default index counts
    // through.
    EXPECT_EQ(AnswersOf(Buttons::AbortRetryIgnore), (std::vector<Answer>{Answer::Abort, Answer::Retry, Answer::Ignore}));
    EXPECT_EQ(AnswersOf(Buttons::RetryCancel), (std::vector<Answer>{Answer::Retry, Answer::Cancel}));
    EXPECT_EQ(ButtonsName(Buttons::YesNoCancel), "YesNoCancel");
    EXPECT_EQ(AnswerName(Answer::Ignore), "Ignore");
}

}  // namespace
