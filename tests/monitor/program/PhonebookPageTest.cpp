// The phonebook window on the program's wiring pages a contact's pager: the
// pager icon asks for the text, and the alerts' alpha pager sends it to the
// paging terminal behind the modem, on a pseudo-terminal.
#include "ProgramWindowFixture.h"

#include "monitor/notify/alerts/window/AlertParts.h"
#include "platform/Clock.h"
#include "tests/monitor/notify/TapPeer.h"

#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <functional>
#include <utility>
#include <vector>

namespace {

using phonebook::PhoneKind;

class PhonebookPageTest : public program::testing::ProgramWindowTest {
protected:
    // The one-line question that shows while action runs, answered as a
    // user would: the text typed into its box and Enter pressed. The title
    // and the prompt it showed; empty when none showed.
    std::pair<std::string, std::string> AnswerQuestionDuring(const QString& typed, const std::function<void()>& action) {
        std::pair<std::string, std::string> asked;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible()) return;
            poll.stop();
            asked = {box->windowTitle().toStdString(), box->labelText().toStdString()};
            QLineEdit* edit = box->findChild<QLineEdit*>();
            if (edit == nullptr) {
                ADD_FAILURE() << "the question has no box to type into";
                return box->reject();
            }
            QTest::keyClicks(edit, typed);
            QTest::keyClick(edit, Qt::Key_Return);
        });
        poll.start();
        action();
        poll.stop();
        return asked;
    }
};

TEST_F(PhonebookPageTest, APagerIconSendsTheTypedTextToThatNumberThroughTheAlphaPager) {
    Set("Ports", "ModemInstalled", "1");
    Set("Ports", "DialPort", "5");
    Set("Pager", "Type", "1");
    Set("Pager", "ServiceNumber", "555-9876");
    // The configured pager's, which the call alerts page; the icon pages
    // the contact's.
    Set("Pager", "PagerID", "5550001");
    Set("Pager", "CommSettings", "1200,E,7,1");
    Contact({{"First", "Petra"}, {"Last", "Lindqvo"}, {"Phone1", "5551234567"}, {"Phone2", "5559990000"},
             {"PhoneIcon", "3"}});
    qvtest::TapPeer terminal(5, /*nakFirstBlock=*/false);
    mainwindow::fMain& main = LoadTheProgram();
    phonebookwindow::Phonebook* window = OpenThePhonebook();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->PhoneKinds[1], PhoneKind::Pager);
    ASSERT_EQ(window->tPhone[1]->text().toStdString(), "(555) 999-0000");

    const auto asked =
        AnswerQuestionDuring("  call the office  ", [&] { QTest::mouseClick(window->iPhone[1], Qt::LeftButton); });
    EXPECT_EQ(asked.first, "Paging PetraLindqvo");
    EXPECT_EQ(asked.second, "Enter text to send to pager");

    const notify::AlertParts* alerts = notify::AlertPartsOf(main);
    ASSERT_NE(alerts, nullptr);
    // The real clock: the paging timer waits for the line, the pager for
    // the modem and the terminal.
    platform::SetClock(nullptr);
    platform::WaitPumpingUntil([&] { return !terminal.Pages().empty() && !alerts->Pager; }, 20000);
    platform::SetClock(&clock_);
    EXPECT_EQ(terminal.Pages(), (std::vector<std::pair<std::string, std::string>>{{"(555) 999-0000", "call the office"}}));
    EXPECT_TRUE(terminal.LoggedIn());
    EXPECT_FALSE(alerts->Dispatch) << "the next page goes to the configured pager again";
}

}  // namespace
