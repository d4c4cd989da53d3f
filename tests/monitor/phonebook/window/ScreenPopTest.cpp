// A caller's contact popped by an arriving call, and the lookups of the
// caller list and the pop-up: the matched contact shown, or a new one
// offered filled from the call.
#include "PhonebookWindowFixture.h"

#include "monitor/mainwindow/CallerListModel.h"
#include "tests/monitor/mainwindow/fMainTestAccess.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest/QTest>

namespace phonebookwindow::testing {
namespace {

// Fixture that feeds calls through the main window and finds the phonebook window they pop.
// Records are numbered in the order the test adds its contacts, so Petra then Bo makes Bo record
// 2.
class ScreenPopTest : public PhonebookWindowTest {
protected:
    // Every call carries the fixed time "10:00am". The name defaults to "CALLER" and the direction
    // to "In", so a plain call is an incoming one.
    void Call(int line, std::string number, std::string name = "CALLER", std::string inOut = "In") {
        std::string time = "10:00am";
        main_->CallReceived({line, number, name, time, inOut});
        // The counters are kept once the row is drawn.
        main_->RunAfterDrawing();
    }
    // A window that exists but is hidden counts the same as no window, so tests can tell a pop
    // from a window that stayed closed.
    Phonebook* Shown() {
        Phonebook* w = Phonebook::Current();
        return w && w->isVisible() ? w : nullptr;
    }
};

// Bo's Phone3 number is the one the first test calls, which checks that matching looks past the
// first phone.
const demo::Fields kCallingPetra{{"First", "Petra"}, {"Last", "Lindqvo"}, {"Phone1", "5551234567"}};
const demo::Fields kBo{{"First", "Bo"}, {"Last", "Berg"}, {"Phone1", "5550002222"}, {"Phone3", "5557778888"}};

TEST_F(ScreenPopTest, IncomingCallPopsTheContactHoldingTheNumberInItsThirdPhone) {
    Contact(kCallingPetra);
    Contact(kBo);
    Load();
    Call(2, "5557778888");
    Phonebook* w = Shown();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ShownRecordNo, 2);
    EXPECT_EQ(w->List1->currentItem()->text().toStdString(), "Berg, Bo");
    EXPECT_EQ(w->tFirst->text().toStdString(), "Bo");
    // Update stays disabled because showing a popped record is not an edit.
    EXPECT_FALSE(w->cUpdate->isEnabled());
    // The call's counters went to the popped record, not to the one the
    // window's loading walked to.
    EXPECT_EQ(Stored(2, "NumCalls"), "1");
    EXPECT_EQ(Stored(1, "NumCalls"), "");
    // The line's caller name is indexed by line number and formed as "First Last".
    EXPECT_EQ(main_->Lines().LineCallerName[2], "Bo Berg");
}

TEST_F(ScreenPopTest, OnlyTheMonitoredLinePopsAndAnOutgoingCallNever) {
    Contact(kBo);
    Set("PhoneBook", "PopOnlyLine", "1");
    Set("PhoneBook", "MonitoredLine", "1");
    Load();
    Call(2, "5557778888");
    EXPECT_EQ(Shown(), nullptr);
    EXPECT_EQ(main_->Lines().LineCallerName[2], "Bo Berg");  // still named
    Call(1, "5557778888", "OUTBOUND", "Out");
    EXPECT_EQ(Shown(), nullptr);
    Call(1, "5557778888");
    EXPECT_NE(Shown(), nullptr);
}

TEST_F(ScreenPopTest, ANamesakeIsPoppedByItsRecordNotByItsName) {
    Contact(kCallingPetra);
    // A second contact with the same name but another number becomes record 2. The list item's
    // UserRole must carry 2, so the pop is chosen by record and not by the "Lindqvo, Petra" text.
    Contact({{"First", "Petra"}, {"Last", "Lindqvo"}, {"Phone1", "5559876543"}});
    Load();
    Call(1, "5559876543");
    Phonebook* w = Shown();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ShownRecordNo, 2);
    EXPECT_EQ(w->List1->currentItem()->data(Qt::UserRole).toLongLong(), 2);
    EXPECT_EQ(w->tPhone[0]->text().toStdString(), "(555) 987-6543");
}

TEST_F(ScreenPopTest, ALookupDuringAnEditLeavesTheEditedContactTheOneSaved) {
    Contact(kCallingPetra);
    Contact(kBo);
    // With PopContact 0 the call only looks up and moves the current record; it does not show the
    // window.
    Set("PhoneBook", "PopContact", "0");
    Phonebook& w = Open();
    // The list is sorted "Last, First", so "Berg, Bo" is row 0 and Petra is row 1.
    w.List1->setCurrentRow(1);  // Petra
    QTest::keyClicks(w.tCity, "Oslo");
    Call(1, "5557778888");  // finds Bo, moves the current record
    EXPECT_EQ(Db().CurrentRecord(), 2);
    // The pending edit is saved to record 1, the record being edited, even though the database's
    // current record is now 2.
    w.cUpdate_Click();
    EXPECT_EQ(Stored(1, "City"), "Oslo");
    EXPECT_EQ(Stored(2, "City"), "");
}

TEST_F(ScreenPopTest, AnUnknownCallerIsOfferedANewContactFilledFromTheCall) {
    Contact(kCallingPetra);
    Load();
    // Text left in Tag becomes the new contact's notes, shown with LF line breaks and stored again
    // with CRLF. Tag is cleared once it is used.
    Open().Tag = "Wants a quote\r\nfor the roof";
    Phonebook::Current()->hide();
    boxes_.Queue(platform::Answer::Yes);
    // The caller name is split at its last word and set in title case ("John Q" / "Public"). The
    // number is reduced to its digits.
    LookupCaller(*main_, "JOHN Q PUBLIC", "(555) 222-0199");
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(LastBox().text, "Phonebook entry doesn't exist.\r\n\r\nCreate a new one?");
    EXPECT_EQ(LastBox().title, "JOHN Q PUBLIC (555) 222-0199");
    EXPECT_EQ(LastBox().buttons, platform::Buttons::YesNo);
    EXPECT_EQ(LastBox().icon, platform::Icon::Question);
    Phonebook* w = Shown();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->AddingNew);
    EXPECT_EQ(w->tFirst->text().toStdString(), "John Q");
    EXPECT_EQ(w->tLast->text().toStdString(), "Public");
    EXPECT_EQ(w->tPhone[0]->text().toStdString(), "5552220199");
    EXPECT_EQ(w->lTimes->text().toStdString(), "1");
    EXPECT_EQ(w->lLastCall->text().toStdString(), "Mar 14, 2026");
    EXPECT_EQ(w->tNotes->toPlainText().toStdString(), "Wants a quote\nfor the roof");
    EXPECT_TRUE(w->Tag.empty());
    w->cUpdate_Click();
    ASSERT_EQ(Db().RecordCount(), 2);
    EXPECT_EQ(Stored(2, "NumCalls"), "1");
    EXPECT_EQ(Stored(2, "LastCall"), "Mar 14, 2026");
    EXPECT_EQ(Stored(2, "Notes"), "Wants a quote\r\nfor the roof");
}

// Answering No to the offer opens no window and adds no record.
TEST_F(ScreenPopTest, NoToTheOfferLeavesEverythingAsItWas) {
    Contact(kCallingPetra);
    Load();
    boxes_.Queue(platform::Answer::No);
    LookupCaller(*main_, "Unknown Name", "5552220199");
    EXPECT_EQ(Shown(), nullptr);
    EXPECT_EQ(Db().RecordCount(), 1);
}

TEST_F(ScreenPopTest, AnUnknownNumberUnderAKnownNameShowsTheKnownContact) {
    Contact(kCallingPetra);
    Load();
    boxes_.Queue(platform::Answer::Yes);
    // A known name with an unknown number shows that contact's record 1 and does not offer a new
    // one.
    LookupCaller(*main_, "PETRA LINDQVO", "5552220199");
    Phonebook* w = Shown();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->AddingNew);
    EXPECT_EQ(w->ShownRecordNo, 1);
    EXPECT_EQ(w->tPhone[0]->text().toStdString(), "(555) 123-4567");
}

TEST_F(ScreenPopTest, AStreetFromThePopUpFillsAnEmptyAddressReadyToSave) {
    Contact(kCallingPetra);
    Load();
    // The pop-up's street, city, state and postal code fill the contact's empty address. That
    // counts as an unsaved change, so Update is enabled.
    LookupCaller(*main_, "Petra Lindqvo", "5551234567", {"1 Elm St", "Springfield", "IL", "62701"});
    Phonebook* w = Shown();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->tAddress->toPlainText().toStdString(), "1 Elm St");
    EXPECT_EQ(w->tPostalCode->text().toStdString(), "62701");
    EXPECT_TRUE(w->cUpdate->isEnabled());
    w->cUpdate_Click();
    EXPECT_EQ(Stored(1, "Address"), "1 Elm St");
    EXPECT_EQ(Stored(1, "State"), "IL");
}

TEST_F(ScreenPopTest, TheCallerListsDoubleClickLooksTheRowUp) {
    Contact(kBo);
    mainwindow::fMain& main = Load();
    // Row columns are line, name, number, date and time, direction, then empty fields.
    // ShowPhonebookRecord(0) looks up row 0's caller.
    main.Controls().Calls->AddRow({"1", "Bo Berg", "(555) 777-8888", "03/14   09:00am", "In", "", "", ""});
    main.ShowPhonebookRecord(0);
    Phonebook* w = Shown();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ShownRecordNo, 1);
    EXPECT_TRUE(boxes_.shown().empty());
}

// Tests make many main windows in one process: each opens, and its unload
// closes, a phonebook window of its own, not another main window's.
TEST_F(ScreenPopTest, EachMainWindowHasAPhonebookWindowOfItsOwn) {
    Contact(kCallingPetra);
    mainwindow::fMain& first = Load();
    OpenPhonebook(first);
    // QPointer turns null when its window is deleted, which lets the test detect each window's
    // destruction.
    const QPointer<Phonebook> firsts = Phonebook::Current();
    ASSERT_NE(firsts, nullptr);

    mainwindow::fMainSeams seams;
    // The second main window gets its own fake unit driver, which writes to the same driver log.
    seams.CreateSerialDriver = [this](devices::DriverEvents&) {
        return std::make_unique<mainwindow::testing::FakeUnitDriver>(driverLog_, false);
    };
    InstallPhonebook(seams, Desktop());
    mainwindow::fMain second(ini_, std::move(seams));
    second.Form_Load();
    // A lookup on the second main window must create a window parented to it, not reuse the first
    // one.
    LookupCaller(second, "Petra Lindqvo", "5551234567");
    const QPointer<Phonebook> seconds = Phonebook::Current();
    ASSERT_NE(seconds, nullptr);
    EXPECT_EQ(seconds->parent(), &second);

    second.Seams().UnloadPhonebook(second);
    // Deferred deletions are flushed so that a window whose deletion was posted is really gone
    // before the QPointers are checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(seconds, nullptr);
    ASSERT_NE(firsts, nullptr);
    EXPECT_TRUE(firsts->isVisible());
}

TEST_F(ScreenPopTest, AnUnreachableSharedPhonebookSaysSoInsteadOfOpening) {
    Contact(kCallingPetra);
    mainwindow::fMain& main = Load();
    // Marks the main window's phonebook files as unreachable. Opening then shows no window and
    // puts the message in status panel 1.
    mainwindow::fMainTestAccess::Files(main).PhonebookUnreachable = true;
    OpenPhonebook(main);
    EXPECT_EQ(Phonebook::Current(), nullptr);
    EXPECT_EQ(main.PanelText(1), "Cannot Connect To Phonebook");
}

}  // namespace
}  // namespace phonebookwindow::testing
