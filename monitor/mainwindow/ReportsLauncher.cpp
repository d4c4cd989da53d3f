/*
 * Writes the per-user "Reports" values under the application title and starts the report program
 * detached. Every failure, whether in storing or in starting, ends in one critical message box and
 * a false result.
 */
#include "monitor/mainwindow/ReportsLauncher.h"

#include "common/DataFolders.h"
#include "platform/Folders.h"
#include "platform/MessageBoxes.h"
#include "platform/Process.h"
#include "platform/UserStore.h"

namespace mainwindow {

namespace {

bool WriteReportsKey(const std::string& key, const std::string& value) {
    return platform::userstore::Write(DataFolders::kApplicationTitle, "Reports", key, value);
}

}  // namespace

std::string HostWindowArgument(std::uintptr_t windowHandle) { return "h=" + std::to_string(windowHandle); }

bool StartReports(const std::string& argument, const std::string& callLogPath,
                  const std::string& programFolder) {
    std::string failure;
    // A failed write does not stop the start. If the start then fails as well, its text replaces
    // this message.
    if (!WriteReportsKey("Path", DataFolders::DataPath()) || !WriteReportsKey("Logs", callLogPath))
        failure = "The settings for the report program could not be stored.";
    const platform::StartResult started =
        platform::StartDetached(
        (programFolder.empty() ? platform::folders::ProgramFolder() : programFolder) + "/Reports", {argument});
    // An empty error text from the platform falls back to a fixed message.
    if (!started.started) failure = started.errorText.empty() ? "The report program could not be started." : started.errorText;
    if (failure.empty()) return true;
    platform::ShowBox(failure, platform::Buttons::OK, platform::Icon::Critical);
    return false;
}

void ResetReportsDTMF() { WriteReportsKey("DTMF", "0"); }

// These three keys are written as empty strings.
void ClearReportsPeriod() {
    for (const char* key : {"ToDate", "FromDate", "SearchText"}) WriteReportsKey(key, "");
}

}  // namespace mainwindow
