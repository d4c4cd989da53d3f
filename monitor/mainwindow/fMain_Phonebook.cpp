// The phonebook of the run: the data folder's "contacts.dat" (made when it
// is missing, a shared phonebook or not), or the shared one in a folder of
// another PC; opened at load and whenever the phonebook settings change,
// compacted at exit when it has grown large.
#include "monitor/mainwindow/fMain.h"

#include "common/DataFolders.h"
#include "common/LIB.h"
#include "common/modDoEvents.h"
#include "monitor/core/logs/DiagnosticLogs.h"
#include "monitor/core/logs/NowText.h"
#include "monitor/core/settings/AppSettings.h"
#include "monitor/phonebook/DBmodule.h"
#include "monitor/phonebook/DbError.h"
#include "platform/EventPump.h"
#include "platform/Folders.h"
#include "platform/MessageBoxes.h"

#include <QStatusBar>

#include <functional>

namespace mainwindow {

namespace keys = settings::keys;

namespace {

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

// How long a missing shared phonebook's status stays before the load goes on.
constexpr int kUnreachablePauseMs = 5000;

// Retry asks to try the failed step again.
bool RetryAfterErrorBox(const phonebook::DbError& e) {
    const std::string text = "Error: " + std::to_string(e.number()) + "\r\n"
                             "Description: " + e.what() + "\r\n"
                             "Module Name: fMain\r\n"
                             "Procedure Name: StartPhonebook.\r\n"
                             "Date: " + modMain::NowText() + "\r\n"
                             "\r\n"
                             "Press Ctrl-C to copy this error to the clipboard and\r\n"
                             "press Ctrl-V to paste error into email for support.";
    return platform::ShowBox(text, platform::Buttons::AbortRetryIgnore, platform::Icon::Critical, "Error") ==
           platform::Answer::Retry;
}

// Runs the step until it succeeds (true) or the user gives up on it.
bool WithRetry(const std::function<void()>& step) {
    for (;;) {
        try {
            step();
            return true;
        } catch (const phonebook::DbError& e) {
            if (!RetryAfterErrorBox(e)) return false;
        }
    }
}

}  // namespace

void fMain::StartPhonebook() {
    const std::string data = DataFolders::DataPath();
    files_.PhonebookPath = DBmodule::LocalPhonebookPath(data);
    // The local file is made even for a shared phonebook: the settings may
    // switch back to it, or the shared one may be unreachable next time.
    if (!platform::folders::FileExists(files_.PhonebookPath)) DBmodule::CreatePhonebook(MyDb, files_.PhonebookPath);
    const auto status = [this](const char* text) {
        SetPanelText(1, text);
        statusBar()->repaint();
    };
    if (settings_->SharePhonebook) status(" Connecting To Shared Phonebook...");

    if (!settings_->UseOutLook && settings_->SharePhonebook) {
        const std::string folder = settings_->Read(keys::RemotePhoneBook);
        if (folder.empty()) {
            // No folder chosen: this run uses the local file (opened below).
            settings_->SharePhonebook = false;
            files_.PhonebookUnreachable = false;
        } else {
            files_.PhonebookPath = DBmodule::SharedPhonebookPath(folder);
            if (!platform::folders::FileExists(files_.PhonebookPath)) {
                files_.PhonebookUnreachable = true;
                MyDb.Close();
                status(" Cannot Connect To Shared Phonebook...");
                LIB::Pause(kUnreachablePauseMs);
            } else {
                files_.PhonebookUnreachable = false;
                OpenPhonebook(files_.PhonebookPath);
                status(" Monitoring Calls");
            }
        }
    }

    // The LAN server opens the phonebook it shares itself; a missing shared
    // file was reported above and is not opened again.
    if (files_.PhonebookUnreachable || !(settings_->NetServer != 0 || !settings_->SharePhonebook)) return;
    if (settings_->UseOutLook) {
        Call(seams_.LoadSearchFields);
        return;
    }
    OpenPhonebook(files_.PhonebookPath);
}

void fMain::PhonebookNotice(const std::string& notice) {
    if (!settings_->NetClient || !settings_->SharePhonebook) return;
    if (notice.find("CLOSEDB") != std::string::npos) {
        MyDb.Close();
        // The phonebook window refuses to open while it reads so.
        MyDb.SetTag("INUSE");
    }
    if (notice.find("OPENDB") != std::string::npos) {
        OpenPhonebook(files_.PhonebookPath, true);
        MyDb.SetTag("");
    }
}

void fMain::SendPhonebookNotice(bool closing) {
    if (settings_->NetServer != 0 || files_.PhonebookOwner) emit LanSendRequested(closing ? "CLOSEDBX" : "OPENDBXX", "");
}

void fMain::OpenPhonebookAt(const std::string& path) {
    phonebookFromServer_ = true;
    MyDb.Close();
    files_.PhonebookPath = path;
    OpenPhonebook(path, true);
}

bool fMain::OpenPhonebook(const std::string& path, bool fromNetwork) {
    bool damaged = false;
    const bool opened = WithRetry([&] {
        try {
            MyDb.Open(path);
        } catch (const phonebook::DbError& e) {
            if (e.code() != phonebook::DbErrorCode::BadFileFormat || fromNetwork) throw;
            damaged = true;
        }
    });
    if (!damaged) return opened;
    const auto answer = platform::ShowBox(kDamagedQuestion, platform::Buttons::YesNo, platform::Icon::Critical,
                                          DataFolders::kApplicationTitle, 1);
    if (answer != platform::Answer::Yes) {
        ForceExit = true;
        AppExiting = true;
        close();
        return false;
    }
    MyDb.Close();
    modDoEvents::DoEventsIfInput();
    // The damaged file is kept in the data folder, never overwritten.
    if (!WithRetry([&] { DBmodule::BackupDamagedPhonebook(path, DataFolders::DataPath()); })) return false;
    if (!DBmodule::CreatePhonebook(MyDb, path)) return false;
    return WithRetry([&] { MyDb.Open(path); });
}

void fMain::CompactPhonebookAtExit() {
    // Only the PC that keeps the file compacts it; record numbers change.
    if (settings_->NetClient || settings_->UseOutLook || !MyDb.IsOpen() || files_.PhonebookPath.empty()) return;
    try {
        if (MyDb.RecordCount() < kCompactAtExitRecords) return;
        hide();
        platform::PumpPendingMessages();
        MyDb.Close();
        MyDb.Compact(files_.PhonebookPath);
        platform::PumpPendingMessages();
    } catch (const phonebook::DbError& e) {
        // A failed compaction leaves the old file whole; the exit goes on.
        modMain::WriteErrorLog("fMain.Form_Unload: phonebook compaction error " + std::to_string(e.number()) + " " +
                               e.what());
    }
}

}  // namespace mainwindow
