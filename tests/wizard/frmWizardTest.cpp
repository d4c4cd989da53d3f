/*
 * Drives the wizard dialog through its buttons and lists and checks the page it shows, the message
 * boxes it raises, the focus, and the settings file it writes at Finish. Most tests share a
 * fixture whose probe lists port 1 free and port 3 busy and whose settings path lies in a temp
 * folder. Page checks run only on Next, so each test chooses answers before pressing it. Back
 * never checks and never writes. The file appears only after Finish and is compared with a stored
 * expected file.
 */
#include "platform/testing/ScriptedMessageBoxes.h"
#include "tests/support/TestEnv.h"
#include "platform/testing/TableProbe.h"
#include "wizard/window/LinesPage.h"
#include "wizard/window/PhonebookPage.h"
#include "wizard/window/UnitPage.h"
#include "wizard/window/frmWizard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

using platform::PortState;
using wizard::WizardPage;

// Caption of each model in the list, by its place.
constexpr int kWhozz2 = 2;
constexpr int kWhozz2Ethernet = 3;
constexpr int kWhozz48 = 4;

// Answers every page with list entries by place and goes on to the last page.
void WalkToFinished(wizard::frmWizard& w, int lines, int model, int port) {
    // Each click relies on the answers set just before it; an empty choice would leave the wizard
    // on that page.
    w.Lines()->Lines()->setCurrentIndex(lines);
    w.cmdNext()->click();
    w.Unit()->BoxTypes()->setCurrentIndex(model);
    w.Unit()->Ports()->setCurrentIndex(port);
    w.cmdNext()->click();
    w.cmdNext()->click();
}

// Every text a page shows, its labels' and its buttons'.
QString PageText(const QWidget* page) {
    // Labels come first, then buttons, each followed by a newline, so a contains() check cannot
    // match across two texts.
    QString text;
    for (const QLabel* label : page->findChildren<QLabel*>()) text += label->text() + "\n";
    for (const QAbstractButton* button : page->findChildren<QAbstractButton*>()) text += button->text() + "\n";
    return text;
}

// Holds one wizard that is built but not shown; only the focus test shows it.
class WizardWindow : public ::testing::Test {
protected:
    // System code 8 gives raised buttons; the style test shows that code 6 makes them flat.
    WizardWindow() : WizardWindow(8) {}
    explicit WizardWindow(int osCode)
        : probe_({{1, PortState::Free}, {3, PortState::Busy}}),
          window_(probe_, ini_, osCode) {}

    wizard::frmWizard& w() { return window_; }
    void Next() { window_.cmdNext()->click(); }
    void Back() { window_.cmdPrevious()->click(); }
    // On a list that is not editable, this selects the entry with exactly this text, so "12" picks
    // index 11.
    void ChooseLines(const char* count) {
        window_.Lines()->Lines()->setCurrentText(QString::fromLatin1(count));
    }
    void ChooseModel(int index) { window_.Unit()->BoxTypes()->setCurrentIndex(index); }
    // A text that matches no entry gives -1. The failed ASSERT then returns from this helper only,
    // and the test goes on with the port unchanged.
    void ChoosePort(const char* entry) {
        QComboBox* ports = window_.Unit()->Ports();
        const int index = ports->findText(QString::fromLatin1(entry));
        ASSERT_GE(index, 0) << entry;
        ports->setCurrentIndex(index);
    }
    // The one box shown since the last call, as "title|text".
    std::string TakeBox() {
        const auto& shown = boxes_.shown();
        std::string box = shown.size() == 1 ? shown[0].title + "|" + shown[0].text
                                            : std::to_string(shown.size()) + " boxes";
        boxes_.Clear();
        return box;
    }
    bool IniExists() const { return std::filesystem::exists(ini_); }

    platform::testing::ScriptedMessageBoxes boxes_;
    qvtest::TempDir folder_;
    std::string ini_ = folder_ / "quorvane.ini";
    platform::testing::TableProbe probe_;
    wizard::frmWizard window_;
};

TEST_F(WizardWindow, OpensOnTheLinesPageWithItsLists) {
    EXPECT_EQ(w().windowTitle(), QStringLiteral("First Time Setup Wizard"));
    EXPECT_EQ(w().CurrentPage(), WizardPage::Lines);
    EXPECT_FALSE(w().cmdPrevious()->isEnabled());
    EXPECT_EQ(w().cmdNext()->text(), QStringLiteral("&Next >"));
    EXPECT_FALSE(w().cmdPrevious()->isFlat());

    QComboBox* lines = w().Lines()->Lines();
    // Index -1 means nothing is chosen, so the list shows its placeholder until the user picks a
    // count.
    EXPECT_EQ(lines->count(), 96);
    EXPECT_EQ(lines->itemText(0), QStringLiteral("1"));
    EXPECT_EQ(lines->itemText(95), QStringLiteral("96"));
    EXPECT_EQ(lines->currentIndex(), -1);
    EXPECT_EQ(lines->placeholderText(), QStringLiteral("Lines"));

    QComboBox* models = w().Unit()->BoxTypes();
    ASSERT_EQ(models->count(), 9);
    EXPECT_EQ(models->itemText(8), QStringLiteral("YES Identifier"));
    // The value stored for the last model is 2, not its place 8, so the written setting comes from
    // the item's data.
    EXPECT_EQ(models->itemData(8).toInt(), 2);
    EXPECT_EQ(models->placeholderText(), QStringLiteral("Caller ID Boxes"));
    EXPECT_TRUE(w().Unit()->cBoxInstalled()->isChecked());

    QComboBox* ports = w().Unit()->Ports();
    ASSERT_EQ(ports->count(), 3);
    EXPECT_EQ(ports->itemText(0), QStringLiteral("<none>"));
    // The device name is numbered one below the port: port 1 is ttyS0 and port 3 is ttyS2. Busy
    // ports only get a suffix; they stay in the list.
    EXPECT_EQ(ports->itemText(1), QStringLiteral("1 - /dev/ttyS0"));
    EXPECT_EQ(ports->itemText(2), QStringLiteral("3 - /dev/ttyS2 - Busy"));
    EXPECT_EQ(ports->placeholderText(), QStringLiteral("Com Port"));
    EXPECT_TRUE(w().Phonebook()->oPhonebook(0)->isChecked());
    // The other choice is the folder of vCard files, named as the phonebook options name it.
    EXPECT_EQ(w().Phonebook()->oPhonebook(1)->text(), QStringLiteral("Use Contacts Folder (vCard Files)"));
    const QString shown = PageText(w().Phonebook());
    EXPECT_TRUE(shown.contains(QStringLiteral("vCard files in a folder"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("Outlook"))) << shown.toStdString();
}

TEST_F(WizardWindow, EveryPageGuardsItsAnswerAndBackIsFree) {
    // With no count chosen, Next raises a box and the page stays the same.
    Next();
    EXPECT_EQ(TakeBox(), "Hardware Options|You must indicate how many lines you are monitoring!");
    EXPECT_EQ(w().CurrentPage(), WizardPage::Lines);
    ChooseLines("12");
    Next();
    EXPECT_EQ(w().CurrentPage(), WizardPage::Unit);
    EXPECT_TRUE(w().cmdPrevious()->isEnabled());

    // The model check comes before the port check, and its text ends with CR LF.
    Next();
    EXPECT_EQ(TakeBox(), "Hardware Wizard|You must choose the CID Box model\r\n"
                         "even if configuring a network client.\r\n");
    ChooseModel(kWhozz48);
    Next();
    EXPECT_EQ(TakeBox(), "Hardware Options|You must select the serial port!");
    EXPECT_EQ(w().CurrentPage(), WizardPage::Unit);
    // A busy port still passes the check.
    ChoosePort("3 - /dev/ttyS2 - Busy");
    Next();
    EXPECT_EQ(w().CurrentPage(), WizardPage::Phonebook);
    Next();
    EXPECT_EQ(w().CurrentPage(), WizardPage::Finished);
    EXPECT_EQ(w().cmdNext()->text(), QStringLiteral("&Finish"));
    // The phonebook and finished pages raise no box on their way through.
    EXPECT_EQ(TakeBox(), "0 boxes");

    // Back does not check anything, turns the Finish label back into Next, and writes nothing.
    Back();
    EXPECT_EQ(w().CurrentPage(), WizardPage::Phonebook);
    EXPECT_EQ(w().cmdNext()->text(), QStringLiteral("&Next >"));
    Back();
    Back();
    EXPECT_EQ(w().CurrentPage(), WizardPage::Lines);
    EXPECT_FALSE(w().cmdPrevious()->isEnabled());
    EXPECT_FALSE(IniExists());
}

TEST_F(WizardWindow, FinishWritesASerialUnit) {
    ChooseLines("12");
    Next();
    ChooseModel(kWhozz48);
    ChoosePort("3 - /dev/ttyS2 - Busy");
    Next();
    // A phonebook change undone before Next does not count.
    w().Phonebook()->oPhonebook(1)->setChecked(true);
    w().Phonebook()->oPhonebook(0)->setChecked(true);
    Next();
    Next();
    EXPECT_EQ(TakeBox(), "0 boxes");
    // After a good write the dialog is accepted with exit code 0, and Next is disabled so a second
    // Finish cannot happen.
    EXPECT_EQ(w().ExitCode(), 0);
    EXPECT_EQ(w().result(), QDialog::Accepted);
    EXPECT_FALSE(w().cmdNext()->isEnabled());
    EXPECT_EQ(qvtest::ReadFile(ini_), qvtest::DataFile("wizard/serial.ini"));
}

TEST_F(WizardWindow, FinishWritesAnEthernetUnitWithOutlook) {
    ChooseLines("8");
    Next();
    ChooseModel(kWhozz2Ethernet);
    // Choosing the Ethernet model unchecks and disables the installed box and disables the port
    // list.
    EXPECT_FALSE(w().Unit()->cBoxInstalled()->isChecked());
    EXPECT_FALSE(w().Unit()->cBoxInstalled()->isEnabled());
    EXPECT_FALSE(w().Unit()->Ports()->isEnabled());
    Next();  // no port asked for
    w().Phonebook()->oPhonebook(1)->setChecked(true);
    Next();
    // Back to the phonebook and on again: the choice is taken anew.
    Back();
    // Passing the phonebook page a second time reads option 1 again, and that value ends up in the
    // file.
    Next();
    Next();
    EXPECT_EQ(TakeBox(), "0 boxes");
    EXPECT_EQ(qvtest::ReadFile(ini_), qvtest::DataFile("wizard/ethernet.ini"));
}

// The Ethernet model's cleared box is the model's, not the user's answer.
TEST_F(WizardWindow, BackToASerialModelEnablesTheBoxAsTheUserLeftIt) {
    ChooseLines("1");
    Next();
    ChooseModel(kWhozz2Ethernet);
    ChooseModel(kWhozz2);
    EXPECT_TRUE(w().Unit()->cBoxInstalled()->isEnabled());
    EXPECT_TRUE(w().Unit()->Ports()->isEnabled());
    // The check set before choosing Ethernet comes back when a serial model is chosen again.
    EXPECT_TRUE(w().Unit()->cBoxInstalled()->isChecked());
    w().Unit()->cBoxInstalled()->setChecked(false);
    ChooseModel(kWhozz2Ethernet);
    ChooseModel(kWhozz2);
    // A box the user unchecked stays unchecked across the same round trip.
    EXPECT_FALSE(w().Unit()->cBoxInstalled()->isChecked());
    Next();
    EXPECT_EQ(w().CurrentPage(), WizardPage::Phonebook);
}

TEST(WizardWindowLeave, CancelEscAndTheCloseBoxWriteNothing) {
    platform::testing::ScriptedMessageBoxes boxes;
    // Each way of leaving is tried on its own fresh window and folder.
    const std::function<void(wizard::frmWizard&)> ways[] = {
        [](wizard::frmWizard& w) { w.cmdCancel()->click(); },
        [](wizard::frmWizard& w) { QTest::keyClick(&w, Qt::Key_Escape); },
        [](wizard::frmWizard& w) { w.close(); },
    };
    for (const auto& leave : ways) {
        qvtest::TempDir folder;
        platform::testing::TableProbe probe({{1, PortState::Free}});
        // The path is built from this pass's temp folder, so the emptiness check covers only this
        // window.
        wizard::frmWizard w(probe, folder / "quorvane.ini", 8);
        w.show();
        // Index 3 is the count "4", and port index 1 is "1 - /dev/ttyS0", the probe's only port.
        WalkToFinished(w, 3, kWhozz48, 1);
        ASSERT_EQ(w.CurrentPage(), WizardPage::Finished);
        leave(w);
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(w.result(), QDialog::Rejected);
        EXPECT_EQ(w.ExitCode(), 0);
        EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
    }
    // The message box recorder is shared by all three passes, so no way of leaving raised any box.
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(WizardWindow, AModelLostAtFinishReturnsToTheUnitPageWritingNothing) {
    ChooseLines("4");
    Next();
    ChooseModel(kWhozz48);
    ChoosePort("<none>");
    Next();
    Next();
    // Index -1 clears the model after the unit page was passed, so the check at Finish is the one
    // that catches it.
    ChooseModel(-1);
    Next();
    EXPECT_EQ(TakeBox(), "Wizard|Hardware type needs to be identified");
    EXPECT_EQ(w().CurrentPage(), WizardPage::Unit);
    EXPECT_EQ(w().cmdNext()->text(), QStringLiteral("&Next >"));
    EXPECT_FALSE(IniExists());
}

TEST(WizardWindowWrite, AFailedWriteShowsAnErrorAndEndsNonZero) {
    platform::testing::ScriptedMessageBoxes boxes;
    qvtest::TempDir folder;
    // The settings file's folder is a plain file: no write can succeed.
    qvtest::WriteFile(folder / "data", "");
    platform::testing::TableProbe probe;
    wizard::frmWizard w(probe, folder / "data/quorvane.ini", 8);
    // Index 0 picks the first entry of each list, which is enough to reach the finished page.
    WalkToFinished(w, 0, 0, 0);
    ASSERT_EQ(w.CurrentPage(), WizardPage::Finished);
    w.cmdNext()->click();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].icon, platform::Icon::Critical);
    // The error text includes the full settings path the wizard tried to write.
    EXPECT_NE(boxes.shown()[0].text.find(folder / "data/quorvane.ini"), std::string::npos);
    EXPECT_EQ(w.ExitCode(), 1);
    // The plain file that stands where the folder should be stays empty.
    EXPECT_EQ(qvtest::ReadFile(folder / "data"), "");
}

TEST(WizardWindowStyle, OldSystemsGetFlatButtons) {
    platform::testing::TableProbe probe;
    // System code 6 makes all three buttons flat; the empty path is never written because Finish
    // is not reached.
    wizard::frmWizard w(probe, "", 6);
    EXPECT_TRUE(w.cmdPrevious()->isFlat());
    EXPECT_TRUE(w.cmdNext()->isFlat());
    EXPECT_TRUE(w.cmdCancel()->isFlat());
}

}  // namespace
namespace {

// The control the first Tab press from where the focus is reaches.
QWidget* FirstTabStop() {
    // Walks the focus chain from the focused widget and returns the first visible, enabled widget
    // that takes Tab focus. It returns nullptr when nothing has focus or when a full loop finds no
    // such widget.
    QWidget* from = QApplication::focusWidget();
    if (!from) return nullptr;
    for (QWidget* w = from->nextInFocusChain(); w != from; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()) return w;
    return nullptr;
}

// Showing the window and making it active is needed before QApplication reports a focus widget.
TEST_F(WizardWindow, EachPageTakesTheFocusAtItsFirstControl) {
    w().show();
    QApplication::setActiveWindow(&w());
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), w().Lines()->Lines());
    ChooseLines("4");
    // Next pressed from the keyboard keeps no focus of its own on the page that follows.
    w().cmdNext()->setFocus();
    QTest::keyClick(w().cmdNext(), Qt::Key_Space);
    ASSERT_EQ(w().CurrentPage(), WizardPage::Unit);
    EXPECT_EQ(QApplication::focusWidget(), w().Unit()->BoxTypes());
    // After the model list, Tab goes to the installed box, so the page's tab order starts with its
    // first two controls.
    EXPECT_EQ(FirstTabStop(), w().Unit()->cBoxInstalled());
    ChooseModel(kWhozz48);
    ChoosePort("1 - /dev/ttyS0");
    QTest::keyClick(w().cmdNext(), Qt::Key_Space);
    ASSERT_EQ(w().CurrentPage(), WizardPage::Phonebook);
    EXPECT_EQ(QApplication::focusWidget(), w().Phonebook()->oPhonebook(0));
    // Going back from the keyboard also puts focus on the unit page's first control.
    QTest::keyClick(w().cmdPrevious(), Qt::Key_Space);
    EXPECT_EQ(QApplication::focusWidget(), w().Unit()->BoxTypes());
}

}  // namespace
