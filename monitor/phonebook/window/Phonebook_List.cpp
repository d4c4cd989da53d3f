// The name list: one entry "Last, First" per live record, sorted as a user
// reads names (NameOrder.h), each entry holding its record number, so
// namesakes stay apart.
#include "monitor/phonebook/window/Phonebook.h"

#include "monitor/core/calls/TextFit.h"
#include "monitor/phonebook/window/PhonebookHost.h"
#include "monitor/phonebook/DbError.h"
#include "monitor/phonebook/NameOrder.h"
#include "monitor/phonebook/TextMatch.h"
#include "monitor/phonebook/window/PhonebookErrors.h"
#include "platform/AnsiText.h"

#include <QApplication>
#include <QListWidget>

#include <algorithm>
#include <string>
#include <vector>

namespace phonebookwindow {
namespace {

using phonebook::DbErrorCode;
using phonebook::RecordNo;

// Item data role under which each list entry keeps its record number.
constexpr int kRecordRole = Qt::UserRole;

// Reads back the record number that FillList stored under kRecordRole; the item must not be null.
RecordNo RecordOf(const QListWidgetItem* item) { return item->data(kRecordRole).toLongLong(); }

// One list line before it becomes an item; the key is computed once per entry, so the sort does
// not rebuild it on every comparison.
struct Entry {
    std::string text;  // as stored, Windows-1252
    std::string key;   // its sort key, made once
    RecordNo record;
};

// Namesakes in file order.
bool Before(const Entry& a, const Entry& b) { return a.key != b.key ? a.key < b.key : a.record < b.record; }

}  // namespace

// Rebuilds the list from every live record. The loop exists so that a Retry in the error box runs
// the whole rebuild again, starting from an empty list.
void Phonebook::FillList() {
    phonebook::Database& db = Db();
    for (;;) {
        try {
            // Set for the whole rebuild and cleared again on both the success path and the error
            // path.
            filling_ = true;
            List1->clear();
            std::vector<Entry> entries;
            // With no records the list stays empty, and sorting the empty vector adds nothing.
            if (db.RecordCount() > 0) {
                // The list is disabled and its painting frozen until every item is in, then both
                // are turned back on below.
                List1->setEnabled(false);
                List1->setUpdatesEnabled(false);
                db.ForEachLiveRecord({"Last", "First"}, [&](RecordNo record, std::vector<std::string>& names) {
                    // names follows the order of the requested fields, so Last "Smith" and First
                    // "Ann" give "Smith, Ann".
                    std::string text = names[0] + ", " + names[1];
                    std::string key = phonebook::NameSortKey(text);
                    entries.push_back({std::move(text), std::move(key), record});
                });
            }
            // Equal keys fall back to record number: two "Smith, Ann" entries for records 7 and 3
            // come out as 3, then 7.
            std::sort(entries.begin(), entries.end(), Before);
            for (const Entry& entry : entries) {
                auto* item = new QListWidgetItem(platform::FromAnsi(entry.text));
                item->setData(kRecordRole, QVariant::fromValue<qlonglong>(entry.record));
                List1->addItem(item);
            }
            filling_ = false;
            List1->setEnabled(true);
            List1->setUpdatesEnabled(true);
            List1->scrollToTop();
            // Selecting the first entry goes through SelectRecord, which also shows that record.
            if (List1->count() > 0) SelectRecord(RecordOf(List1->item(0)));
            return;
        } catch (const phonebook::DbError& e) {
            filling_ = false;
            List1->setEnabled(true);
            List1->setUpdatesEnabled(true);
            // When the file cannot be reached, the status panel says so and FillList returns
            // without a box or a retry.
            if (e.code() == DbErrorCode::NotOpen || e.code() == DbErrorCode::FileNotFound ||
                e.code() == DbErrorCode::PathNotFound) {
                QApplication::restoreOverrideCursor();
                host_->SetPanelText(1, "Cannot Connect To Phonebook Database");
                return;
            }
            // For other errors, only Retry goes round the loop again; any other answer returns.
            if (LongErrorBox(e.number(), e.what(), "FillList") != platform::Answer::Retry) return;
        }
    }
}

// Clears the add and name flags, returns to the normal state, moves the database to the entry's
// record and shows it.
void Phonebook::List1_Click() {
    const QListWidgetItem* item = List1->currentItem();
    if (!item) return;
    AddingNew = false;
    NameChanged = false;
    NormalState();
    try {
        Db().SetCurrentRecord(RecordOf(item));
    } catch (const phonebook::DbError&) {
        // The entry's record is gone (another PC compacted the file).
        return;
    }
    ShowRecord();
}

// Linear search for the entry holding record; returns false when no entry has it.
bool Phonebook::SelectRecord(RecordNo record) {
    for (int i = 0; i < List1->count(); ++i) {
        QListWidgetItem* item = List1->item(i);
        if (RecordOf(item) != record) continue;
        List1->scrollToItem(item, QAbstractItemView::PositionAtTop);
        const bool wasCurrent = List1->currentItem() == item;
        // Marks it selected again, too; a change of entry shows it.
        List1->setCurrentItem(item);
        // setCurrentItem on the item that is already current changes nothing, so the record is
        // shown by calling List1_Click directly.
        if (wasCurrent) List1_Click();
        return true;
    }
    return false;
}

// Compares each entry's trimmed text with text, ignoring case; the first match is selected through
// its record number.
bool Phonebook::SelectEntryText(const std::string& text) {
    for (int i = 0; i < List1->count(); ++i) {
        QListWidgetItem* item = List1->item(i);
        if (phonebook::EqualsNoCase(calls::TrimBlanks(platform::ToAnsi(item->text())), text))
            return SelectRecord(RecordOf(item));
    }
    return false;
}

// The current database record's name in the same "Last, First" form as the entries, trimmed.
std::string Phonebook::EntryText() {
    return calls::TrimBlanks(Db().Field("Last") + ", " + Db().Field("First"));
}

}  // namespace phonebookwindow
