// The window's three entry points for a caller: the pop of a matched
// record, the offer of a new record for an unknown number, and the plain
// opening at the first entry.
#include "monitor/phonebook/window/Phonebook.h"

#include "common/DateTimeText.h"
#include "common/LIB.h"
#include "common/WinVersion.h"
#include "monitor/core/calls/TextFit.h"
#include "monitor/phonebook/DbError.h"
#include "monitor/phonebook/TextMatch.h"
#include "monitor/phonebook/window/PhonebookErrors.h"
#include "platform/AnsiText.h"
#include "platform/Clock.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

namespace phonebookwindow {

void Phonebook::PopRecord(phonebook::RecordNo record, const AddressTexts& address) {
    phonebook::Database& db = Db();
    try {
        if (!db.IsOpen() || record < 1 || record > db.RecordCount()) return;
        db.SetCurrentRecord(record);
        if (calls::TrimBlanks(db.Field("First")).empty() && calls::TrimBlanks(db.Field("Last")).empty()) return;
        // A pop replaces what the window shows, edits or not.
        AddingNew = false;
        NameChanged = false;
        NormalState();
        SelectRecord(record);
        db.SetCurrentRecord(record);
        ShowRecord(address);
    } catch (const phonebook::DbError&) {
        return;
    }
    WinVersion::ForceForeground(this);
    List1->setFocus();
}

void Phonebook::Lookup(const std::string& telNum, const std::string& nameStr,
                       const phonebook::CallerNameParts& caller, const AddressTexts& address) {
    const std::string title = nameStr + " " + LIB::MaskTel(telNum, "In");
    if (platform::ShowBox("Phonebook entry doesn't exist.\r\n\r\nCreate a new one?", platform::Buttons::YesNo,
                          platform::Icon::Question, title) != platform::Answer::Yes)
        return;
    if (!Db().IsOpen()) return;
    cNew_Click();
    const std::string last = calls::TrimBlanks(phonebook::ProperCase(caller.last));
    const std::string first = calls::TrimBlanks(phonebook::ProperCase(caller.first));
    showing_ = true;
    tLast->setText(platform::FromAnsi(last));
    tFirst->setText(platform::FromAnsi(first));
    tPhone[0]->setText(platform::FromAnsi(telNum));
    lTimes->setText("1");
    tAddress->setPlainText(platform::FromAnsi(address.street));
    tCity->setText(platform::FromAnsi(address.city));
    tState->setText(platform::FromAnsi(address.state));
    tPostalCode->setText(platform::FromAnsi(address.zip));
    lLastCall->setText(platform::FromAnsi(LIB::MonthDayYearText(platform::clock().Now())));
    lPrevCall->clear();
    tNotes->setPlainText(platform::FromAnsi(Tag).replace("\r\n", "\n"));
    showing_ = false;
    // The notes were for this caller; the next one starts without them.
    Tag.clear();
    WinVersion::ForceForeground(this);
    tFirst->setFocus();
    // A contact of the same name is shown instead of a second one.
    SelectEntryText(last + ", " + first);
}

void Phonebook::ShowPhoneBook() {
    show();
    if (List1->count() > 0) SelectRecord(List1->item(0)->data(Qt::UserRole).toLongLong());
    List1->setFocus();
    WinVersion::ForceForeground(this);
}

}  // namespace phonebookwindow
