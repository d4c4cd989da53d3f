// The phonebook window offscreen: the list, showing, editing, adding,
// saving, the duplicate check, deleting and cancelling, with every box it
// shows read through the scripted box service.
#include "PhonebookWindowFixture.h"

#include "monitor/mainwindow/CallerListModel.h"
#include "monitor/mainwindow/ViewLayout.h"
#include "monitor/phonebook/DBmodule.h"
#include "platform/testing/LayoutCheck.h"
#include "tests/monitor/mainwindow/fMainTestAccess.h"

#include <QFile>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTreeView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <gmock/gmock.h>
#include <QtTest/QTest>

namespace phonebookwindow::testing {
namespace {

using phonebook::PhoneKind;

// The list's texts, top row first, as shown.
std::vector<std::string> Entries(const Phonebook& w) {
    std::vector<std::string> entries;
    for (int i = 0; i < w.List1->count(); ++i) entries.push_back(w.List1->item(i)->text().toStdString());
    return entries;
}

phonebook::RecordNo SelectedRecord(const Phonebook& w) {
    // The record number lives in each item's Qt::UserRole. With no current item it gives 0, which
    // no record here has, since records start at 1.
    return w.List1->currentItem() ? w.List1->currentItem()->data(Qt::UserRole).toLongLong() : 0;
}

const demo::Fields kPetra{{"First", "Petra"}, {"Last", "Lindqvo"}, {"Phone1", "5551234567"}, {"City", "Springfield"}};
// Same name as kPetra but a different Phone1, so the two namesakes can only be told apart by
// record number.
const demo::Fields kPetraToo{{"First", "Petra"}, {"Last", "Lindqvo"}, {"Phone1", "5559876543"}};
// The lower-case "adams" checks sorting by letter, not byte: by byte value 'L' sorts before 'a',
// yet "adams, Zoe" is listed first.
const demo::Fields kZoe{{"First", "Zoe"}, {"Last", "adams"}, {"Phone1", "5550001111"}, {"Phone3", "5552223333"}};

TEST_F(PhonebookWindowTest, ListHoldsLiveRecordsSortedAndNamesakesApart) {
    Contact(kPetra);
    Contact(kPetraToo);
    Contact(kZoe);
    Contact({{"First", "Gone"}, {"Last", "Away"}, {"Phone1", "5554440000"}});
    Load();
    // Record 4 ("Gone") is deleted after Load and before the window opens, so the list must skip a
    // deleted record still in the file.
    Db().SetCurrentRecord(4);
    Db().Delete();
    Phonebook& w = Open();
    EXPECT_EQ(Entries(w), (std::vector<std::string>{"adams, Zoe", "Lindqvo, Petra", "Lindqvo, Petra"}));
    // The top entry is selected on open: Zoe, record 3. Her Phone1 "5550001111" shows masked as
    // "(555) 000-1111".
    EXPECT_EQ(SelectedRecord(w), 3);
    EXPECT_EQ(w.tPhone[0]->text().toStdString(), "(555) 000-1111");
    // The second namesake is its own record.
    w.List1->setCurrentRow(2);
    // Row 2 is the second "Lindqvo, Petra", record 2 (kPetraToo), shown with its own Phone1.
    EXPECT_EQ(w.ShownRecordNo, 2);
    EXPECT_EQ(w.tPhone[0]->text().toStdString(), "(555) 987-6543");
}

// Names with accents stand beside their base letter, as a user looks for
// them, not after "Z" by their byte values; the file keeps its order.
TEST_F(PhonebookWindowTest, ListSortsNamesWithAccentsBesideTheirBaseLetters) {
    const std::vector<const char*> added{"\xD8" "deg\xE5rd|Zo\xEB", "Zimmer|Paul", "\xD8" "deg\xE5rd|\xC9mile",
                                         "\xC9tienne|Marc", "Olsen|Kari", "Eastwood|Clint", "\xC5" "berg|Lena",
                                         "Oakley|Ann"};
    // Each entry is "Last|First", split at the bar.
    for (const std::string both : added) {
        const std::size_t bar = both.find('|');
        Contact({{"Last", both.substr(0, bar)}, {"First", both.substr(bar + 1)}, {"Phone1", "5551234567"}});
    }
    const std::string file = DataFolders::DataPath() + "/contacts.dat";
    // The file is read before opening and again after closing. Equal bytes show that sorting for
    // display never rewrites the file.
    const std::string before = qvtest::ReadFile(file);
    Phonebook& w = Open();
    EXPECT_EQ(Entries(w), (std::vector<std::string>{"\xC3\x85" "berg, Lena", "Eastwood, Clint", "\xC3\x89tienne, Marc",
                                                    "Oakley, Ann", "\xC3\x98" "deg\xC3\xA5rd, \xC3\x89mile",
                                                    "\xC3\x98" "deg\xC3\xA5rd, Zo\xC3\xAB", "Olsen, Kari",
                                                    "Zimmer, Paul"}));
    CloseWindow();
    EXPECT_EQ(qvtest::ReadFile(file), before);
}

TEST_F(PhonebookWindowTest, RecordShowsItsFieldsIconsAndFlags) {
    // PrimaryID "-1" checks cPrimary, Spare1 "1" checks chkNoNotify and BlockPage "1" checks
    // cBlock. CR/LF in Address and Notes shows as LF.
    Contact({{"First", "Ada"}, {"Last", "Byron"}, {"Company", "Engines Ltd"}, {"PrimaryID", "-1"},
             {"Address", "12 Loom Lane\r\nFloor 2"}, {"City", "London"}, {"State", "LN"}, {"PostalCode", "W1"},
             {"Country", "UK"}, {"Phone1", "5551234567"}, {"Phone2", "5552345678"}, {"Phone3", "5553456789"},
             {"PhoneIcon", "21"}, {"PrevCall", "01/02/2003"}, {"Email", "ada@example.com"},
             {"URL", "www.example.com"}, {"NumCalls", "12"}, {"LastCall", "03/01/2026"}, {"BlockPage", "1"},
             {"WaveFile", "ada.wav"}, {"Notes", "line one\r\nline two"}, {"Spare1", "1"}});
    Phonebook& w = Open();
    EXPECT_EQ(w.tCompany->text().toStdString(), "Engines Ltd");
    EXPECT_TRUE(w.cPrimary->isChecked());
    EXPECT_TRUE(w.chkNoNotify->isChecked());
    EXPECT_TRUE(w.cBlock->isChecked());
    EXPECT_EQ(w.tAddress->toPlainText().toStdString(), "12 Loom Lane\nFloor 2");
    EXPECT_EQ(w.tNotes->toPlainText().toStdString(), "line one\nline two");
    EXPECT_EQ(w.tPhone[2]->text().toStdString(), "(555) 345-6789");
    // A date left in the fourth number by its older use shows as no number.
    EXPECT_EQ(w.tPhone[3]->text().toStdString(), "");
    // With PhoneIcon "21", the first digit gives PhoneKinds[1] (Fax) and the second gives
    // PhoneKinds[2] (Cell).
    EXPECT_EQ(w.PhoneKinds[1], PhoneKind::Fax);
    EXPECT_EQ(w.PhoneKinds[2], PhoneKind::Cell);
    EXPECT_EQ(w.lTimes->text().toStdString(), "12");
    EXPECT_EQ(w.lLastCall->text().toStdString(), "03/01/2026");
    EXPECT_EQ(w.windowTitle().toStdString(), "PhoneBook");
    // Nothing is edited yet, so Save is off and the button still reads "&Delete"; an edit turns it
    // into Cancel.
    EXPECT_FALSE(w.cUpdate->isEnabled());
    EXPECT_EQ(w.cDelete->text().toStdString(), "&Delete");
}

TEST_F(PhonebookWindowTest, EditedLastNameSavesIntoTheShownNamesakeAndSelectsIt) {
    Contact(kPetra);
    Contact(kPetraToo);
    Phonebook& w = Open();
    w.List1->setCurrentRow(1);
    const phonebook::RecordNo shown = w.ShownRecordNo;
    w.tLast->setFocus();
    w.tLast->selectAll();
    QTest::keyClicks(w.tLast, "Lind'qvist");
    // A name edit sets NameChanged, turns Delete into Cancel and makes Save bold.
    EXPECT_EQ(w.tLast->text().toStdString(), "Lindqvist");  // quotes are refused
    EXPECT_TRUE(w.NameChanged);
    EXPECT_EQ(w.cDelete->text().toStdString(), "Cancel");
    EXPECT_TRUE(w.cUpdate->font().bold());
    w.cUpdate_Click();
    EXPECT_EQ(Stored(shown, "Last"), "Lindqvist");
    // Because the name changed, the list is refilled. "Lindqvist" sorts before "Lindqvo" ('i' <
    // 'o'), so the saved record moves to row 0 and stays selected and shown.
    EXPECT_EQ(Entries(w), (std::vector<std::string>{"Lindqvist, Petra", "Lindqvo, Petra"}));
    EXPECT_EQ(SelectedRecord(w), shown);
    EXPECT_EQ(w.ShownRecordNo, shown);
    EXPECT_FALSE(w.cUpdate->isEnabled());
    EXPECT_TRUE(boxes_.shown().empty());
}

TEST_F(PhonebookWindowTest, EditedCityAloneSavesWithoutRefillingTheList) {
    Contact(kPetra);
    Contact(kZoe);
    Phonebook& w = Open();
    w.List1->setCurrentRow(1);
    QListWidgetItem* before = w.List1->item(0);
    QTest::keyClicks(w.tCity, " IL");
    // City is not part of the list text, so NameChanged stays false.
    EXPECT_FALSE(w.NameChanged);
    w.cUpdate_Click();
    EXPECT_EQ(Stored(1, "City"), "Springfield IL");
    // Row 1 is Petra, record 1, and " IL" is appended to "Springfield".
    EXPECT_EQ(w.List1->item(0), before);  // the same entries: no refill
}

TEST_F(PhonebookWindowTest, AddNewStoresDigitsCountersAndTheIconsChosenMeanwhile) {
    Contact({{"First", "Petra"}, {"Last", "Lindqvo"}, {"Phone1", "5551234567"}, {"PhoneIcon", "32"}});
    Phonebook& w = Open();
    w.cNew_Click();
    EXPECT_TRUE(w.AddingNew);
    // cNew starts a new contact but ShownRecordNo still names record 1, the contact shown before.
    EXPECT_FALSE(w.cNew->isEnabled());
    EXPECT_EQ(w.ShownRecordNo, 1);
    EXPECT_EQ(w.PhoneKinds[1], PhoneKind::Telephone);
    QTest::keyClicks(w.tFirst, "Ola");
    QTest::keyClicks(w.tLast, "Nordmann");
    QTest::keyClicks(w.tPhone[0], "555x-222%-0199");
    // Letters and '-' are refused as typed, while '%' stays in the box. The stored Phone1 keeps
    // digits only: "5552220199".
    EXPECT_EQ(w.tPhone[0]->text().toStdString(), "555222%0199");
    // Chosen while the contact is new: kept for it, the shown contact keeps its own.
    w.iPhone_RightClick(1);
    w.mPopup_Click(PhoneKind::Pager);
    w.mPopup->close();
    // Record 1's "32" is untouched, and the new record gets "30": the Pager chosen for its phone 1
    // and the default for phone 2.
    EXPECT_EQ(Stored(1, "PhoneIcon"), "32");
    w.cUpdate_Click();
    ASSERT_EQ(Db().RecordCount(), 2);
    EXPECT_EQ(Stored(2, "Phone1"), "5552220199");
    // A new record starts with NumCalls "0" and Spare2 "0".
    EXPECT_EQ(Stored(2, "NumCalls"), "0");
    EXPECT_EQ(Stored(2, "PhoneIcon"), "30");
    EXPECT_EQ(Stored(2, "Spare2"), "0");
    EXPECT_EQ(w.ShownRecordNo, 2);
    EXPECT_EQ(SelectedRecord(w), 2);
    EXPECT_EQ(w.tPhone[0]->text().toStdString(), "(555) 222-0199");
    EXPECT_FALSE(w.AddingNew);
}

TEST_F(PhonebookWindowTest, AddNewCancelledThenEditedSavesTheShownContactOnly) {
    Contact(kPetra);
    Phonebook& w = Open();
    w.cNew_Click();
    EXPECT_EQ(w.cDelete->text().toStdString(), "Cancel");
    EXPECT_TRUE(w.List1->selectedItems().isEmpty());
    // While adding, cDelete reads Cancel: it ends the add and selects and shows the previous
    // contact again.
    w.cDelete_Click();
    EXPECT_FALSE(w.AddingNew);
    EXPECT_EQ(w.List1->selectedItems().size(), 1);
    EXPECT_EQ(w.tFirst->text().toStdString(), "Petra");
    QTest::keyClicks(w.tCountry, "SE");
    w.cUpdate_Click();
    // The Country edit went into record 1, not into a new record.
    EXPECT_EQ(Db().RecordCount(), 1);
    EXPECT_EQ(Stored(1, "Country"), "SE");
}

TEST_F(PhonebookWindowTest, SaveRefusesWhatIsMissingWithItsBox) {
    struct Case {
        const char* first;
        const char* last;
        const char* phone;
        const char* text;
    };
    const Case cases[] = {
        {"Ola", "  ", "5551234567", "\r\nMissing Last Name"},
        {"", "Nordmann", "5551234567", "\r\nMissing First Name"},
        {"Ola", "Nordmann", "5%", "\r\nMissing A Valid Phone Number"},
    };
    Contact(kPetra);
    Phonebook& w = Open();
    for (const Case& c : cases) {
        boxes_.Clear();
        w.cNew_Click();
        w.tFirst->setText(c.first);
        w.tLast->setText(c.last);
        w.tPhone[0]->setText(c.phone);
        w.cUpdate_Click();
        // Exactly one critical box per case, titled with the application name. The add stays open,
        // and cDelete cancels it so the next case starts from cNew again.
        ASSERT_EQ(boxes_.shown().size(), 1u) << c.text;
        EXPECT_EQ(LastBox().text, c.text);
        EXPECT_EQ(LastBox().title, "Quorvane Verasco");
        EXPECT_EQ(LastBox().icon, platform::Icon::Critical);
        EXPECT_TRUE(w.AddingNew);
        w.cDelete_Click();
    }
    EXPECT_EQ(Db().RecordCount(), 1);
}

TEST_F(PhonebookWindowTest, SaveRefusesANumberLongerThanTheFileKeeps) {
    Contact(kPetra);
    Phonebook& w = Open();
    // An international number with its extension: 16 digits.
    w.tPhone[1]->setFocus();
    // The box is kept after the refusal: focus returns to it, nothing is stored and Save stays on
    // so the number can be corrected.
    QTest::keyClicks(w.tPhone[1], "4930901820001234");
    w.cUpdate_Click();
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(LastBox().text, "\r\nA phone number can have at most 14 digits.");
    EXPECT_EQ(LastBox().icon, platform::Icon::Critical);
    EXPECT_EQ(Stored(1, "Phone2"), "");
    EXPECT_TRUE(w.cUpdate->isEnabled());
    EXPECT_EQ(w.focusWidget(), w.tPhone[1]);
    // Fourteen digits are what the field holds: kept whole.
    boxes_.Clear();
    w.tPhone[1]->clear();
    // Fourteen digits: one under the refused 16, within the 14 the box names.
    QTest::keyClicks(w.tPhone[1], "49309018200012");
    w.cUpdate_Click();
    EXPECT_TRUE(boxes_.shown().empty()) << LastBox().text;
    EXPECT_EQ(Stored(1, "Phone2"), "49309018200012");
}

TEST_F(PhonebookWindowTest, DuplicateNumberIsFoundByItsDigitsAndCancelReturnsToTheShownContact) {
    Contact(kPetra);
    Contact(kZoe);
    Phonebook& w = Open();
    w.List1->setCurrentRow(1);  // Petra
    w.cNew_Click();
    w.tFirst->setText("Ola");
    w.tLast->setText("Nordmann");
    // Masked input is compared by its digits: 5552223333 is kZoe's Phone3, so the duplicate box
    // names Zoe.
    w.tPhone[0]->setText("(555) 222-3333");  // Zoe's third number, masked
    boxes_.Queue(platform::Answer::Cancel);
    w.cUpdate_Click();
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(LastBox().text,
              "Duplicate phone number found.\r\n\r\nZoe adams\r\n\r\nPress OK to add new record anyway.\r\n"
              "Future call lookups will return the first record found\r\nand can cause errors in your results.");
    EXPECT_EQ(LastBox().buttons, platform::Buttons::OKCancel);
    EXPECT_EQ(LastBox().icon, platform::Icon::Critical);
    EXPECT_EQ(LastBox().defaultButton, 1);
    // Cancel adds nothing, ends the add and goes back to Petra, record 1.
    EXPECT_EQ(Db().RecordCount(), 2);
    EXPECT_FALSE(w.AddingNew);
    EXPECT_EQ(w.tFirst->text().toStdString(), "Petra");
    EXPECT_EQ(w.ShownRecordNo, 1);

    w.cNew_Click();
    w.tFirst->setText("Ola");
    w.tLast->setText("Nordmann");
    // This time the same number goes into the second box, and OK adds the record anyway: record 3,
    // with Phone2 equal to Zoe's Phone3.
    w.tPhone[1]->setText("5552223333");
    boxes_.Queue(platform::Answer::OK);
    w.cUpdate_Click();
    EXPECT_EQ(Db().RecordCount(), 3);
    EXPECT_EQ(Stored(3, "Phone2"), "5552223333");
}

TEST_F(PhonebookWindowTest, DeleteEmptiesTheNumbersAndSelectsTheEntryAbove) {
    Contact(kZoe);
    Contact({{"First", "Bo"}, {"Last", "Berg"}, {"Phone1", "5550002222"}, {"PrevCall", "5550003333"}});
    Contact(kPetra);
    Phonebook& w = Open();
    EXPECT_EQ(Entries(w), (std::vector<std::string>{"adams, Zoe", "Berg, Bo", "Lindqvo, Petra"}));
    w.List1->setCurrentRow(1);
    // Deleting asks nothing. The record is marked deleted, and its phones and PrevCall are
    // emptied, so MatchNumber no longer finds 5550003333.
    w.cDelete_Click();
    EXPECT_TRUE(boxes_.shown().empty());  // no question
    Db().SetCurrentRecord(2);
    EXPECT_TRUE(Db().Deleted());
    for (const char* field : {"Phone1", "Phone2", "Phone3", "PrevCall"}) EXPECT_EQ(Db().Field(field), "") << field;
    EXPECT_FALSE(DBmodule::MatchNumber(Db(), "5550003333"));
    EXPECT_EQ(Entries(w), (std::vector<std::string>{"adams, Zoe", "Lindqvo, Petra"}));
    // Bo was row 1; the entry above, Zoe (record 1), is shown next.
    EXPECT_EQ(w.ShownRecordNo, 1);
    // The first of several: the new first entry.
    w.cDelete_Click();
    EXPECT_EQ(Entries(w), (std::vector<std::string>{"Lindqvo, Petra"}));
    // With Zoe gone from row 0, the new row 0 (Petra, record 3) is shown.
    EXPECT_EQ(w.ShownRecordNo, 3);
    // The only one: an empty list and empty boxes.
    w.cDelete_Click();
    EXPECT_EQ(w.List1->count(), 0);
    EXPECT_EQ(w.tFirst->text().toStdString(), "");
    EXPECT_EQ(w.lTimes->text().toStdString(), "");
    EXPECT_FALSE(w.cDelete->isEnabled());
}

TEST_F(PhonebookWindowTest, TypingIntoTheEmptiedFormMakesANewContactNotAWriteIntoTheDeletedOne) {
    Contact(kPetra);
    Phonebook& w = Open();
    // Deleting the only contact leaves an empty form. Typing and saving there adds record 2 and
    // leaves deleted record 1's fields as they were.
    w.cDelete_Click();
    QTest::keyClicks(w.tFirst, "Ola");
    QTest::keyClicks(w.tLast, "Nordmann");
    QTest::keyClicks(w.tPhone[0], "5551112222");
    w.cUpdate_Click();
    ASSERT_EQ(Db().RecordCount(), 2);
    EXPECT_EQ(Stored(1, "First"), "Petra");
    EXPECT_EQ(Stored(2, "First"), "Ola");
    EXPECT_EQ(Entries(w), (std::vector<std::string>{"Nordmann, Ola"}));
}

TEST_F(PhonebookWindowTest, SharedPhonebookRefusesDeleteButCancels) {
    qvtest::TempDir shared;
    Contact(kPetra);
    QFile::copy(QString::fromStdString(DataFolders::DataPath() + "/contacts.dat"),
                QString::fromStdString(shared / "contacts.dat"));
    Set("Network", "SharePhonebook", "1");
    platform::userstore::Write(DataFolders::kApplicationTitle, "Options", "RemotePhoneBook", shared.path());
    Phonebook& w = Open();
    ASSERT_EQ(w.ShownRecordNo, 1);
    // Delete on a shared phonebook silently does nothing: no box, and the record stays live.
    w.cDelete_Click();
    EXPECT_EQ(w.List1->count(), 1);
    EXPECT_TRUE(boxes_.shown().empty());
    Db().SetCurrentRecord(1);
    EXPECT_FALSE(Db().Deleted());
    QTest::keyClicks(w.tCity, "X");
    // After an edit, the same button is Cancel, and it restores "Springfield" and turns Save off.
    w.cDelete_Click();
    EXPECT_EQ(w.tCity->text().toStdString(), "Springfield");
    EXPECT_FALSE(w.cUpdate->isEnabled());
}

TEST_F(PhonebookWindowTest, IconMenuStoresTheKindAtOnceAndTheFourthPhonePagerPages) {
    Contact({{"First", "Petra"}, {"Last", "Lindqvo"}, {"Phone1", "5551234567"}, {"PrevCall", "5559990000"}});
    // DialPort and ModemInstalled let the icons act; IconsDoNothingWithoutAModem shows the
    // opposite.
    Set("Ports", "DialPort", "2");
    Set("Ports", "ModemInstalled", "1");
    Phonebook& w = Open();
    w.iPhone_RightClick(2);
    w.mPopup_Click(PhoneKind::Fax);
    w.mPopup->close();
    // The chosen kind is written at once as the second digit of PhoneIcon: "02".
    EXPECT_EQ(Stored(1, "PhoneIcon"), "02");
    EXPECT_FALSE(w.cUpdate->isEnabled());  // no Save needed
    // The fourth number: only pager and fax act, and nothing is stored.
    w.iPhone_RightClick(3);
    w.mPopup_Click(PhoneKind::Cell);
    EXPECT_EQ(w.PhoneKinds[3], PhoneKind::Telephone);
    w.mPopup_Click(PhoneKind::Pager);
    w.mPopup->close();
    EXPECT_EQ(Stored(1, "PhoneIcon"), "02");
    inputAnswers_.push_back("  call the office  ");
    // The fourth number comes from PrevCall. Paging asks with "First"+"Last" unspaced in the
    // title, trims the answer, and pages the masked number.
    w.iPhone_Click(3);
    EXPECT_EQ(asked_, (std::vector<std::string>{"Paging PetraLindqvo|Enter text to send to pager"}));
    EXPECT_EQ(pages_, (std::vector<std::string>{"(555) 999-0000|call the office"}));
    // It shows on the next contact too, until the window is loaded again.
    w.List1->setCurrentRow(0);
    EXPECT_EQ(w.PhoneKinds[3], PhoneKind::Pager);
    // The others dial.
    w.iPhone_Click(0);
    // A Telephone icon dials the masked number with the name as "First Last".
    EXPECT_EQ(dialed_, (std::vector<std::string>{"(555) 123-4567|Petra Lindqvo"}));
}

TEST_F(PhonebookWindowTest, IconsDoNothingWithoutAModem) {
    Contact(kPetra);
    Phonebook& w = Open();
    w.iPhone_Click(0);
    EXPECT_TRUE(dialed_.empty());
}

TEST_F(PhonebookWindowTest, CallerListRowDroppedOnAPhoneBoxGivesItsNumber) {
    Contact(kPetra);
    mainwindow::fMain& main = Load();
    main.Controls().Calls->AddRow({"1", "Bo Berg", "(555) 777-8888", "03/14   09:00am", "In", "", "", ""});
    main.Controls().ListView1->setCurrentIndex(main.Controls().ListView1->model()->index(0, 0));
    Phonebook& w = Open();
    // A drop onto the phonebook's own list is refused. A drop from the call list's viewport puts
    // the current row's number into tPhone[1], the box named by the first argument.
    EXPECT_FALSE(w.DropCallerRow(1, w.List1));
    EXPECT_TRUE(w.DropCallerRow(1, main.Controls().ListView1->viewport()));
    EXPECT_EQ(w.tPhone[1]->text().toStdString(), "(555) 777-8888");
    EXPECT_TRUE(w.cUpdate->isEnabled());
    w.cUpdate_Click();
    // The masked number is stored as digits.
    EXPECT_EQ(Stored(1, "Phone2"), "5557778888");
}

TEST_F(PhonebookWindowTest, CallHistoryStartsReportsWithTheShownNumbersAsOneArgument) {
    Contact({{"First", "Petra"}, {"Last", "Lindqvo"}, {"Phone1", "5551234567"}, {"Phone3", "5559876543"}});
    Phonebook& w = Open();
    w.cmdHistory_Click();
    // Petra's non-empty numbers are joined with ';' into one argument, and the call log path
    // follows the '|' added by the recorder.
    EXPECT_EQ(reports_,
              (std::vector<std::string>{"(555) 123-4567;(555) 987-6543|" + main_->Files().CallLogPath}));
}

TEST_F(PhonebookWindowTest, UpdateNameInCallLogsWantsSavedEditsAndUsesTheCompanyWhenChosen) {
    Contact({{"First", "Petra"}, {"Last", "Lindqvo"}, {"Company", "Acme, Inc."}, {"PrimaryID", "1"},
             {"Phone1", "5551234567"}, {"Phone2", "5559876543"}});
    Phonebook& w = Open();
    QTest::keyClicks(w.tCity, "x");
    // An unsaved edit blocks the update with an exclamation box, and no name is sent.
    w.cmdUpdateLogs_Click();
    EXPECT_EQ(LastBox().text, "Save changes before updating call logs.");
    EXPECT_EQ(LastBox().icon, platform::Icon::Exclamation);
    EXPECT_EQ(LastBox().title, "Quorvane Verasco");
    EXPECT_TRUE(renamed_.empty());
    w.cDelete_Click();  // Cancel
    w.cmdUpdateLogs_Click();
    // PrimaryID "1" makes the company the name sent for each of the contact's numbers.
    EXPECT_EQ(renamed_, (std::vector<std::string>{"(555) 123-4567|Acme, Inc.", "(555) 987-6543|Acme, Inc."}));
    renamed_.clear();
    // Unchecking Primary and saving makes "First Last" the name sent.
    w.cPrimary->click();
    w.cUpdate_Click();
    w.cmdUpdateLogs_Click();
    EXPECT_EQ(renamed_, (std::vector<std::string>{"(555) 123-4567|Petra Lindqvo", "(555) 987-6543|Petra Lindqvo"}));
}

TEST_F(PhonebookWindowTest, WaveFileTakesTheChosenNameAndRefusesOneTooLongToStore) {
    Contact(kPetra);
    Phonebook& w = Open();
    chosenFile_ = DataFolders::DataPath() + "/WaveFiles/ring.wav";
    w.Command1_Click();
    // The dialog opens in the WaveFiles folder with the wave filter, and only the file name,
    // without its folder, goes into tWave.
    EXPECT_EQ(asked_.back(), "Select a wave file|" + DataFolders::DataPath() + "/WaveFiles/|Wave Sound (*.wav *.WAV)");
    EXPECT_EQ(w.tWave->text().toStdString(), "ring.wav");
    EXPECT_TRUE(w.cUpdate->isEnabled());
    // The name is 30 characters, over the 16 allowed, so it is refused and tWave keeps "ring.wav".
    chosenFile_ = "/music/a-very-long-name-of-a-ring.wav";
    w.Command1_Click();
    EXPECT_EQ(w.tWave->text().toStdString(), "ring.wav");
    EXPECT_EQ(LastBox().text, "The name of a wave file can have at most 16 characters.");
}

// The wave file a call plays, as the main window hands it to the alerts.
class WaveFileTest : public PhonebookWindowTest {
protected:
    void MoreSeams(mainwindow::fMainSeams& seams, PhonebookSeams&) override {
        // Records the wave path of each alert the main window asks to dispatch.
        seams.Listeners.push_back([this](mainwindow::fMain& w) {
            QObject::connect(&w, &mainwindow::fMain::AlertDispatchRequested, &w,
                             [this](const mainwindow::CallAlert& alert) { played_.push_back(alert.wavePath); });
        });
    }
    std::vector<std::string> played_;
};

TEST_F(WaveFileTest, AWaveFileNamedWithAccentsIsKeptAsTextAndPlaysFromItsFile) {
    Contact(kPetra);
    Phonebook& w = Open();
    const std::string file = DataFolders::DataPath() + "/WaveFiles/Zo\xC3\xAB ring.wav";  // as the folder holds it
    chosenFile_ = file;
    w.Command1_Click();
    EXPECT_EQ(w.tWave->text(), QString::fromUtf8("Zo\xC3\xAB ring.wav"));
    w.cUpdate_Click();
    // The stored field holds one byte where the path's UTF-8 has two, yet the box shows the same
    // text.
    EXPECT_EQ(Stored(1, "WaveFile"), "Zo\xEB ring.wav");
    // A name the contact cannot hold as its text would name no file.
    chosenFile_ = DataFolders::DataPath() + "/WaveFiles/\xCE\xBA\xCE\xBF\xCF\x85\xCE\xB4\xCE\xBF\xCF\x8D\xCE\xBD\xCE\xB9.wav";
    w.Command1_Click();
    // Refused with a box, and tWave keeps the name set before.
    EXPECT_EQ(LastBox().text, "The name of a wave file can hold only Western European letters.");
    EXPECT_EQ(w.tWave->text(), QString::fromUtf8("Zo\xC3\xAB ring.wav"));
    // Petra calls: her wave file is the one in the folder.
    int line = 1;
    std::string number = "5551234567", name = "PETRA", time = "10:00am", inOut = "In";
    main_->CallReceived({line, number, name, time, inOut});
    // A call from Petra's number plays the full path of the file as the folder holds it, rebuilt
    // from the stored name.
    EXPECT_EQ(played_, std::vector<std::string>{file});
}

TEST_F(PhonebookWindowTest, ReverseNamesSwapsAndSaveRefills) {
    Contact(kPetra);
    Phonebook& w = Open();
    // Reverse swaps the first and last name boxes and sets NameChanged, so Save refills the list
    // as "Last, First".
    w.mReverse_Click();
    EXPECT_EQ(w.tFirst->text().toStdString(), "Lindqvo");
    EXPECT_TRUE(w.NameChanged);
    w.cUpdate_Click();
    EXPECT_EQ(Entries(w), (std::vector<std::string>{"Petra, Lindqvo"}));
}

TEST_F(PhonebookWindowTest, MaintenanceLockKeepsTheWindowEmptyAndSaysSo) {
    Contact(kPetra);
    Load();
    // The "INUSE" tag on the open database stands for maintenance: the window opens empty and
    // shows the box.
    Db().SetTag("INUSE");
    Phonebook& w = Open();
    EXPECT_EQ(w.List1->count(), 0);
    ASSERT_FALSE(boxes_.shown().empty());
    EXPECT_EQ(boxes_.shown()[0].text, "Network Phonebook Maintenance In Progress\r\nPlease Try Again In a Few Moments");
    boxes_.Clear();
    w.Form_Activate();  // the activation right after the box
    EXPECT_TRUE(boxes_.shown().empty());
    // A later activation shows the shorter message.
    w.Form_Activate();
    EXPECT_EQ(LastBox().text, "Network Phonebook Maintenance In Progress\r\nPlease Try Again");
}

TEST_F(PhonebookWindowTest, ClosingStoresThePlaceAndCompactsAwayDeletedRecords) {
    Contact(kZoe);
    Contact(kPetra);
    Phonebook& w = Open();
    w.move(300, 150);
    const int left = w.x();
    // Deleting only marks the record, so the count stays 2 until the window closes.
    w.cDelete_Click();
    EXPECT_EQ(Db().RecordCount(), 2);
    CloseWindow();
    EXPECT_EQ(Phonebook::Current(), nullptr);
    EXPECT_TRUE(Db().IsOpen());
    // Closing keeps the database open, compacts it to the one live record, and stores the window's
    // left edge in twips.
    EXPECT_EQ(Db().RecordCount(), 1);
    const auto stored = [](const char* key) {
        return platform::userstore::ReadOr(DataFolders::kApplicationTitle, "Screen", key, "");
    };
    EXPECT_EQ(stored("pbLeft"), std::to_string(mainwindow::ToTwips(left)));
    EXPECT_FALSE(stored("pbTop").empty());
    // The next use loads a new window at the stored place.
    Phonebook& again = Open();
    // A new window reads the compacted file: one entry.
    EXPECT_EQ(again.List1->count(), 1);
}

}  // namespace
}  // namespace phonebookwindow::testing

namespace phonebookwindow::testing {
namespace {

using ::testing::IsEmpty;

TEST_F(PhonebookWindowTest, EveryStateOfTheWindowPassesTheLayoutCheck) {
    Contact({{"First", "Maximiliana"}, {"Last", "Vandersteenhoven"}, {"Company", "Northern Lights Trading Co"},
             {"Address", "12 Loom Lane\r\nFloor 2"}, {"City", "Springfield"}, {"Phone1", "5551234567"},
             {"Phone2", "5552223333"}, {"PhoneIcon", "13"}, {"Email", "max@example.com"}, {"NumCalls", "9999"},
             {"LastCall", "Mar 14, 2026"}});
    // Set before Open so the window is laid out with this setting.
    Set("Ports", "DrolmHardware", "4");
    Phonebook& w = Open();
    // The layout is checked in four states: as opened, after ToggleButtons, while adding, and on
    // the second tab. The long names and 9999 calls test the widest texts.
    EXPECT_THAT(platform::testing::LayoutFaults(w), IsEmpty());
    EXPECT_EQ(w.height(), Phonebook::kFormHeight);
    w.ToggleButtons();
    EXPECT_THAT(platform::testing::LayoutFaults(w), IsEmpty());
    w.cNew_Click();
    EXPECT_THAT(platform::testing::LayoutFaults(w), IsEmpty());
    w.TabStrip2->setCurrentIndex(1);
    EXPECT_THAT(platform::testing::LayoutFaults(w), IsEmpty());
}

}  // namespace
}  // namespace phonebookwindow::testing

namespace phonebookwindow::testing {
namespace {

TEST_F(PhonebookWindowTest, ALanClientOpensItsClosedPhonebookAgainWhenTheWindowIsActivated) {
    Contact({{"First", "Petra"}, {"Last", "Lindqvo"}, {"Phone1", "5551234567"}});
    Set("Network", "NetClient", "1");
    mainwindow::fMain& main = Load();
    // Closing the database after Load leaves the window nothing to read: it opens empty, and the
    // status panel reports it.
    main.Db().Close();  // as the server's maintenance notice leaves it
    Phonebook& w = Open();
    EXPECT_EQ(w.List1->count(), 0);
    EXPECT_EQ(main.PanelText(1), "Cannot Connect To Phonebook Database");
    // On activation a LAN client opens the phonebook again and fills the list.
    w.Form_Activate();
    EXPECT_TRUE(main.Db().IsOpen());
    ASSERT_EQ(w.List1->count(), 1);
    EXPECT_EQ(w.tFirst->text().toStdString(), "Petra");
    // A phonebook file that is gone says so in the status bar.
    main.Db().Close();
    // A missing folder makes the reopen fail: the database stays closed, the panel names the
    // failure and no box is shown.
    mainwindow::fMainTestAccess::Files(main).PhonebookPath = DataFolders::DataPath() + "/gone/contacts.dat";
    w.Form_Activate();
    EXPECT_FALSE(main.Db().IsOpen());
    EXPECT_EQ(main.PanelText(1), "Cannot Connect to Phonebook");
    EXPECT_TRUE(boxes_.shown().empty());
}

}  // namespace
}  // namespace phonebookwindow::testing
