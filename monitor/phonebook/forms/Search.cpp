/*
 * Lists the records that contain a phrase in a modeless window and shows the chosen one in the
 * phonebook window. ShowFor reuses the one window held by current(), which the constructor sets
 * and the destructor clears. cSearch_Click walks every field of type 0 with Find and FindNext.
 * Each match is passed to AddResult as "Last, First", where it is dropped if it repeats an entry
 * and otherwise inserted in sort-key order. A double click selects the entry's record in the
 * phonebook window, or else the first entry with the same text.
 */
#include "monitor/phonebook/forms/Search.h"

#include "monitor/core/calls/TextFit.h"
#include "monitor/mainwindow/WindowHelpers.h"
#include "monitor/phonebook/DbError.h"
#include "monitor/phonebook/NameOrder.h"
#include "monitor/phonebook/TextMatch.h"
#include "monitor/phonebook/window/Phonebook.h"
#include "platform/AnsiText.h"
#include "platform/ButtonKeys.h"
#include "platform/MessageBoxes.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace phonebookforms {
namespace {

// The one open window, or null; the destructor resets it, so Current and ShowFor never return a
// window that WA_DeleteOnClose has already deleted.
Search*& current() {
    static Search* window = nullptr;
    return window;
}

// Each list item carries its record number and its sort key, so an insertion compares stored bytes
// instead of working out every entry's key again.
constexpr int kRecordRole = Qt::UserRole;
constexpr int kSortKeyRole = Qt::UserRole + 1;

}  // namespace

Search::Search(phonebookwindow::Phonebook& phonebook)
    : QDialog(&phonebook, Qt::Dialog), phonebook_(phonebook) {
    setObjectName("Search");
    setWindowTitle("Search");
    // Close deletes the window, and its destructor then clears current().
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    // Alt+S is this window's "&Search", not the phonebook's menu.
    platform::ButtonLettersBeforeMenus(this);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel("Search Phrase:", this);
    Text1 = new QLineEdit(this);
    Text1->setObjectName("Text1");
    label->setBuddy(Text1);
    layout->addWidget(label);
    layout->addWidget(Text1);
    auto* buttons = new QGridLayout;
    cSearch = new QPushButton("&Search", this);
    cSearch->setObjectName("cSearch");
    cClear = new QPushButton("Clear &Results", this);
    cClear->setObjectName("cClear");
    cCancel = new QPushButton("&Cancel Search", this);
    cCancel->setObjectName("cCancel");
    cExit = new QPushButton("C&lose", this);
    cExit->setObjectName("cExit");
    // Escape presses Close and Enter presses Search; the other buttons never become the default
    // when focused, so Enter never clears or cancels.
    platform::PressOnEscape(cExit);
    cSearch->setDefault(true);
    for (QPushButton* b : {cClear, cCancel, cExit}) b->setAutoDefault(false);
    buttons->addWidget(cSearch, 0, 0);
    buttons->addWidget(cClear, 0, 1);
    buttons->addWidget(cCancel, 1, 0);
    buttons->addWidget(cExit, 1, 1);
    layout->addLayout(buttons);
    lResults = new QListWidget(this);
    lResults->setObjectName("lResults");
    layout->addWidget(lResults, 1);
    lWarning = new QLabel(this);
    lWarning->setObjectName("lWarning");
    lWarning->setAlignment(Qt::AlignCenter);
    lWarning->setStyleSheet("color: red;");
    // A fixed minimum height keeps the list from growing and shrinking as the warning is set and
    // cleared.
    lWarning->setMinimumHeight(lWarning->fontMetrics().height() + 4);
    layout->addWidget(lWarning);
    connect(cSearch, &QPushButton::clicked, this, [this] { cSearch_Click(); });
    connect(cClear, &QPushButton::clicked, this, [this] { cClear_Click(); });
    connect(cCancel, &QPushButton::clicked, this, [this] { cCancel_Click(); });
    connect(cExit, &QPushButton::clicked, this, [this] { close(); });
    connect(lResults, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) { lResults_DblClick(item); });
    mainwindow::SetFormFont(this);
    resize(300, 360);
    current() = this;
}

Search::~Search() {
    // Only the registered window clears the pointer.
    if (current() == this) current() = nullptr;
}

Search* Search::Current() { return current(); }

// An existing window is shown as it is, and the phonebook argument is then not used; the window is
// raised and activated either way.
Search& Search::ShowFor(phonebookwindow::Phonebook& phonebook) {
    Search* window = current();
    if (!window) window = new Search(phonebook);
    window->show();
    window->raise();
    window->activateWindow();
    return *window;
}

void Search::Warn(const QString& text) {
    lWarning->setText(text);
    // Repainted at once because the search runs without returning to the event loop, so
    // "Searching..." would otherwise never appear.
    lWarning->repaint();
}

// Repeats are found by a linear, case-insensitive text compare, so "SMITH, ANN" is dropped after
// "Smith, Ann" even when its record differs. The insert goes before the first entry whose key is
// not less than the new key, so a new entry precedes entries with an equal key.
void Search::AddResult(const std::string& text, long long record) {
    const QString entry = platform::FromAnsi(text);
    for (int i = 0; i < lResults->count(); ++i)
        if (lResults->item(i)->text().compare(entry, Qt::CaseInsensitive) == 0) return;
    auto* item = new QListWidgetItem(entry);
    item->setData(kRecordRole, QVariant::fromValue<qlonglong>(record));
    // In the phonebook list's order, each entry's key made once.
    const QByteArray key = QByteArray::fromStdString(phonebook::NameSortKey(text));
    item->setData(kSortKeyRole, key);
    int at = 0;
    while (at < lResults->count() && lResults->item(at)->data(kSortKeyRole).toByteArray() < key) ++at;
    lResults->insertItem(at, item);
    lResults->repaint();
}

void Search::cSearch_Click() {
    Warn("Searching...");
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A phrase of blanks only is refused, with the cursor restored before the box is shown.
    if (calls::TrimBlanks(platform::ToAnsi(Text1->text())).empty()) {
        Warn("");
        QApplication::restoreOverrideCursor();
        platform::ShowBox("Please enter a search string.", platform::Buttons::OK, platform::Icon::Question,
                          "Search Error");
        return;
    }
    std::string phrase = platform::ToAnsi(Text1->text());
    // Each byte is lowered with LowerAnsi; the phrase is not trimmed.
    for (char& c : phrase) c = static_cast<char>(phonebook::LowerAnsi(static_cast<unsigned char>(c)));
    phonebook::Database& db = phonebook_.Db();
    try {
        // Fields are numbered from 1 up to FieldCount inclusive.
        for (int field = 1; field <= db.FieldCount(); ++field) {
            if (db.FieldType(field) != 0) continue;
            // Deleted records never match; the last record is looked at too.
            for (db.Find(db.FieldName(field), "HasLike", phrase); !db.NoMatch(); db.FindNext()) {
                if (db.Deleted()) continue;
                // The pair is trimmed, so a record with no first name does not end in a blank.
                const std::vector<std::string> name = db.Fields({"Last", "First"});
                AddResult(calls::TrimBlanks(name[0] + ", " + name[1]), db.CurrentRecord());
            }
        }
        // The database is left on its first record, not on the last match.
        db.MoveFirst();
    } catch (const phonebook::DbError& e) {
        Warn(QString("Search failed: ") + e.what());
        QApplication::restoreOverrideCursor();
        return;
    }
    Warn("Done");
    QApplication::restoreOverrideCursor();
}

void Search::cClear_Click() {
    lResults->clear();
    lWarning->clear();
}

// The search runs without handling events, so there is nothing to stop:
// only the pointer is set back.
void Search::cCancel_Click() { QApplication::restoreOverrideCursor(); }

void Search::lResults_DblClick(QListWidgetItem* item) {
    // A null item or one with empty text does nothing.
    if (!item || item->text().isEmpty()) return;
    // By record number: namesakes stay apart.
    if (!phonebook_.SelectRecord(item->data(kRecordRole).toLongLong()))
        phonebook_.SelectEntryText(platform::ToAnsi(item->text()));
    // The phonebook window is brought above this one so the selection can be seen.
    phonebook_.raise();
}

}  // namespace phonebookforms
