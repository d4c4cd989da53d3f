// Save, Cancel, Delete and Add New. Every message box lets arriving calls
// look callers up in between, which moves the database's one current
// record, so each write first makes the shown record current again.
#include "monitor/phonebook/window/Phonebook.h"

#include "common/DataFolders.h"
#include "common/LIB.h"
#include "monitor/core/calls/TextFit.h"
#include "monitor/phonebook/window/PhonebookHost.h"
#include "monitor/core/settings/AppSettings.h"
#include "monitor/phonebook/DbError.h"
#include "monitor/phonebook/window/PhonebookErrors.h"
#include "platform/AnsiText.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include <functional>

namespace phonebookwindow {
namespace {

using phonebook::PhoneKind;

std::string Text(const QLineEdit* box) { return platform::ToAnsi(box->text()); }
std::string Text(const QLabel* label) { return platform::ToAnsi(label->text()); }
// Lines stored with CR LF between them.
std::string Text(const QPlainTextEdit* box) { return platform::ToAnsi(box->toPlainText().replace("\n", "\r\n")); }
const char* Flag(const QCheckBox* check) { return check->isChecked() ? "1" : "0"; }

constexpr std::size_t kPhoneDigits = 14;

void MissingBox(const char* what) {
    platform::ShowBox(std::string("\r\n") + what, platform::Buttons::OK, platform::Icon::Critical,
                      DataFolders::kApplicationTitle);
}

}  // namespace

bool Phonebook::SaveValid() {
    if (calls::TrimBlanks(Text(tLast)).empty()) {
        MissingBox("Missing Last Name");
        return false;
    }
    if (calls::TrimBlanks(Text(tFirst)).empty()) {
        MissingBox("Missing First Name");
        return false;
    }
    // Only digits are stored: a number needs two of them.
    std::size_t digits = 0;
    for (const QLineEdit* box : tPhone) digits += LIB::DigitsOnly(Text(box)).size();
    if (digits < 2) {
        MissingBox("Missing A Valid Phone Number");
        return false;
    }
    // The box takes a number with its punctuation; the file keeps 14
    // digits, and a cut number dials somebody else.
    for (QLineEdit* box : tPhone) {
        if (LIB::DigitsOnly(Text(box)).size() <= kPhoneDigits) continue;
        MissingBox("A phone number can have at most 14 digits.");
        box->setFocus();
        return false;
    }
    return true;
}

bool Phonebook::DuplicateCancelled() {
    phonebook::Database& db = Db();
    for (int i = 0; i < 3; ++i) {
        // The stored numbers are digits; the boxes show them masked.
        const std::string digits = LIB::DigitsOnly(Text(tPhone[static_cast<std::size_t>(i)]));
        if (digits.empty()) continue;
        db.FindInFields({"Phone1", "Phone2", "Phone3"}, digits);
        if (db.NoMatch()) continue;
        const std::string text = "Duplicate phone number found.\r\n"
                                 "\r\n" +
                                 db.Field("First") + " " + db.Field("Last") +
                                 "\r\n"
                                 "\r\n"
                                 "Press OK to add new record anyway.\r\n"
                                 "Future call lookups will return the first record found\r\n"
                                 "and can cause errors in your results.";
        if (platform::ShowBox(text, platform::Buttons::OKCancel, platform::Icon::Critical,
                              DataFolders::kApplicationTitle, 1) == platform::Answer::OK)
            return false;
        CancelEdit();
        return true;
    }
    return false;
}

void Phonebook::WriteFields() {
    phonebook::Database& db = Db();
    const std::pair<const char*, std::string> fields[] = {
        {"First", Text(tFirst)},
        {"Last", Text(tLast)},
        {"Company", Text(tCompany)},
        {"PrimaryID", Flag(cPrimary)},
        {"Address", Text(tAddress)},
        {"City", Text(tCity)},
        {"State", Text(tState)},
        {"PostalCode", Text(tPostalCode)},
        {"Country", Text(tCountry)},
        {"Phone1", LIB::DigitsOnly(Text(tPhone[0]))},
        {"Phone2", LIB::DigitsOnly(Text(tPhone[1]))},
        {"Phone3", LIB::DigitsOnly(Text(tPhone[2]))},
        {"PrevCall", LIB::DigitsOnly(Text(tPhone[3]))},
        {"Email", Text(tMail)},
        {"URL", Text(tURL)},
        {"BlockPage", Flag(chkNoNotify)},
        {"WaveFile", Text(tWave)},
        {"Notes", Text(tNotes)},
        {"Spare1", Flag(cBlock)},
        {"Spare2", "0"},
    };
    for (const auto& [name, value] : fields) db.SetField(name, value);
}

void Phonebook::cUpdate_Click() {
    phonebook::Database& db = Db();
    if (!db.IsOpen()) return;
    try {
        if (!SaveValid()) return;
        // Typing into the empty form of an empty or emptied list makes a
        // new contact; it never writes into a deleted record.
        if (!AddingNew && (ShownRecordNo < 1 || ShownRecordNo > db.RecordCount())) AddingNew = true;
        if (!AddingNew) {
            db.SetCurrentRecord(ShownRecordNo);
            if (db.Deleted()) AddingNew = true;
        }
        const bool added = AddingNew;
        if (added) {
            if (DuplicateCancelled()) {
                List1->setFocus();
                return;
            }
            db.AddNew();
            const std::string calls = lTimes->text().isEmpty() ? "0" : "1";
            db.SetField("NumCalls", calls);
            lTimes->setText(QString::fromStdString(calls));
            if (!lLastCall->text().isEmpty()) db.SetField("LastCall", Text(lLastCall));
            // Icons chosen while the contact was being entered.
            db.SetField("PhoneIcon", phonebook::EncodePhoneIcon({PhoneKinds[1], PhoneKinds[2]}));
        }
        WriteFields();
        // Refilling the list shows its first entry on the way.
        const phonebook::RecordNo saved = db.CurrentRecord();
        ShownRecordNo = saved;
        const bool refill = added || NameChanged;
        NameChanged = false;
        AddingNew = false;
        if (refill) {
            FillList();
            if (!SelectRecord(saved)) ShownRecordNo = saved;
        }
        NormalState();
        for (QLineEdit* box : tPhone)
            if (!box->text().isEmpty())
                box->setText(platform::FromAnsi(LIB::MaskTel(LIB::DigitsOnly(Text(box)), "In")));
        List1->setFocus();
    } catch (const phonebook::DbError& e) {
        SaveErrorBox(e.number(), e.what());
        QApplication::restoreOverrideCursor();
    }
}

void Phonebook::CancelEdit() {
    phonebook::Database& db = Db();
    AddingNew = false;
    NameChanged = false;
    try {
        const bool shown = ShownRecordNo >= 1 && ShownRecordNo <= db.RecordCount();
        if (shown) db.SetCurrentRecord(ShownRecordNo);
        if (shown && !db.Deleted()) {
            if (!SelectRecord(ShownRecordNo)) ShowRecord();
        } else {
            ClearFields();
            SetPhoneKind(1, PhoneKind::Telephone);
            SetPhoneKind(2, PhoneKind::Telephone);
        }
    } catch (const phonebook::DbError&) {
        ClearFields();
    }
    NormalState();
    List1->setFocus();
}

void Phonebook::DeleteShown() {
    // A shared phonebook is kept by the PC that shares it.
    if (host_->Settings().SharePhonebook || ShownRecordNo < 1) return;
    phonebook::Database& db = Db();
    const phonebook::RecordNo record = ShownRecordNo;
    // Each step makes the record current again: a box in between lets a
    // call's lookup move the current record.
    const auto step = [&](const std::function<void()>& op) {
        for (;;) {
            try {
                db.SetCurrentRecord(record);
                op();
                return true;
            } catch (const phonebook::DbError& e) {
                const platform::Answer answer = DeleteErrorBox(e.number(), e.what());
                if (answer == platform::Answer::Retry) continue;
                return answer == platform::Answer::Ignore;
            }
        }
    };
    bool alreadyDeleted = false;
    if (!step([&] { alreadyDeleted = db.Deleted(); }) || alreadyDeleted) return;
    // Its numbers go first, so no lookup ever finds the deleted record.
    for (const char* field : {"Phone1", "Phone2", "Phone3", "PrevCall"})
        if (!step([&] { db.SetField(field, ""); })) return;
    if (!step([&] { db.Delete(); })) return;

    int row = List1->currentRow() < 0 ? 0 : List1->currentRow();
    for (int i = 0; i < List1->count(); ++i) {
        if (List1->item(i)->data(Qt::UserRole).toLongLong() != record) continue;
        row = i;
        delete List1->takeItem(i);
        break;
    }
    const int next = row > 0 ? row - 1 : 0;
    if (List1->count() > 0) {
        SelectRecord(List1->item(next)->data(Qt::UserRole).toLongLong());
    } else {
        ClearFields();
        NormalState();
    }
    List1->setFocus();
}

void Phonebook::cDelete_Click() {
    if (!Db().IsOpen()) return;
    if (editState_) CancelEdit();
    else DeleteShown();
}

void Phonebook::cNew_Click() {
    if (!Db().IsOpen()) return;
    AddingNew = true;
    ToggleButtons();
    ClearFields();
    // A new contact starts with plain telephones; what the user picks for
    // it stays in the window until Save.
    SetPhoneKind(1, PhoneKind::Telephone);
    SetPhoneKind(2, PhoneKind::Telephone);
    cNew->setEnabled(false);
    // The list marks no contact while a new one is entered.
    List1->clearSelection();
    if (isVisible()) tFirst->setFocus();
}

}  // namespace phonebookwindow
