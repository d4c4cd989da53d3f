// The "Press Button To Dial" window: its captions, the two rule boxes,
// what each button dials and learns, Cancel, and a rule that cannot be
// written.
#include "monitor/phonebook/dialing/window/AreaDial.h"

#include "common/DataFolders.h"
#include "platform/Help.h"
#include "platform/InterfaceFont.h"
#include "platform/testing/LayoutCheck.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "tests/support/TestEnv.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gmock/gmock.h>

#include <filesystem>

namespace dialing {
namespace {

using ::testing::IsEmpty;

// Each test opens the window through Open and keeps it in a QPointer, which reads null once the
// window is destroyed, so TearDown's delete is then a no-op; the rules file lives in a temporary
// folder made for each test.
class AreaDialTest : public ::testing::Test {
protected:
    // The window as the dialer opens it for the digits, not yet waiting.
    AreaDial& Open(const std::string& digits = "5551234567") {
        window_ = new AreaDial(nullptr, local_, dir_.path());
        window_->DialNumber = digits;
        window_->DialString = digits;
        // Form_Load runs after DialNumber and DialString are set, so the captions it shows come
        // from these digits: "5551234567" becomes "(555) 123-4567" and "123-4567".
        window_->Form_Load();
        window_->show();
        return *window_;
    }
    void TearDown() override {
        delete window_.data();
        // Flushing DeferredDelete runs any deleteLater the window queued, so no window of this
        // test survives into the next one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::string Rules() {
        const std::string path = dir_ / "areacodes.dat";
        // "(none)" marks that no areacodes.dat was written, which the press table uses to assert
        // that a press learned nothing.
        return std::filesystem::exists(path) ? qvtest::ReadFile(path) : "(none)";
    }
    std::string Caption(QAbstractButton* b) { return b->text().toStdString(); }

    qvtest::TempDir dir_;
    LocalDialing local_{"9", true, {"0", "555", "0", "0"}};
    platform::testing::ScriptedMessageBoxes boxes_;
    // A QPointer, not a raw pointer, because a press, Cancel or close may end the window's life
    // before TearDown.
    QPointer<AreaDial> window_;
};

TEST_F(AreaDialTest, ShowsTheThreeFormsAndTheTwoRules) {
    AreaDial& w = Open();
    EXPECT_EQ(w.windowTitle().toStdString(), "Press Button To Dial");
    EXPECT_EQ(Caption(w.dialBtn[0]), "+1 (555) 123-4567");
    EXPECT_EQ(Caption(w.dialBtn[1]), "(555) 123-4567");
    EXPECT_EQ(Caption(w.dialBtn[2]), "123-4567");
    EXPECT_EQ(Caption(w.dialBtn[3]), "&Cancel");
    EXPECT_TRUE(w.dialBtn[3]->isDefault());
    EXPECT_EQ(Caption(w.Check1), "Always dial 555-123-xxxx as 10 digits");
    EXPECT_EQ(Caption(w.Check2), "Always dial area code 555 as 10 digits");
    EXPECT_EQ(Caption(w.Command1), "&Help");
    EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_GE(w.width(), platform::TitleBarWidth(w));
    EXPECT_THAT(platform::testing::LayoutFaults(w), IsEmpty());
}

TEST_F(AreaDialTest, TheRuleBoxesExcludeEachOtherAndTheLastClickDecides) {
    AreaDial& w = Open();
    w.Check1->click();
    // Check1 records the area code with the exchange, "555,123"; Check2 records the whole area
    // code as "All"; ticking one box unticks the other.
    EXPECT_EQ(w.RuleAreaCode + "," + w.RuleEntry, "555,123");
    w.Check2->click();
    EXPECT_FALSE(w.Check1->isChecked());
    EXPECT_EQ(w.RuleAreaCode + "," + w.RuleEntry, "555,All");
    w.Check1->click();
    EXPECT_FALSE(w.Check2->isChecked());
    EXPECT_EQ(w.RuleEntry, "123");
}

// One row of the press table: which box to tick first, which of dialBtn 0 to 3 to press, and the
// DialString and rules file expected afterwards.
struct Press {
    const char* what;
    int tick;    // 0 none, 1 the exchange, 2 the area code
    int button;
    const char* dialString;
    const char* rules;
};
void PrintTo(const Press& p, std::ostream* os) { *os << p.what; }

class AreaDialPress : public AreaDialTest, public ::testing::WithParamInterface<Press> {};

TEST_P(AreaDialPress, DialsTheCaptionAndLearnsWhatWasTicked) {
    const Press& p = GetParam();
    AreaDial& w = Open();
    if (p.tick == 1) w.Check1->click();
    if (p.tick == 2) w.Check2->click();
    w.dialBtn[p.button]->click();
    EXPECT_EQ(w.DialString, p.dialString) << p.what;
    EXPECT_EQ(Rules(), p.rules) << p.what;
    EXPECT_FALSE(w.isVisible()) << p.what;
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, AreaDialPress,
    ::testing::Values(Press{"with 1, nothing ticked", 0, 0, "+1 (555) 123-4567", "(none)"},
                      Press{"exchange, seven digits", 1, 2, "123-4567", "555,123\r\n"},
                      Press{"exchange, with 1", 1, 0, "+1 (555) 123-4567", "555,123\r\n"},
                      Press{"area code, ten digits", 2, 1, "(555) 123-4567", "555,All\r\n"},
                      Press{"area code, with 1 learns nothing", 2, 0, "+1 (555) 123-4567", "(none)"},
                      Press{"area code, seven digits learns nothing", 2, 2, "123-4567", "(none)"},
                      Press{"cancel", 1, 3, "abort", "(none)"}));

TEST_F(AreaDialTest, EscapeAndTheDesktopsCloseCancel) {
    AreaDial& w = Open();
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_EQ(w.DialString, "abort");
    AreaDial& again = Open();
    // Closing from the desktop counts as Cancel, the same as Escape.
    again.close();
    EXPECT_EQ(again.DialString, "abort");
}

TEST_F(AreaDialTest, GetDialStringWaitsForTheChoice) {
    // The zero-delay timer fires once GetDialString's modal wait is running, so it finds the
    // window as the active modal widget and presses the ten-digit button, whose caption
    // GetDialString returns.
    QTimer::singleShot(0, [] {
        auto* window = qobject_cast<AreaDial*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        window->dialBtn[1]->click();
    });
    EXPECT_EQ(AreaDial::GetDialString(nullptr, "5551234567", local_, dir_.path()), "(555) 123-4567");
    // After the deferred delete, no modal widget remains, so GetDialString's window is gone once
    // it returns.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(AreaDialTest, ARuleThatCannotBeWrittenAsksAndAbortKeepsTheWindowOpen) {
    // A folder named areacodes.dat makes writing the rule fail with Error 75.
    std::filesystem::create_directory(dir_ / "areacodes.dat");
    AreaDial& w = Open();
    w.Check1->click();
    // Abort keeps the window open, though DialString already holds the pressed caption "123-4567".
    boxes_.Queue(platform::Answer::Abort);
    w.dialBtn[2]->click();
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_THAT(boxes_.shown()[0].text, ::testing::StartsWith("Error 75: "));
    EXPECT_THAT(boxes_.shown()[0].text, ::testing::HasSubstr("\r\nin Form AreaDial procedure dialBtn_Click.\r\n"));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.DialString, "123-4567");
    // Ignore dials without the rule.
    boxes_.Queue(platform::Answer::Ignore);
    w.dialBtn[2]->click();
    EXPECT_FALSE(w.isVisible());
}

TEST_F(AreaDialTest, HelpOpensItsPage) {
    std::vector<std::string> opened;
    platform::SetHelpOpener([&](const std::string& path) {
        opened.push_back(path);
        return true;
    });
    Open().Command1->click();
    // Resetting the opener keeps the capture from outliving the local vector it appends to.
    platform::SetHelpOpener(nullptr);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_THAT(opened[0], ::testing::EndsWith("/help/350.html"));
}

}  // namespace
}  // namespace dialing
