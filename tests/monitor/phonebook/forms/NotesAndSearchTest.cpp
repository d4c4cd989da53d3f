// The notes window (a contact's notes by number, or notes handed to the
// phonebook window for a caller without one) and the search window (text
// fields containing a phrase, a result shown in the phonebook window).
#include "FormsFixture.h"
#include "tests/monitor/mainwindow/fMainTestAccess.h"

#include "monitor/mainwindow/CallerListModel.h"
#include "monitor/phonebook/forms/MemoForm.h"
#include "monitor/phonebook/forms/Search.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include <gmock/gmock.h>

namespace phonebookforms::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A contact whose one number sits in PrevCall rather than Phone1, so looking up that number finds
// no contact to hold the notes.
const demo::Fields kOld{{"First", "Old"}, {"Last", "Timer"}, {"PrevCall", "5551230009"}};

// Opens the notes window the way the main window does, by caller name and number, and hands back
// the form that MemoForm::Current names afterwards.
class NotesTest : public FormsTest {
protected:
    MemoForm& Notes(const std::string& number) {
        // The main window is loaded only on first use, so a test can call Notes twice and reopen
        // the window on the same monitor.
        if (!main_) Load();
        ShowNotes(*main_, "MARY MAJOR", number);
        MemoForm* form = MemoForm::Current();
        EXPECT_NE(form, nullptr);
        return *form;
    }
};

// The formatted number "(555) 123-0001" must be matched to the stored digits, which is why
// memoPhone reads 5551230001.
TEST_F(NotesTest, TheNotesOfTheContactHoldingTheNumberAreEditedAndSaved) {
    Contact(kMary);
    MemoForm& form = Notes("(555) 123-0001");
    EXPECT_EQ(form.memoPhone, "5551230001");
    EXPECT_EQ(form.windowTitle().toStdString(), "Notes");
    EXPECT_EQ(form.tMemo->toPlainText().toStdString(), "Likes tea");
    EXPECT_FALSE(form.Label1->isVisible());
    EXPECT_THAT(platform::testing::LayoutFaults(form), IsEmpty());
    form.tMemo->setPlainText("Likes tea\nand biscuits");
    // Another activation keeps what was typed and not yet saved.
    form.Form_Activate();
    EXPECT_EQ(form.tMemo->toPlainText().toStdString(), "Likes tea\nand biscuits");
    // A nested lookup moved the one current record meanwhile.
    Db().MoveFirst();
    form.cSave->click();
    // A newline typed into the box is stored as CR LF, so "\n" comes back from the record as
    // "\r\n".
    EXPECT_EQ(Stored(1, "Notes"), "Likes tea\r\nand biscuits");
    // Save closes the window by a deferred delete; posted deletes are flushed here so Current no
    // longer names a destroyed form.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(MemoForm::Current(), nullptr);
}

// With no contact found, the label is shown and Save does not write a record: the text goes to the
// phonebook window's Tag, again with CR LF line ends.
TEST_F(NotesTest, ANumberOnlyInTheFourthFieldHasNoContactAndTheNotesGoToThePhonebook) {
    Contact(kOld);
    MemoForm& form = Notes("5551230009");
    EXPECT_TRUE(form.NoContact());
    EXPECT_TRUE(form.Label1->isVisible());
    EXPECT_EQ(form.Label1->text().toStdString(), "Caller not in Phonebook* ");
    EXPECT_THAT(platform::testing::LayoutFaults(form), IsEmpty());
    form.tMemo->setPlainText("Call back\nTuesday");
    form.cSave->click();
    phonebookwindow::Phonebook* window = phonebookwindow::Phonebook::Current();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->Tag, "Call back\r\nTuesday");
    // The contact made from the caller takes them.
    boxes_.Queue(platform::Answer::Yes);
    phonebookwindow::LookupCaller(*main_, "NEW CALLER", "5559998888");
    EXPECT_EQ(window->tNotes->toPlainText().toStdString(), "Call back\nTuesday");
}

// A fixed clock makes the stamp predictable: the one-character box is replaced, a box already
// holding a stamp gets a second one on a new line, and an emptied box gets just the stamp.
TEST_F(NotesTest, DateTimeReplacesAShortBoxAndAppendsToALongerOne) {
    Contact(kMary);
    clock_.Set(2026, 3, 14, 15, 4, 0);
    MemoForm& form = Notes("5551230001");
    form.tMemo->setPlainText("x");
    form.Command2->click();
    EXPECT_EQ(form.tMemo->toPlainText().toStdString(), "March 14, 2026  -  03:04 PM");
    form.Command2->click();
    EXPECT_EQ(form.tMemo->toPlainText().toStdString(), "March 14, 2026  -  03:04 PM\nMarch 14, 2026  -  03:04 PM");
    form.tMemo->clear();
    form.Command2->click();
    EXPECT_EQ(form.tMemo->toPlainText().toStdString(), "March 14, 2026  -  03:04 PM");
    // Cancel keeps the record's notes.
    form.Command1->click();
    EXPECT_EQ(Stored(1, "Notes"), "Likes tea");
    // The box keeps no more than the field's 700 characters.
    MemoForm& again = Notes("5551230001");
    // 800 characters are set but the box keeps 700, the length of the Notes field.
    again.tMemo->setPlainText(QString(800, 'n'));
    EXPECT_EQ(again.tMemo->toPlainText().size(), 700);
}

// A call received with contact popping off in both the settings file and the loaded settings, then
// the list's Memo command for row 0, must open the notes of that row's number.
TEST_F(NotesTest, TheMemoCommandOfTheCallerListOpensTheRowsNotes) {
    Contact(kMary);
    Load();
    int line = 1;
    std::string number = "5551230001", name = "MARY", time = "10:00am", inOut = "In";
    Set("PhoneBook", "PopContact", "0");
    mainwindow::fMainTestAccess::Settings(*main_).PopContact = false;
    main_->CallReceived({line, number, name, time, inOut});
    // PrepareListPopup(0) readies the popup menu for row 0; Memo acts on that row.
    ASSERT_TRUE(main_->PrepareListPopup(0));
    main_->MenuItem("&Memo")->trigger();
    MemoForm* form = MemoForm::Current();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->memoPhone, "5551230001");
    EXPECT_EQ(form->tMemo->toPlainText().toStdString(), "Likes tea");
}

class SearchTest : public FormsTest {
protected:
    // Opens the phonebook window and starts the search window from its menu.
    Search& Window() {
        phonebookwindow::Phonebook& pb = Open();
        pb.Menu.at("&Search")->trigger();
        Search* search = Search::Current();
        EXPECT_NE(search, nullptr);
        return *search;
    }
    // Reads the result list top to bottom, so tests check its order as well as its content.
    std::vector<std::string> Results(Search& s) {
        std::vector<std::string> texts;
        for (int i = 0; i < s.lResults->count(); ++i) texts.push_back(s.lResults->item(i)->text().toStdString());
        return texts;
    }
    // Returns the whole list after the click, which still holds the results of earlier searches.
    std::vector<std::string> Find(Search& s, const char* phrase) {
        s.Text1->setText(phrase);
        s.cSearch->click();
        return Results(s);
    }
};

// "ANN" is matched without regard to case in the first name, last name, city and notes; Ed Eggs
// has it nowhere. Results read "Last, First" in phonebook order.
TEST_F(SearchTest, APhraseInAnyTextFieldListsEachContactOnce) {
    Contact({{"First", "Anna"}, {"Last", "Berg"}, {"Phone1", "5550000001"}});
    Contact({{"First", "Bob"}, {"Last", "Annandale"}, {"Phone1", "5550000002"}});
    Contact({{"First", "Cy"}, {"Last", "Cole"}, {"City", "Savannah"}, {"Phone1", "5550000003"}});
    Contact({{"First", "Di"}, {"Last", "Dunn"}, {"Notes", "MET ANNA AT THE FAIR"}, {"Phone1", "5550000004"}});
    Contact({{"First", "Ed"}, {"Last", "Eggs"}, {"Phone1", "5550000005"}});
    Search& s = Window();
    EXPECT_THAT(platform::testing::LayoutFaults(s), IsEmpty());
    EXPECT_THAT(Find(s, "ANN"), ElementsAre("Annandale, Bob", "Berg, Anna", "Cole, Cy", "Dunn, Di"));
    EXPECT_EQ(s.lWarning->text().toStdString(), "Done");
    // Again: nothing twice; the results of earlier searches stay.
    EXPECT_THAT(Find(s, "ann"), ElementsAre("Annandale, Bob", "Berg, Anna", "Cole, Cy", "Dunn, Di"));
    // The last record is found too.
    EXPECT_THAT(Find(s, "eggs"), ElementsAre("Annandale, Bob", "Berg, Anna", "Cole, Cy", "Dunn, Di", "Eggs, Ed"));
    // Clear empties both the list and the status label.
    s.cClear->click();
    EXPECT_THAT(Results(s), IsEmpty());
    EXPECT_EQ(s.lWarning->text().toStdString(), "");
    // A leading blank is searched with.
    EXPECT_THAT(Find(s, " fair"), ElementsAre("Dunn, Di"));
    EXPECT_THAT(platform::testing::LayoutFaults(s), IsEmpty());
}

// The results stand in the phonebook list's order: accented names beside
// their base letters.
TEST_F(SearchTest, FoundNamesWithAccentsStandBesideTheirBaseLetters) {
    // The two names beginning with the accented letter must come before Olsen, ordered by first
    // name, not after Zimmer where a plain byte order would put them.
    Contact({{"First", "Zo\xEB"}, {"Last", "\xD8" "deg\xE5rd"}, {"City", "Oslo"}, {"Phone1", "5550000001"}});
    Contact({{"First", "Kari"}, {"Last", "Olsen"}, {"City", "Oslo"}, {"Phone1", "5550000002"}});
    Contact({{"First", "\xC9mile"}, {"Last", "\xD8" "deg\xE5rd"}, {"City", "Oslo"}, {"Phone1", "5550000003"}});
    Contact({{"First", "Paul"}, {"Last", "Zimmer"}, {"City", "Oslo"}, {"Phone1", "5550000004"}});
    Search& s = Window();
    EXPECT_THAT(Find(s, "oslo"), ElementsAre("\xC3\x98" "deg\xC3\xA5rd, \xC3\x89mile", "\xC3\x98" "deg\xC3\xA5rd, Zo\xC3\xAB",
                                             "Olsen, Kari", "Zimmer, Paul"));
}

// A phrase of blanks only is refused with a message box and leaves the status empty; then record 1
// is deleted.
TEST_F(SearchTest, BlanksAreNoPhraseAndDeletedContactsAreNotFound) {
    Contact({{"First", "Gone"}, {"Last", "Away"}, {"Phone1", "5550000001"}});
    Contact({{"First", "Still"}, {"Last", "Here"}, {"Phone1", "5550000002"}});
    Search& s = Window();
    s.Text1->setText("   ");
    s.cSearch->click();
    EXPECT_EQ(LastBox().text, "Please enter a search string.");
    EXPECT_EQ(LastBox().title, "Search Error");
    EXPECT_EQ(s.lWarning->text().toStdString(), "");
    Db().SetCurrentRecord(1);
    Db().Delete();
    // "a" occurs only in the deleted Gone Away, so an empty result shows deleted records are
    // skipped; "e" matches both names but lists only Still Here.
    EXPECT_THAT(Find(s, "a"), ElementsAre());
    EXPECT_THAT(Find(s, "e"), ElementsAre("Here, Still"));
}

// Two John Smiths share a name; only the third record has Quincy, so the double-click must show
// record 3 and its number, not the first namesake.
TEST_F(SearchTest, ADoubleClickShowsTheFoundContactEvenAmongNamesakes) {
    Contact({{"First", "John"}, {"Last", "Smith"}, {"Phone1", "5550000001"}});
    Contact({{"First", "Zed"}, {"Last", "Zulu"}, {"Phone1", "5550000002"}});
    Contact({{"First", "John"}, {"Last", "Smith"}, {"Phone1", "5550000003"}, {"City", "Quincy"}});
    Search& s = Window();
    EXPECT_THAT(Find(s, "quincy"), ElementsAre("Smith, John"));
    s.lResults_DblClick(s.lResults->item(0));
    phonebookwindow::Phonebook* pb = phonebookwindow::Phonebook::Current();
    ASSERT_NE(pb, nullptr);
    EXPECT_EQ(pb->ShownRecordNo, 3);
    EXPECT_EQ(pb->tPhone[0]->text().toStdString(), "(555) 000-0003");
}

}  // namespace
}  // namespace phonebookforms::testing
