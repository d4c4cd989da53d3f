// The keys of the phonebook's windows on a desktop with a window manager
// (scripts/x-desktop.sh), typed on the X server with the caret in a text
// box, as a user types them: each underlined letter presses its button,
// moves to its box or opens its menu, Esc closes the window, and none
// types a letter into the box.
#include "tests/monitor/phonebook/forms/FormsFixture.h"
#include "tests/monitor/mainwindow/fMainTestAccess.h"

#include "monitor/phonebook/forms/MemoForm.h"
#include "monitor/phonebook/forms/PhonebookOptions.h"
#include "monitor/phonebook/window/MainWindowHost.h"
#include "monitor/phonebook/forms/Search.h"
#include "platform/Help.h"
#include "platform/testing/FakePrinters.h"
#include "tests/support/KeyTable.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

namespace phonebookforms::testing {
namespace {

using contactswindow::ContactCard;
using phonebookwindow::Phonebook;

// A second contact, so that deleting one leaves Mary as the only entry.
const demo::Fields kOtto{{"First", "Otto"}, {"Last", "Minor"}, {"Phone1", "5551230002"}};

class ButtonKeysOnX : public FormsTest {
protected:
    void SetUp() override {
        QV_REQUIRE_X_DESKTOP();
        FormsTest::SetUp();
        // Both contacts are written before Load, so the phonebook lists them.
        Contact(kMary);
        Contact(kOtto);
        Load();
    }

    // The phonebook window showing a contact, the caret in First; editing:
    // the city changed and not yet saved.
    QWidget* PhonebookOn(const char* entry, bool editing = false) {
        Phonebook& pb = Open();
        pb.SelectEntryText(entry);
        if (editing) {
            pb.tCity->setText("Dover");
            pb.ToggleButtons();
        }
        return keys_.Active(&pb, pb.tFirst);
    }
    bool MenuShown(const char* title) const {
        const Phonebook* pb = Phonebook::Current();
        // False with no phonebook window; otherwise true only while the named menu's popup is on
        // screen.
        return pb && keys_.OnScreen(pb->Menu.at(title)->menu());
    }
    // A new contact's card, the caret in one of its boxes.
    ContactCard* NewCard() {
        contacts::ContactDraft draft;
        draft.fullName = "Anna Berg";
        // The card is made for the contacts folder, so Save has a place to write.
        return ContactCard::ShowNew(main_.get(), draft, contactsDir_.path());
    }
    QWidget* Card(const char* box = "tFullName") {
        ContactCard* card = NewCard();
        return keys_.Active(card, card->findChild<QWidget*>(box));
    }
    // The first open card, or null when none is open.
    static ContactCard* OpenCard() { return ContactCard::Open().empty() ? nullptr : ContactCard::Open()[0]; }
    static bool CardFocusIn(const char* box) {
        const ContactCard* card = OpenCard();
        return card && QApplication::focusWidget() == card->findChild<QWidget*>(box);
    }
    QWidget* SearchFor(const char* phrase, bool searched = false) {
        Phonebook& pb = Open();
        Search& s = Search::ShowFor(pb);
        s.Text1->setText(phrase);
        // searched runs the search first, so the clear row has results to clear.
        if (searched) s.cSearch_Click();
        return keys_.Active(&s, s.Text1);
    }
    QWidget* Notes() {
        ShowNotes(*main_, "MARY MAJOR", "5551230001");
        MemoForm* form = MemoForm::Current();
        // Null when no notes window opened.
        return form ? keys_.Active(form, form->tMemo) : nullptr;
    }
    // The options of the local phonebook, or of the contacts folder.
    QWidget* Options(bool contactsFolder = false) {
        // Chooses between the local phonebook's options and the contacts folder's options.
        mainwindow::fMainTestAccess::Settings(*main_).UseOutLook = contactsFolder;
        options_ = new PhonebookOptions(phonebookwindow::HostOn(*main_));
        // Pending (-1) means "not yet closed"; the finished signal replaces it with Accepted or
        // Rejected, and the rows compare against those.
        optionsEnd_ = Pending;
        QObject::connect(options_, &QDialog::finished, [this](int result) { optionsEnd_ = result; });
        options_->Form_Load();
        // Makes sure the box is checked, whatever option was stored.
        if (!options_->chkPopThisLineOnly->isChecked()) options_->chkPopThisLineOnly->click();
        // Lets the Contacts Folder row check that the button was pressed.
        keys_.WatchPress(options_->cmdFolder);
        return keys_.Active(options_, options_->tLine);
    }

    // A window that is gone or hidden counts as closed.
    bool Closed(const QWidget* window) const { return window == nullptr || !window->isVisible(); }
    // The fake printer logs EndJob only when a whole job has printed.
    bool Printed() const { return !printers_.Lines("EndJob").empty(); }
    std::vector<std::string> Results() const {
        std::vector<std::string> texts;
        if (Search* s = Search::Current())
            for (int i = 0; i < s->lResults->count(); ++i) texts.push_back(s->lResults->item(i)->text().toStdString());
        return texts;
    }

    // Closes what a row left open, asking nothing.
    void CloseAll() {
        // Cards are deleted later rather than closed.
        for (ContactCard* card : ContactCard::Open()) card->deleteLater();
        if (Search* s = Search::Current()) s->close();
        if (MemoForm* m = MemoForm::Current()) m->close();
        if (options_) options_->close();
        CloseWindow();
    }

    // The phonebook has both &Save and &Search on alt+s; the rows cover each, one while editing
    // and one while not.
    qvtest::KeyTable keys_{{{"&Save", "&Search"}}};
    // One fake printer, which is also the default printer.
    platform::testing::FakePrinters printers_{{{"Desk Laser"}}, "Desk Laser"};
    QPointer<PhonebookOptions> options_;
    static constexpr int Pending = -1;
    int optionsEnd_ = Pending;
};

TEST_F(ButtonKeysOnX, EachUnderlinedLetterPressesItsButtonAndEscClosesTheWindow) {
    const std::vector<qvtest::KeyRow> rows = {
        {"phonebook", "alt+a", "add a new contact", [&] { return PhonebookOn("Major, Mary"); },
         [&] { return Phonebook::Current()->AddingNew && Phonebook::Current()->tFirst->text().isEmpty(); }, true},
        {"phonebook", "alt+s", "save the edited contact", [&] { return PhonebookOn("Major, Mary", true); },
         [&] { return !Phonebook::Current()->cUpdate->isEnabled() && Stored(1, "City") == "Dover"; }},
        {"phonebook", "alt+s", "open the search while nothing is edited", [&] { return PhonebookOn("Major, Mary"); },
         [&] { return Search::Current() != nullptr; }},
        {"phonebook", "alt+d", "delete the contact", [&] { return PhonebookOn("Minor, Otto"); },
         [&] { return Phonebook::Current()->tFirst->text() == "Mary" && Phonebook::Current()->List1->count() == 1; },
         true},
        {"phonebook", "alt+p", "print the contact", [&] { return PhonebookOn("Major, Mary"); }, [&] { return Printed(); }},
        {"phonebook", "alt+e", "close the window", [&] { return PhonebookOn("Major, Mary"); },
         [&] { return Phonebook::Current() == nullptr; }},
        {"phonebook", "Escape", "close the window", [&] { return PhonebookOn("Major, Mary", true); },
         [&] { return Phonebook::Current() == nullptr; }},
        {"phonebook", "alt+f", "open the File menu", [&] { return PhonebookOn("Major, Mary"); },
         [&] { return MenuShown("&File"); }},
        {"phonebook", "alt+r", "swap the first and last names", [&] { return PhonebookOn("Major, Mary"); },
         [&] { return Phonebook::Current()->tFirst->text() == "Major"; }, true},
        {"phonebook", "alt+h", "open the phonebook's help page", [&] { return PhonebookOn("Major, Mary"); },
         [&] { return keys_.HelpPages() == std::vector<std::string>{platform::HelpPagePath(120)}; }},
        {"contact card", "alt+s", "save the contact", [&] { return Card(); },
         [&] { return OpenCard() && !OpenCard()->SavedFile().empty(); }},
        {"contact card", "alt+c", "close the card", [&] { return Card(); }, [&] { return Closed(OpenCard()); }},
        {"contact card", "Escape", "close the card", [&] { return Card(); }, [&] { return Closed(OpenCard()); }},
        {"contact card", "alt+n", "move to Full Name", [&] { return Card("tNotes"); },
         [&] { return CardFocusIn("tFullName"); }},
        {"contact card", "alt+o", "move to Company", [&] { return Card(); }, [&] { return CardFocusIn("tCompany"); }},
        {"contact card", "alt+u", "add a number and move to it", [&] { return Card(); },
         [&] { return OpenCard() && OpenCard()->tNumber.size() == 5 && CardFocusIn("tNumber4"); }},
        {"contact card", "alt+r", "move to Street", [&] { return Card(); }, [&] { return CardFocusIn("tStreet"); }},
        {"contact card", "alt+i", "move to City", [&] { return Card(); }, [&] { return CardFocusIn("tCity"); }},
        {"contact card", "alt+a", "move to State", [&] { return Card(); }, [&] { return CardFocusIn("tState"); }},
        {"contact card", "alt+z", "move to Zip/Postal", [&] { return Card(); }, [&] { return CardFocusIn("tZip"); }},
        {"contact card", "alt+y", "move to Country", [&] { return Card(); }, [&] { return CardFocusIn("tCountry"); }},
        {"contact card", "alt+e", "move to E-mail", [&] { return Card(); }, [&] { return CardFocusIn("tEmail"); }},
        {"contact card", "alt+t", "move to Notes", [&] { return Card(); }, [&] { return CardFocusIn("tNotes"); }},
        {"search", "alt+s", "search", [&] { return SearchFor("mary"); },
         [&] { return Results() == std::vector<std::string>{"Major, Mary"}; }},
        {"search", "alt+r", "clear the results", [&] { return SearchFor("mary", true); },
         [&] { return Results().empty(); }},
        {"search", "alt+c", "press Cancel Search",
         [&] {
             QWidget* window = SearchFor("mary");
             // Cancel is watched, so the row checks for the press rather than for a result.
             if (Search* s = Search::Current()) keys_.WatchPress(s->cCancel);
             return window;
         },
         [&] { return keys_.Pressed(); }},
        {"search", "alt+l", "close the window", [&] { return SearchFor("mary"); },
         [&] { return Search::Current() == nullptr; }},
        {"search", "Escape", "close the window", [&] { return SearchFor("mary"); },
         [&] { return Search::Current() == nullptr; }},
        {"notes", "Escape", "close the window unsaved", [&] { return Notes(); },
         [&] { return MemoForm::Current() == nullptr && Stored(1, "Notes") == "Likes tea"; }},
        {"phonebook options", "alt+c", "close the dialog", [&] { return Options(); },
         [&] { return optionsEnd_ == QDialog::Rejected; }},
        {"phonebook options", "alt+s", "save the options", [&] { return Options(); },
         [&] { return optionsEnd_ == QDialog::Accepted; }},
        {"phonebook options", "Escape", "close the dialog", [&] { return Options(); },
         [&] { return optionsEnd_ == QDialog::Rejected; }},
        {"phonebook options", "alt+f", "press Contacts Folder", [&] { return Options(true); },
         [&] { return keys_.Pressed(); }},
    };
    // Runs every row and calls CloseAll after each one, so no window carries over to the next row.
    keys_.Check(rows, [&] { CloseAll(); });
}

}  // namespace
}  // namespace phonebookforms::testing
