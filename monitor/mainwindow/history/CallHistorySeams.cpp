/*
 * Connects the main window's seams to the call-history code: one lambda for each of the startup
 * download, the caller list's reload, the call-log window, the stored-call download and its debug
 * form, and the driver's CallLogs records. It also gives the phonebook a seam that renames a
 * caller throughout the call log. That seam reaches the main window through a holder filled from
 * the same seams. NameUpdate runs the rewrite again each time the user picks Retry.
 */
#include "monitor/mainwindow/history/CallHistorySeams.h"

#include "monitor/core/history/NameUpdate.h"
#include "monitor/mainwindow/history/Log.h"
#include "monitor/mainwindow/history/LogHistory.h"
#include "monitor/mainwindow/history/StoredCallDownload.h"
#include "monitor/core/logs/NowText.h"
#include "monitor/mainwindow/MainWindowHolder.h"
#include "monitor/phonebook/window/Phonebook.h"
#include "platform/MessageBoxes.h"

namespace historywindow {

using mainwindow::fMain;

void InstallCallHistory(mainwindow::fMainSeams& seams) {
    seams.StartupDownload = [](fMain& window) { StoredCallDownload::Of(window).LoadCallsAtStartup(); };
    seams.ReloadHistory = [](fMain& window) { LogHistory(window); };
    seams.OpenCallLogs = [](fMain& window) { Log::Open(window); };
    seams.DownloadStoredCalls = [](fMain& window, bool viewOnly) {
        StoredCallDownload::Of(window).DownloadStoredCalls(viewOnly);
    };
    seams.DownloadAndDebug = [](fMain& window) { DownloadAndDebug(window); };
    seams.CallLogs = [](fMain& window, std::string& logArray) { StoredCallDownload::Of(window).CallLogs(logArray); };
}

void InstallNameUpdate(mainwindow::fMainSeams& seams, phonebookwindow::PhonebookSeams& window) {
    // The lambda keeps the holder rather than a window reference; when Window() gives null, the
    // rename does nothing.
    window.NameUpdate = [holder = mainwindow::MainWindowHolder::FilledBy(seams)](const std::string& find,
                                                                              const std::string& newName) {
        if (fMain* main = holder->Window()) NameUpdate(*main, find, newName);
    };
}

void NameUpdate(fMain& window, const std::string& find, const std::string& newName) {
    // With no call-log path set there is no log to rename in.
    if (window.Files().CallLogPath.empty()) return;
    // Each Retry repeats the whole rewrite; the loop ends on success, Abort or Ignore.
    for (;;) {
        // The lambda lets the rewrite check whether the main window is exiting.
        const history::NameUpdateResult result = history::NameUpdate(window.Files().CallLogPath, find, newName,
                                                                     [&window] { return window.Exiting(); });
        // An errorNumber of 0 means the rename succeeded.
        if (result.errorNumber == 0) return;
        const std::string text = "Error: " + std::to_string(result.errorNumber) + "\r\n"
                                 "Description: " + result.description + "\r\n"
                                 "Module Name: modMain\r\n"
                                 "Procedure Name: NameUpdate.\r\n"
                                 "Date: " + modMain::NowText() + "\r\n"
                                 "\r\n"
                                 "Press Ctrl-C to copy this error to the clipboard and\r\n"
                                 "press Ctrl-V to paste error into email for support.";
        // Abort and Ignore leave the log as it was.
        if (platform::ShowBox(text, platform::Buttons::AbortRetryIgnore, platform::Icon::Critical, "Error") !=
            platform::Answer::Retry)
            return;
    }
}

}  // namespace historywindow
