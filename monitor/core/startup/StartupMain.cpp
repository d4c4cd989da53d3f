#include "monitor/core/startup/StartupMain.h"

#include "common/DataFolders.h"
#include "common/WinVersion.h"
#include "monitor/core/logs/DiagnosticLogs.h"
#include "monitor/core/startup/RunPaths.h"
#include "monitor/core/startup/X11Windows.h"
#include "platform/AppendFile.h"
#include "platform/Folders.h"
#include "platform/ReplacingFile.h"
#include "platform/SingleInstance.h"

#include <QWidget>

#include <memory>

namespace modMain {
namespace {

// Held until the process ends; the kernel drops the lock with it.
std::unique_ptr<platform::SingleInstance>& Lock() {
    static std::unique_ptr<platform::SingleInstance> lock;
    return lock;
}

// A copy started again ends, but first brings the running one to the front:
// hidden in the tray or minimised with no task bar, the user starting it
// again is looking for it and has no other way to get it back.
bool AnotherCopyRuns() {
    auto& lock = Lock();
    if (!lock) lock = std::make_unique<platform::SingleInstance>("DrolmMut");
    if (lock->Acquired()) return false;
    lock->AskRunningCopyToShow();
    return true;
}

}  // namespace

void ShowStandInSplash() {
    auto* window = new QWidget;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle("Quorvane Verasco");
    window->show();
}

void OnLaterStart(std::function<void()> show) {
    if (Lock() && Lock()->Acquired()) Lock()->OnLaterStart(std::move(show));
}

StartupHooks DefaultStartupHooks() {
    return StartupHooks{ShowStandInSplash, TopLevelWindowExists, RunWizardBesideProgram};
}

StartupOutcome Main(const StartupHooks& hooks) {
    constexpr StartupOutcome quietEnd{StartupResult::End, 0};
    // A log that reaches the file-size limit must fail its write, not end
    // the monitor.
    platform::IgnoreFileSizeSignal();
    if (AnotherCopyRuns()) return quietEnd;
    if (CheckConflictingApps(hooks.WindowExists)) return quietEnd;
    WinVersion::WinVer = WinVersion::GetWinVersion();
    DataFolders::SetStartupLog(WriteStartupLog);

    const std::string dataFolder = DataFolders::DataPath();
    if (AllUsersValue() == 0 && !SettleDataFolder(hooks.RunWizard))
        return {StartupResult::End, 1};
    if (!PrepareWaveFiles(dataFolder, platform::folders::ProgramFolder()))
        return {StartupResult::End, 1};
    FixPaths(dataFolder);
    if (AllUsersValue() == 0) WriteStartupLog("Caller Logs: " + CallLogPath());
    // One copy runs per user: a rewrite of the log that a kill cut short
    // left its temporary file, which no one will finish now.
    platform::RemoveLeftReplacements(CallLogPath());
    CreateCallLogWhenMissing(CallLogPath());
    hooks.ShowSplash();
    return {StartupResult::Run, 0};
}

}  // namespace modMain
