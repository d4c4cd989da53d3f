/*
 * Shows the Notes field of the phonebook record whose Phone1, Phone2 or Phone3 holds a number,
 * lets the user edit or date-stamp it, and saves it back into that record. The free ShowNotes
 * closes any notes window already open, makes a new one with the number's digits in memoPhone,
 * centres it, brings it forward and runs Form_Activate, which looks the number up again on every
 * activation unless the box holds unsaved typing. The showing_ flag keeps text the code itself
 * puts in the box from counting as an edit or re-entering the length cap. For a number no record
 * holds, Save sends the text to a newly loaded phonebook window through its Tag instead.
 */
#include "monitor/phonebook/forms/MemoForm.h"

#include "common/LIB.h"
#include "common/WinVersion.h"
#include "monitor/mainwindow/WindowHelpers.h"
#include "monitor/mainwindow/fMain.h"
#include "monitor/phonebook/window/MainWindowHost.h"
#include "monitor/core/settings/AppSettings.h"
#include "monitor/phonebook/DbError.h"
#include "monitor/phonebook/contacts/window/ContactsSeams.h"
#include "monitor/phonebook/window/ScreenPop.h"
#include "platform/AnsiText.h"
#include "platform/ButtonKeys.h"
#include "platform/MessageBoxes.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <cstdio>

namespace phonebookforms {
namespace {

// One pointer for the run: each constructor sets it, and a destructor clears it only while it
// still names that window, so an older window deleted after a newer one was made leaves the newer
// one in place.
MemoForm*& current() {
    static MemoForm* window = nullptr;
    return window;
}

// The notes field's width; line ends count as stored (CR LF).
constexpr int kNotesBytes = 700;

// The box keeps line ends as "\n"; they go back to the CR LF the field stores, the reverse of the
// replace in ShowNotes.
std::string BoxText(const QPlainTextEdit* box) {
    QString text = box->toPlainText();
    text.replace("\n", "\r\n");
    return platform::ToAnsi(text);
}

}  // namespace

std::string NotesStamp(const platform::LocalDateTime& now) {
    static const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                    "July",    "August",   "September", "October", "November", "December"};
    // Hour 0 shows as 12 AM and hour 12 as 12 PM; e.g. 15:04 in month 3 gives kMonths[(3 + 11) %
    // 12] = kMonths[2], "March", and "03:04 PM".
    const int hour12 = now.hour % 12 == 0 ? 12 : now.hour % 12;
    char text[80];
    std::snprintf(text, sizeof text, "%s %d, %04d  -  %02d:%02d %s", kMonths[(now.month + 11) % 12], now.day,
                  now.year, hour12, now.minute, now.hour < 12 ? "AM" : "PM");
    return text;
}

MemoForm::MemoForm(std::unique_ptr<phonebookwindow::PhonebookHost> host)
    : QDialog(&host->Owner(), Qt::Dialog | Qt::Tool), host_(std::move(host)) {
    setObjectName("MemoForm");
    setWindowTitle("Notes");
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    tMemo = new QPlainTextEdit(this);
    tMemo->setObjectName("tMemo");
    tMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(tMemo, 1);
    auto* row = new QHBoxLayout;
    Label1 = new QLabel("Caller not in Phonebook* ", this);
    Label1->setObjectName("Label1");
    Label1->setStyleSheet("color: gray;");
    Label1->hide();
    row->addWidget(Label1);
    row->addStretch(1);
    Command2 = new QPushButton("Date/Time", this);
    Command2->setObjectName("Command2");
    Command1 = new QPushButton("Cancel", this);
    Command1->setObjectName("Command1");
    platform::PressOnEscape(Command1);
    cSave = new QPushButton("Save", this);
    cSave->setObjectName("cSave");
    for (QPushButton* b : {Command2, Command1, cSave}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance("Date/Time") + 24);
        row->addWidget(b);
    }
    layout->addLayout(row);
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { close(); });
    connect(cSave, &QPushButton::clicked, this, [this] { cSave_Click(); });
    // Each newline counts two bytes, as stored. E.g. 699 characters with one newline count 700 and
    // stay; 700 with one newline count 701, so the loop keeps characters until the next would pass
    // 700 and drops the rest. The cut text is set with showing_ raised, so the handler's own
    // change returns at once.
    connect(tMemo, &QPlainTextEdit::textChanged, this, [this] {
        if (showing_) return;
        edited_ = true;
        // The notes field keeps no more than its width.
        const QString text = tMemo->toPlainText();
        if (text.size() + text.count('\n') <= kNotesBytes) return;
        QString kept;
        int used = 0;
        for (const QChar c : text) {
            used += c == '\n' ? 2 : 1;
            if (used > kNotesBytes) break;
            kept += c;
        }
        showing_ = true;
        tMemo->setPlainText(kept);
        tMemo->moveCursor(QTextCursor::End);
        showing_ = false;
    });
    resize(420, 260);
    current() = this;
}

MemoForm::~MemoForm() {
    if (current() == this) current() = nullptr;
}

MemoForm* MemoForm::Current() { return current(); }

void MemoForm::Form_Load() {
    mainwindow::SetFormFont(this);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    move(screen.center() - rect().center());
}

// The base class handles the event first; each time the window becomes active, Form_Activate then
// looks the record up again.
bool MemoForm::event(QEvent* event) {
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate) Form_Activate();
    return handled;
}

void MemoForm::ShowNotes(const std::string& notes) {
    showing_ = true;
    tMemo->setPlainText(platform::FromAnsi(notes).replace("\r\n", "\n"));
    tMemo->moveCursor(QTextCursor::End);
    showing_ = false;
    edited_ = false;
}

void MemoForm::Form_Activate() {
    // Typing not yet saved stays; only a box holding the record's own text
    // takes the record's notes again (another window may have changed them).
    if (edited_) return;
    phonebook::Database& db = host_->Db();
    try {
        db.FindInFields({"Phone1", "Phone2", "Phone3"}, memoPhone);
        // An empty number, a closed database or no match in the three phone fields leaves record_
        // 0 and noContact_ set, as a DbError does below, so Save hands the text to a new contact
        // instead.
        if (memoPhone.empty() || !db.IsOpen() || db.NoMatch()) {
            record_ = 0;
            noContact_ = true;
            Label1->show();
            return;
        }
        // The record number is kept so that Save writes to this record even if the database's
        // current record moves meanwhile.
        record_ = db.CurrentRecord();
        noContact_ = false;
        Label1->hide();
        ShowNotes(db.Field("Notes"));
    } catch (const phonebook::DbError&) {
        record_ = 0;
        noContact_ = true;
        Label1->show();
    }
}

void MemoForm::Command2_Click() {
    const std::string stamp = NotesStamp(platform::clock().Now());
    // A box holding fewer than two characters is replaced by the stamp; otherwise the stamp goes
    // on a new line. Either way textChanged marks the box edited and applies the length cap.
    if (tMemo->toPlainText().size() < 2) tMemo->setPlainText(platform::FromAnsi(stamp));
    else tMemo->setPlainText(tMemo->toPlainText() + "\n" + platform::FromAnsi(stamp));
    tMemo->setFocus();
    tMemo->moveCursor(QTextCursor::End);
}

void MemoForm::cSave_Click() {
    const std::string notes = BoxText(tMemo);
    if (noContact_) {
        // For the contact the phonebook window makes from this caller.
        phonebookwindow::Phonebook& window = phonebookwindow::LoadPhonebook(*host_);
        window.Tag = notes;
        window.show();
        close();
        return;
    }
    try {
        phonebook::Database& db = host_->Db();
        db.SetCurrentRecord(record_);
        db.SetField("Notes", notes);
    } catch (const phonebook::DbError& e) {
        // The window stays open with the text, so nothing typed is lost.
        platform::ShowBox("The notes could not be saved.\r\n" + std::string(e.what()), platform::Buttons::OK,
                          platform::Icon::Exclamation, "Notes");
        return;
    }
    // Cleared only after a save that succeeded, so after a failed one the next activation does not
    // replace the typed text.
    edited_ = false;
    close();
}

void ShowNotes(mainwindow::fMain& main, const std::string& name, const std::string& number) {
    if (main.Settings().UseOutLook) {
        contactswindow::LookupContact(contactswindow::OptionsOf(main), name, number);
        return;
    }
    if (MemoForm* open = MemoForm::Current()) open->close();
    auto* form = new MemoForm(phonebookwindow::HostOn(main));
    // Dashes, spaces and parentheses are removed: "(555) 123-4567" becomes "5551234567".
    form->memoPhone = LIB::RemoveChars(number, "-", " ", "(", ")");
    form->Form_Load();
    // A tool window is not given the focus by the window manager itself:
    // what the user types next is for the notes, not the caller list.
    WinVersion::ForceForeground(form);
    form->tMemo->setFocus();
    form->Form_Activate();
}

}  // namespace phonebookforms
