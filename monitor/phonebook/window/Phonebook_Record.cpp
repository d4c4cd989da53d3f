// The record the window shows, the normal and edit states, and the rules of
// what may be typed or dropped into the boxes.
#include "monitor/phonebook/window/Phonebook.h"

#include "common/LIB.h"
#include "monitor/mainwindow/CallerListModel.h"
#include "monitor/phonebook/window/PhonebookHost.h"
#include "monitor/phonebook/DbError.h"
#include "monitor/phonebook/PhonebookRecord.h"
#include "monitor/phonebook/window/PhonebookPictures.h"
#include "platform/AnsiText.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>

namespace phonebookwindow {
namespace {

// Stored text lines end in CR LF; a box shows them with LF.
QString BoxText(const std::string& stored) { return platform::FromAnsi(stored).replace("\r\n", "\n"); }

// Any text that atoi reads as nonzero counts as set; "0", an empty field and non-numeric text are
// all unset.
bool FlagSet(const std::string& value) { return std::atoi(value.c_str()) != 0; }

// The main window's caller list, when the drag came from it (or its
// viewport).
QAbstractItemView* CallerList(QObject* source) {
    // Walks up from the drag source through its parents, so a drag that starts in the view's
    // viewport child still finds the view named "ListView1".
    for (QObject* at = source; at; at = at->parent())
        if (auto* view = qobject_cast<QAbstractItemView*>(at); view && at->objectName() == "ListView1") return view;
    return nullptr;
}

}  // namespace

// Copies the database's current record into the boxes while showing_ is set. It returns with the
// boxes unchanged when there are no records or no current record.
void Phonebook::ShowRecord(const AddressTexts& address) {
    phonebook::Database& db = Db();
    try {
        if (db.RecordCount() == 0 || db.CurrentRecord() == 0) return;
        ShownRecordNo = db.CurrentRecord();
        showing_ = true;
        // The icon field holds the kinds of the second and third numbers only, kept at indexes 1
        // and 2.
        const phonebook::PhoneIconCodes codes = phonebook::DecodePhoneIcon(db.Field("PhoneIcon"));
        SetPhoneKind(1, codes.second);
        SetPhoneKind(2, codes.third);
        const auto text = [&](QLineEdit* box, const char* field) { box->setText(platform::FromAnsi(db.Field(field))); };
        text(tFirst, "First");
        text(tLast, "Last");
        text(tCompany, "Company");
        cPrimary->setChecked(FlagSet(db.Field("PrimaryID")));
        text(tCountry, "Country");
        text(tMail, "Email");
        text(tURL, "URL");
        text(tWave, "WaveFile");
        chkNoNotify->setChecked(FlagSet(db.Field("BlockPage")));
        cBlock->setChecked(FlagSet(db.Field("Spare1")));
        lTimes->setText(platform::FromAnsi(db.Field("NumCalls")));
        lLastCall->setText(platform::FromAnsi(db.Field("LastCall")));
        tNotes->setPlainText(BoxText(db.Field("Notes")));
        // A stored address field wins; the call's text fills only fields that are empty in the
        // record. Stored City "" with a given city "Springfield" shows "Springfield".
        const auto orGiven = [&](const char* field, const std::string& given) {
            const std::string stored = db.Field(field);
            return stored.empty() ? given : stored;
        };
        tAddress->setPlainText(BoxText(orGiven("Address", address.street)));
        tCity->setText(platform::FromAnsi(orGiven("City", address.city)));
        tState->setText(platform::FromAnsi(orGiven("State", address.state)));
        tPostalCode->setText(platform::FromAnsi(orGiven("PostalCode", address.zip)));
        // The fourth box is taken from PrevCall through FourthNumber. All four numbers are shown
        // masked by MaskTel.
        const std::string numbers[4] = {db.Field("Phone1"), db.Field("Phone2"), db.Field("Phone3"),
                                        phonebook::PhonebookRecord::FourthNumber(db.Field("PrevCall"))};
        for (int i = 0; i < 4; ++i) tPhone[i]->setText(platform::FromAnsi(LIB::MaskTel(numbers[i], "In")));
    } catch (const phonebook::DbError&) {
        // What could be read stays shown.
    }
    // Cleared after the try, so showing_ also ends when a read fails.
    showing_ = false;
    // An address that came with the call can be saved into the record.
    if (!address.street.empty() || !address.city.empty() || !address.state.empty()) ToggleButtons();
}

// Controls are chosen by their "tag" property. Group1 line edits, text boxes and labels are
// emptied, Group3 checkboxes are unchecked, and any other tag is left as it is.
void Phonebook::ClearFields() {
    showing_ = true;
    for (QWidget* control : findChildren<QWidget*>()) {
        const QString tag = control->property("tag").toString();
        if (tag == "Group1") {
            if (auto* box = qobject_cast<QLineEdit*>(control)) box->clear();
            else if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) memo->clear();
            else if (auto* label = qobject_cast<QLabel*>(control)) label->clear();
        } else if (tag == "Group3") {
            if (auto* check = qobject_cast<QCheckBox*>(control)) check->setChecked(false);
        }
    }
    showing_ = false;
}

void Phonebook::ToggleButtons() { SetEditState(true); }

void Phonebook::NormalState() { SetEditState(false); }

// In the edit state Update is enabled and bold, New is disabled and Delete reads Cancel.
// cDelete_Click relies on editState_ to choose between cancelling and deleting.
void Phonebook::SetEditState(bool editing) {
    editState_ = editing;
    cUpdate->setEnabled(editing);
    QFont font = cUpdate->font();
    font.setBold(editing);
    cUpdate->setFont(font);
    cNew->setEnabled(!editing);
    cDelete->setText(editing ? "Cancel" : "&Delete");
    // Nothing to delete without an entry.
    cDelete->setEnabled(editing || List1->count() > 0);
}

// index selects both the stored kind and its picture label; callers pass 1 or 2.
void Phonebook::SetPhoneKind(int index, phonebook::PhoneKind kind) {
    PhoneKinds[static_cast<std::size_t>(index)] = kind;
    iPhone[static_cast<std::size_t>(index)]->setPixmap(PhonePicture(kind));
}

// Copies the Number column of the caller list's current row into phone box 0 to 3. It returns
// false for another source, an index out of range or no current row.
bool Phonebook::DropCallerRow(int phone, QObject* source) {
    QAbstractItemView* list = CallerList(source);
    if (!list || phone < 0 || phone > 3) return false;
    // The row under the mouse when the drag began is the list's current row.
    const QModelIndex row = list->currentIndex();
    if (!row.isValid()) return false;
    const QString number = row.sibling(row.row(), mainwindow::CallerListModel::Number).data().toString();
    tPhone[static_cast<std::size_t>(phone)]->setText(number);
    ToggleButtons();
    return true;
}

// Handles drag enter, move and drop on the four phone boxes when the drag comes from the caller
// list. Accepting enter and move is what lets the drop arrive, but only the drop writes the
// number.
bool Phonebook::PhoneDrop(QObject* watched, QEvent* event) {
    int phone = -1;
    for (int i = 0; i < 4; ++i)
        if (watched == tPhone[static_cast<std::size_t>(i)]) phone = i;
    if (phone < 0) return false;
    auto* drop = static_cast<QDropEvent*>(event);
    // A drag from anywhere else returns false here, which eventFilter passes on as its result
    // without calling the base filter.
    if (!CallerList(drop->source())) return false;
    if (event->type() == QEvent::Drop) DropCallerRow(phone, drop->source());
    drop->acceptProposedAction();
    return true;
}

// Returning true swallows the key. Phone boxes refuse printable non-digits except '"' and '%', and
// the other boxes refuse '"' and '\''.
bool Phonebook::KeyRule(QObject* watched, QKeyEvent* key) {
    const bool nameBox = watched == tFirst || watched == tLast;
    bool phoneBox = false;
    for (QLineEdit* box : tPhone) phoneBox = phoneBox || watched == box;
    const int code = key->key();
    const bool ctrl = key->modifiers() & Qt::ControlModifier;
    const QString typed = key->text();
    const bool printable = !typed.isEmpty() && typed.at(0).isPrint();
    bool edits = code == Qt::Key_Backspace || code == Qt::Key_Delete || code == Qt::Key_Insert ||
                 (ctrl && (code == Qt::Key_V || code == Qt::Key_X));
    if (printable) {
        const QChar c = typed.at(0);
        if (phoneBox) {
            // Digits only, and the two characters the box always let by;
            // non-digits are dropped when saving.
            if (!c.isDigit() && c != '"' && c != '%') return true;
        } else if (c == '"' || c == '\'') {
            return true;
        }
        edits = true;
    }
    // Each accepted edit key or printable character puts the window in the edit state, and in a
    // name box it also marks the list for a refill on Save.
    if (edits) {
        if (nameBox) NameChanged = true;
        ToggleButtons();
    }
    // Returning false lets the box itself still handle the key.
    return false;
}

bool Phonebook::eventFilter(QObject* watched, QEvent* event) {
    // Closing the main window during a file command is refused. Instead the import is told to stop
    // and the main window is marked to close once the command ends.
    if (watched == &host_->Owner()) {
        // Only while a file command runs (BeginFileCommand).
        if (event->type() != QEvent::Close || !fileCommandRunning_) return false;
        CancelImport = true;
        closeMainWhenDone_ = true;
        event->ignore();
        return true;
    }
    switch (event->type()) {
    case QEvent::KeyPress:
        if (qobject_cast<QLineEdit*>(watched) || qobject_cast<QPlainTextEdit*>(watched))
            return KeyRule(watched, static_cast<QKeyEvent*>(event));
        break;
    case QEvent::FocusIn:
        if (auto* box = qobject_cast<QLineEdit*>(watched)) {
            // After the click that gave the focus has placed the cursor.
            QTimer::singleShot(0, box, [box] { LIB::SelectAllText(box); });
        } else if (watched == tAddress) {
            QTimer::singleShot(0, tAddress, [this] { LIB::SelectAllText(tAddress); });
        }
        break;
    case QEvent::MouseButtonPress:
        if (qobject_cast<QLabel*>(watched)) return IconMouse(watched, static_cast<QMouseEvent*>(event));
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        // All three drag events go to PhoneDrop, and its answer is returned as it is.
        return PhoneDrop(watched, event);
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace phonebookwindow
