// The phonebook of the run: the data folder's "contacts.dat", made when it
// is missing, opened at load and whenever the phonebook settings change.
#include "monitor/core/mainwindow/fMain.h"

#include "common/DataFolders.h"
#include "common/modDoEvents.h"
#include "monitor/core/settings/AppSettings.h"
#include "monitor/phonebook/DBmodule.h"
#include "monitor/phonebook/DbError.h"
#include "platform/Folders.h"
#include "platform/MessageBoxes.h"

namespace mainwindow {

namespace {

// A No answer to this question makes OpenPhonebook set both exit flags and close the window; Yes
// leads to a backup and a fresh, empty phonebook at the same path.
constexpr const char* kDamagedQuestion =
    "Cannot open the phonebook due to a file error.\r\n"
    "\r\n"
    "Restart the software and if the error persists then the\r\n"
    "phonebook database is damaged.\r\n"
    "\r\n"
    "Do you want to create a new phonebook?\r\n"
    "\r\n"
    "The old phonebook will be renamed contacts.bak\r\n"
    "and is found in the application data folder.\r\n"
    "\r\n"
    "If you click No the program must exit.\r\n";

constexpr const char* kTitle = "Quorvane Verasco";

// Shows the error's number and text in a critical box with only an OK button; the caller decides
// what happens next.
void OpenErrorBox(const phonebook::DbError& e) {
    platform::ShowBox("Error " + std::to_string(e.number()) + ": " + e.what() +
                          "\r\n\r\nModule Name: fMain\r\nProcedure Name: StartPhonebook.",
                      platform::Buttons::OK, platform::Icon::Critical, kTitle);
}

}  // namespace

// A StartPhonebook seam takes over the whole start, so nothing local is created or opened. Without
// one, a missing local file is created even when Outlook is in use, but it is opened only when
// Outlook is not.
void fMain::StartPhonebook() {
    // A shared phonebook on another PC is the LAN part's to open.
    if (seams_.StartPhonebook) {
        seams_.StartPhonebook(*this);
        return;
    }
    const std::string data = DataFolders::DataPath();
    PhonebookPath = DBmodule::LocalPhonebookPath(data);
    if (!platform::folders::FileExists(PhonebookPath)) DBmodule::CreatePhonebook(MyDb, PhonebookPath);
    if (Settings->UseOutLook) return;
    OpenPhonebook(PhonebookPath);
}

bool fMain::OpenPhonebook(const std::string& path) {
    try {
        MyDb.Open(path);
        return true;
    } catch (const phonebook::DbError& e) {
        // Only a bad file format leads to the rebuild question; any other open error is shown and
        // returns false, and the file is left untouched.
        if (e.code() != phonebook::DbErrorCode::BadFileFormat) {
            OpenErrorBox(e);
            return false;
        }
    }
    const auto answer = platform::ShowBox(kDamagedQuestion, platform::Buttons::YesNo, platform::Icon::Critical,
                                          kTitle, 1);
    if (answer != platform::Answer::Yes) {
        ForceExit = true;
        AppExiting = true;
        close();
        return false;
    }
    // The database is closed before the damaged file is moved aside, and pending input is handled
    // before the file work starts.
    MyDb.Close();
    modDoEvents::DoEventsIfInput();
    try {
        // Backup, create and reopen share one handler: a DbError from any of them is shown and
        // returns false. A create that returns false also returns false, but shows no box.
        DBmodule::BackupDamagedPhonebook(path, DataFolders::DataPath());
        if (!DBmodule::CreatePhonebook(MyDb, path)) return false;
        MyDb.Open(path);
        return true;
    } catch (const phonebook::DbError& e) {
        OpenErrorBox(e);
        return false;
    }
}

}  // namespace mainwindow
