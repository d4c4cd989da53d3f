// The keys of the phonebook's windows on a desktop with a window manager
// (scripts/x-desktop.sh), typed on the X server with the caret in a text
// box, as a user types them: each underlined letter presses its button and
// Esc closes the window, and neither types a letter into the box.
#include "tests/monitor/phonebook/forms/FormsFixture.h"

#include "monitor/phonebook/forms/MemoForm.h"
#include "monitor/phonebook/forms/PhonebookOptions.h"
#include "monitor/phonebook/forms/Search.h"
#include "platform/testing/FakePrinters.h"
#include "platform/testing/KeyCheck.h"
#include "tests/support/XServerView.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>

#include <gmock/gmock.h>

namespace phonebookforms::testing {
namespace {

using contactswindow::ContactCard;
using phonebookwindow::Phonebook;
using ::testing::IsEmpty;

const demo::Fields kMary{{"First", "Mary"}, {"Last", "Major"}, {"Phone1", "5551230001"}, {"Notes", "Likes tea"}};
const demo::Fields kOtto{{"First", "Otto"}, {"Last", "Minor"}, {"Phone1", "5551230002"}};

// One key on one window: what opens the window (and puts the caret into
// one of its text boxes), the key, and what shows the key did its work;
// the box keeps its text unless the button's work is to change it.
struct KeyRow {
    const char* window;
    const char* keys;
    const char* action;
    std::function<QWidget*()> open;
    std::function<bool()> done;
    bool changesBox = false;
};

class ButtonKeysOnX : public FormsTest {
protected:
    void SetUp() override {
        QV_REQUIRE_X_DESKTOP();
        FormsTest::SetUp();
        Contact(kMary);
        Contact(kOtto);
        Load();
    }

    // The window shown and active, the caret at the end of box.
    QWidget* Active(QWidget* window, QWidget* box) {
        window->show();
        window->raise();
        window->activateWindow();
        if (!qvtest::WaitFor([&] { return x_.ActiveWindow() == window->winId(); }, 5000)) return nullptr;
        box->setFocus(Qt::OtherFocusReason);
        if (!qvtest::WaitFor([&] { return QApplication::focusWidget() == box; }, 3000)) return nullptr;
        if (auto* line = qobject_cast<QLineEdit*>(box)) line->end(false);
        return window;
    }

    static QString TextOf(const QWidget* box) {
        if (const auto* line = qobject_cast<const QLineEdit*>(box)) return line->text();
        if (const auto* text = qobject_cast<const QPlainTextEdit*>(box)) return text->toPlainText();
        return {};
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
        return Active(&pb, pb.tFirst);
    }
    QWidget* Card() {
        contacts::ContactDraft draft;
        draft.fullName = "Anna Berg";
        ContactCard* card = ContactCard::ShowNew(main_.get(), draft, contactsDir_.path());
        return Active(card, card->tFullName);
    }
    QWidget* SearchFor(const char* phrase, bool searched = false) {
        Phonebook& pb = Open();
        Search& s = Search::ShowFor(pb);
        s.Text1->setText(phrase);
        if (searched) s.cSearch_Click();
        return Active(&s, s.Text1);
    }
    QWidget* Notes() {
        ShowNotes(*main_, "MARY MAJOR", "5551230001");
        MemoForm* form = MemoForm::Current();
        return form ? Active(form, form->tMemo) : nullptr;
    }
    QWidget* Options() {
        options_ = new PhonebookOptions(*main_);
        optionsEnd_ = Pending;
        QObject::connect(options_, &QDialog::finished, [this](int result) { optionsEnd_ = result; });
        options_->Form_Load();
        if (!options_->chkPopThisLineOnly->isChecked()) options_->chkPopThisLineOnly->click();
        return Active(options_, options_->tLine);
    }

    bool Closed(const QWidget* window) const { return window == nullptr || !window->isVisible(); }
    bool Printed() const { return !printers_.Lines("EndJob").empty(); }
    std::vector<std::string> Results() const {
        std::vector<std::string> texts;
        if (Search* s = Search::Current())
            for (int i = 0; i < s->lResults->count(); ++i) texts.push_back(s->lResults->item(i)->text().toStdString());
        return texts;
    }

    // Closes what a row left open, asking nothing.
    void CloseAll() {
        for (ContactCard* card : ContactCard::Open()) card->deleteLater();
        if (Search* s = Search::Current()) s->close();
        if (MemoForm* m = MemoForm::Current()) m->close();
        if (options_) options_->close();
        CloseWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void Check(const KeyRow& row) {
        SCOPED_TRACE(std::string(row.window) + ", " + row.keys + ": " + row.action);
        QPointer<QWidget> window = row.open();
        ASSERT_NE(window, nullptr) << "the window shown, active, the caret in its box";
        EXPECT_THAT(platform::testing::KeyFaults(*window, {{"&Save", "&Search"}}), IsEmpty());
        QPointer<QWidget> box = QApplication::focusWidget();
        const QString before = TextOf(box);
        QProcess::execute("xdotool", {"key", "--delay", "50", row.keys});
        EXPECT_TRUE(qvtest::WaitFor(row.done, 5000)) << "the key did not " << row.action;
        if (box && !row.changesBox) {
            EXPECT_EQ(TextOf(box).toStdString(), before.toStdString()) << "the key typed into the box";
        }
        CloseAll();
    }

    qvtest::XServerView x_;
    platform::testing::FakePrinters printers_{{{"Desk Laser"}}, "Desk Laser"};
    QPointer<PhonebookOptions> options_;
    static constexpr int Pending = -1;
    int optionsEnd_ = Pending;
};

TEST_F(ButtonKeysOnX, EachUnderlinedLetterPressesItsButtonAndEscClosesTheWindow) {
    const std::vector<KeyRow> rows = {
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
        {"contact card", "alt+s", "save the contact", [&] { return Card(); },
         [&] { return ContactCard::Open().size() == 1 && !ContactCard::Open()[0]->SavedFile().empty(); }},
        {"contact card", "alt+c", "close the card", [&] { return Card(); },
         [&] { return ContactCard::Open().empty() || Closed(ContactCard::Open()[0]); }},
        {"contact card", "Escape", "close the card", [&] { return Card(); },
         [&] { return ContactCard::Open().empty() || Closed(ContactCard::Open()[0]); }},
        {"contact card", "alt+o", "move to Company", [&] { return Card(); },
         [&] { return QApplication::focusWidget() == ContactCard::Open()[0]->tCompany; }},
        {"contact card", "alt+y", "move to Country", [&] { return Card(); },
         [&] { return QApplication::focusWidget() == ContactCard::Open()[0]->tCountry; }},
        {"search", "alt+s", "search", [&] { return SearchFor("mary"); },
         [&] { return Results() == std::vector<std::string>{"Major, Mary"}; }},
        {"search", "alt+r", "clear the results", [&] { return SearchFor("mary", true); },
         [&] { return Results().empty(); }},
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
    };
    for (const KeyRow& row : rows) Check(row);
}

}  // namespace
}  // namespace phonebookforms::testing
