// The File menu's commands: the import of a comma- or tab-separated file,
// the export to "export.csv" and the re-index of the phonebook file. The
// import and the re-index change the file other PCs may hold open: the LAN
// server or the phonebook's owner tells them to close it first and to open
// it again afterwards ("CLOSEDBX", "OPENDBXX").
#include "monitor/phonebook/window/Phonebook.h"

#include "common/DataFolders.h"
#include "monitor/phonebook/window/PhonebookHost.h"
#include "monitor/core/settings/AppSettings.h"
#include "monitor/phonebook/DbError.h"
#include "monitor/phonebook/PhonebookExport.h"
#include "monitor/phonebook/PhonebookImport.h"
#include "platform/Clock.h"
#include "platform/EventPump.h"
#include "platform/Folders.h"
#include "platform/MessageBoxes.h"
#include "platform/RegularFile.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace phonebookwindow {
namespace {

constexpr const char* kTitle = DataFolders::kApplicationTitle;
// How long the other PCs get to close the file before it is compacted.
constexpr int kCloseWaitMs = 2000;

// Shows the wait cursor for its lifetime; because the destructor restores the cursor, every way
// out of a scope puts it back.
struct Hourglass {
    Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass() { QApplication::restoreOverrideCursor(); }
};

constexpr const char* kDuplicateQuestion =
    " \r\n"
    "If you are absolutely sure that your import data contains no\r\n"
    "duplicate numbers, then turning off checking will considerably\r\n"
    "speed up the process for imports over 1000 records.\r\n"
    "\r\n"
    "Do you want to check for duplicate Telephone numbers?\r\n";

}  // namespace

// Hands a File menu command to the window; the two import commands differ only in the delimiter
// passed.
void RunFileCommand(Phonebook& window, FileCommand command) {
    switch (command) {
        case FileCommand::ImportCsv: window.Import(','); break;
        case FileCommand::ImportTab: window.Import('\t'); break;
        case FileCommand::Export: window.ExportCSV(); break;
        case FileCommand::ReIndex: window.ReIndex(); break;
    }
}

// Opens the phonebook only when it is closed. A failure is shown on status panel 1 rather than
// thrown, so callers carry on with a closed database.
void Phonebook::ReopenDb() {
    try {
        if (!Db().IsOpen()) Db().Open(host_->PhonebookPath());
    } catch (const phonebook::DbError&) {
        host_->SetPanelText(1, "Cannot Connect To Phonebook Database");
    }
}

// Leaves adding and name editing and returns the window to its normal state, with focus on the
// name list.
void Phonebook::LeaveEditState() {
    AddingNew = false;
    NameChanged = false;
    NormalState();
    List1->setFocus();
}

// The running flag makes the File menu refuse a second command, and the owner window's events are
// filtered for the duration; EndFileCommand must follow on every path.
void Phonebook::BeginFileCommand() {
    fileCommandRunning_ = true;
    host_->Owner().installEventFilter(this);
}

void Phonebook::EndFileCommand() {
    fileCommandRunning_ = false;
    host_->Owner().removeEventFilter(this);
    // After the handler that ran the command has returned.
    if (closeMainWhenDone_) {
        // A close asked for while the command ran is carried out now, deferred by a zero timer;
        // the main window's close wins over this window's.
        QTimer::singleShot(0, &host_->Owner(), [owner = &host_->Owner()] { owner->close(); });
    } else if (closeWhenDone_) {
        QTimer::singleShot(0, this, [this] { close(); });
    }
    // Both flags are cleared so that a request is acted on only once.
    closeWhenDone_ = closeMainWhenDone_ = false;
}

// Returns true and keeps the path in importFile_ only when a non-empty path within the import path
// limit was chosen; without the dialog hook there is no import.
bool Phonebook::ShowImportDialog(char delimiter) {
    if (!seams_.OpenFileDialog) return false;
    const char* filter = delimiter == ',' ? "Comma Delimited Files (*.csv *.CSV)" : "Tab Delimited Files (*.txt *.TXT)";
    const auto chosen = seams_.OpenFileDialog(this, "Import Phonebook Records", DataFolders::DataPath(), filter);
    if (!chosen || chosen->empty()) return false;
    if (phonebook::PathCharacters(*chosen) > phonebook::kLongestImportPath) {
        platform::ShowBox(phonebook::ImportPathTooLongText(*chosen), platform::Buttons::OK,
                          platform::Icon::Exclamation, "Import Phonebook Records");
        return false;
    }
    importFile_ = *chosen;
    return true;
}

void Phonebook::Import(char delimiter) {
    if (!ShowImportDialog(delimiter)) return;
    // The PC that shares the phonebook imports into it; this one uses it.
    if (host_->Settings().SharePhonebook) return;
    BeginFileCommand();
    // The other PCs are told to close the file and this PC closes it while the question waits; it
    // is opened again and the others told to reopen before the answer is acted on.
    host_->SendPhonebookNotice(true);
    // Held in an optional so the wait cursor can be lifted before a message box and still be
    // restored on every return.
    std::optional<Hourglass> hourglass(std::in_place);
    Db().Close();
    const auto answer = platform::ShowBox(kDuplicateQuestion, platform::Buttons::YesNoCancel, platform::Icon::Question,
                                          "Check For Duplicate Telephone Numbers?", 2);
    ReopenDb();
    host_->SendPhonebookNotice(false);
    // Cancel ends here; Yes and No both import.
    if (answer == platform::Answer::Cancel) {
        EndFileCommand();
        return;
    }
    // The whole file is read into memory before the import starts; a failed read shows the fixed
    // message and leaves through the common cleanup calls.
    const auto bytes = platform::ReadWholeFile(importFile_);
    if (!bytes) {
        hourglass.reset();
        platform::ShowBox("Export.csv Not Found in application data folder\nRestart Quorvane to reset phonebook",
                          platform::Buttons::OK, platform::Icon::Critical, "Import Failed");
        LeaveEditState();
        EndFileCommand();
        return;
    }
    // Yes turns on the check for duplicate telephone numbers; No imports without it.
    phonebook::PhonebookImport import(Db(), delimiter, answer == platform::Answer::Yes);
    // Between two batches of records the window shows how far the import
    // has come and clicks reach it, so Cancel is seen.
    import.BetweenBatches = [this](int read, int records) {
        // For example, "500 of 2000" after 500 of 2000 records.
        lClock->setText(QString::number(read) + " of " + QString::number(records));
        // Its room now, so the text is drawn whole the first time.
        if (QLayout* row = lClock->parentWidget()->layout()) row->activate();
        platform::PumpPendingMessages();
        // Returning the flag lets the Cancel button, which sets it, stop the import at the next
        // batch.
        return CancelImport;
    };
    // Cleared before and after the run so that a click left from an earlier import cannot cancel
    // this one.
    CancelImport = false;
    cmdCancelImport->show();
    // Pumped once so the Cancel button is shown before the import takes over.
    platform::PumpPendingMessages();
    const auto outcome = import.Run(*bytes);
    CancelImport = false;
    cmdCancelImport->hide();
    // Only a finished import refreshes the list and shows the summary; any other outcome goes
    // straight to the cleanup.
    if (outcome == phonebook::PhonebookImport::Outcome::Done) {
        const phonebook::ImportCounters& counters = import.Counters();
        lClock->setText(QString::number(counters.linesRead));
        // A close notice followed by an open notice tells the other PCs to load the changed file.
        host_->SendPhonebookNotice(true);
        host_->SendPhonebookNotice(false);
        FillList();
        hourglass.reset();
        platform::ShowBox(phonebook::ImportSummaryText(counters), platform::Buttons::OK, platform::Icon::Information,
                          "Import Phonebook Records");
        lClock->clear();
    }
    // Resetting an already empty optional does nothing, so this is harmless after the reset above.
    hourglass.reset();
    LeaveEditState();
    EndFileCommand();
}

void Phonebook::ExportCSV() {
    // The path comes from a case-blind lookup of export.csv in the data folder.
    const std::string path = platform::folders::ResolveCaseBlind(DataFolders::DataPath(), "export.csv");
    std::optional<int> count;
    std::string error;
    {
        Hourglass hourglass;
        try {
            // count stays empty on any failure; the error text comes from ExportCSV or from the
            // thrown DbError.
            count = phonebook::ExportCSV(Db(), path, error);
            // Leaves the shared current record on the first one.
            Db().MoveFirst();
        } catch (const phonebook::DbError& e) {
            error = e.what();
        }
    }
    if (!count) {
        platform::ShowBox("\r\nexport.csv could not be written:\r\n" + error, platform::Buttons::OK,
                          platform::Icon::Exclamation, kTitle);
        return;
    }
    platform::ShowBox("\r\n" + std::to_string(*count) + " Records Were Exported\r\n", platform::Buttons::OK,
                      platform::Icon::None, kTitle);
}

void Phonebook::ReIndex() {
    phonebook::Database& db = Db();
    try {
        // Nothing to rebuild when the file is closed or empty; an error while asking also ends
        // quietly.
        if (!db.IsOpen() || db.RecordCount() == 0) return;
    } catch (const phonebook::DbError&) {
        return;
    }
    const auto& settings = host_->Settings();
    // A LAN client that does not own the phonebook may not rebuild it; the wording differs for an
    // Ethernet unit.
    if (settings.NetClient && !host_->PhonebookOwner()) {
        const std::string who = host_->IsEthernet() ? "If you are using an Zodiridiz box then only the\r\n"
                                                   "PC which is using its local phonebook can"
                                                 : "Only the server or owner of the phonebook can";
        platform::ShowBox(who + "\r\nperform this operation.", platform::Buttons::OK, platform::Icon::Exclamation,
                          kTitle);
        return;
    }
    BeginFileCommand();
    const std::string path = host_->PhonebookPath();
    {
        Hourglass hourglass;
        // Notice first, then a pump so it goes out, then kCloseWaitMs for the other PCs to let go
        // of the file before it is compacted.
        host_->SendPhonebookNotice(true);
        platform::PumpPendingMessages();
        platform::clock().Sleep(kCloseWaitMs);
        try {
            db.Close();
            // Compacting and both name indexes work on the closed file by path, with events pumped
            // between the steps so the window keeps painting.
            db.Compact(path);
            platform::PumpPendingMessages();
            db.Index(path, "First");
            platform::PumpPendingMessages();
            db.Index(path, "Last");
            platform::PumpPendingMessages();
            // Opened again only after both indexes exist; FillList then rebuilds the names from
            // the new file.
            db.Open(path);
            FillList();
            platform::PumpPendingMessages();
        } catch (const phonebook::DbError&) {
            // The file is whole either way; it is opened again.
            ReopenDb();
        }
        // Also after a failure: the other PCs must not stay shut out.
        host_->SendPhonebookNotice(false);
    }
    // Selects the first name by the record number kept in its UserRole data.
    if (List1->count() > 0) SelectRecord(List1->item(0)->data(Qt::UserRole).toLongLong());
    List1->setFocus();
    EndFileCommand();
}

}  // namespace phonebookwindow
