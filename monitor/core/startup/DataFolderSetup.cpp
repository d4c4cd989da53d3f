/*
 * Carries out the data-folder steps of start-up against the per-user store, the data folder and
 * the program folder. Main runs SettleDataFolder only while the stored AllUsers value reads 0.
 * Taking over an older folder writes "1", so later starts skip that step; the wizard path does not
 * write the value here. PrepareWaveFiles and CreateCallLogWhenMissing work on paths built by
 * DataFilePath. Steps that can fail go through RunStartupStep's Abort/Retry/Ignore box.
 */
#include "monitor/core/startup/DataFolderSetup.h"

#include "common/DataFolders.h"
#include "monitor/core/logs/DiagnosticLogs.h"
#include "monitor/core/logs/NowText.h"
#include "monitor/core/settings/SettingsKeys.h"
#include "monitor/core/startup/MainErrorBox.h"
#include "monitor/core/startup/RunPaths.h"
#include "platform/FileModes.h"
#include "platform/Folders.h"
#include "platform/MessageBoxes.h"
#include "platform/RegularFile.h"
#include "platform/RewrittenFile.h"
#include "platform/UserStore.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace modMain {
namespace {

const std::string kTitle = DataFolders::kApplicationTitle;

// The leading number of a stored text ("1", " 1", "1 " all count).
int LeadingNumber(const std::string& text) {
    // strtol skips leading blanks and stops at the first non-digit, so "1 " gives 1, and "abc" or
    // "" gives 0.
    const long n = std::strtol(text.c_str(), nullptr, 10);
    return n > INT32_MAX || n < INT32_MIN ? 0 : static_cast<int>(n);
}

void MarkFolderQuestionSettled() {
    // Writing "1" makes AllUsersValue nonzero, so Main skips SettleDataFolder on every later
    // start.
    platform::userstore::Write(kTitle, settings::keys::AllUsers.section,
                               settings::keys::AllUsers.key, "1");
}

void ShowDataFolderMissing(const std::string& dataFolder) {
    platform::ShowBox("Installer program failed to create the data folder.\r\n" + dataFolder +
                          "\r\n\r\nPlease contact support with your OS version and\r\n"
                          "your current logged on User permissions.",
                      platform::Buttons::OK, platform::Icon::Critical, kTitle);
}

bool RunWizardAndWait(const WizardRunner& runWizard) {
    // Each Retry in the error box starts the wizard again. Ignore goes on as if it had run, and
    // Abort returns false. Only whether the wizard started is looked at, not how it ended.
    return RunStartupStep([&runWizard]() -> std::optional<StepError> {
        const platform::StartResult result = runWizard();
        if (result.started) return std::nullopt;
        return StepError{53, "File not found: " + platform::folders::ProgramFolder() + "/Wizard"};
    });
}

bool IsWaveFile(const std::string& name) {
    // This is a case-blind suffix test: "Ring.WAV" matches, but ".wav" alone does not, because the
    // name must be longer than the suffix.
    return name.size() > 4 && ::strcasecmp(name.c_str() + name.size() - 4, ".wav") == 0;
}

std::vector<std::string> WaveFilesOf(const std::string& folder) {
    std::vector<std::string> names;
    // A folder that cannot be opened gives an empty list. The "." and ".." entries are dropped by
    // the suffix test.
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (IsWaveFile(name) && platform::folders::FileExists(folder + "/" + name))
            names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

// A move that also crosses file systems; a failure leaves the source. The
// copy is written beside the name and renamed in, as every file of the
// shared folder is: a link another member put at the name is never
// followed into a file of the user's.
void MoveFile(const std::string& from, const std::string& to) {
    std::error_code error;
    // rename fails across file systems. The fallback then reads the whole file, writes it at the
    // target, and removes the source only when that write succeeded.
    std::filesystem::rename(from, to, error);
    if (!error) return;
    const auto bytes = platform::ReadWholeFile(from);
    if (bytes && platform::ReplaceFileAtomically(to, *bytes)) std::filesystem::remove(from, error);
}

// Gives short texts for the usual errno values of a failed create; any other value takes the C
// library's text.
std::string ErrorDescription(int error) {
    switch (error) {
        case ENOENT: return "Path not found";
        case EACCES:
        case EPERM:
        case EROFS: return "Permission denied";
        default: return std::strerror(error);
    }
}

}  // namespace

platform::StartResult RunWizardBesideProgram() {
    return platform::StartAndWait(platform::folders::ProgramFolder() + "/Wizard", {});
}

int AllUsersValue() {
    return LeadingNumber(platform::userstore::ReadOr(kTitle, settings::keys::AllUsers.section,
                                                     settings::keys::AllUsers.key, "0"));
}

bool SettleDataFolder(const WizardRunner& runWizard) {
    const std::string dataFolder = DataFolders::DataPath();
    const std::string oldFolder = DataFolders::OldDataPath();
    WriteStartupLog(" ");
    WriteStartupLog("Application Data Folder: " + dataFolder);
    // Start-up ends here rather than creating the folder, because its absence means the installer
    // failed.
    if (!DataFolders::FolderExists(dataFolder)) {
        WriteStartupLog("Startup Error: Data Folder Not Found - Exiting.");
        ShowDataFolderMissing(dataFolder);
        return false;
    }
    if (DataFolders::FolderExists(oldFolder)) {
        WriteStartupLog("Found old data folder. " + oldFolder);
        // Old data is moved only into an empty folder, so data already there is never overwritten
        // by the old files.
        if (DataFolders::FolderIsEmpty(dataFolder)) {
            WriteStartupLog("Startup moving old data files to new location.");
            DataFolders::MoveDataFiles(false);
        } else {
            WriteStartupLog("Found data in Application data folder - not copying old data.");
        }
        // The folder is marked settled in both branches, so the move is tried on one start only.
        MarkFolderQuestionSettled();
        return true;
    }
    // With no old folder and no data, the wizard fills the folder. A folder that already holds
    // data is left as it is and not marked.
    if (DataFolders::FolderIsEmpty(dataFolder)) {
        WriteStartupLog("Startup running Wizard - no existing data found");
        return RunWizardAndWait(runWizard);
    }
    return true;
}

bool PrepareWaveFiles(const std::string& dataFolder, const std::string& programFolder) {
    const std::string waveFolder = DataFilePath(dataFolder, "WaveFiles");
    // An existing folder ends the step, so wave files are moved only on the start that creates it.
    if (DataFolders::FolderExists(waveFolder)) return true;
    const bool goOn = RunStartupStep([&waveFolder]() -> std::optional<StepError> {
        if (DataFolders::CreateFolder(waveFolder)) return std::nullopt;
        // Named, so the user knows which folder to make writable.
        return StepError{75, "Path/File access error: " + waveFolder};
    });
    if (!goOn) return false;
    // After Ignore the moves still run. Each move into the missing folder fails and leaves its
    // source in place.
    for (const auto& name : WaveFilesOf(programFolder))
        MoveFile(programFolder + "/" + name, waveFolder + "/" + name);
    return true;
}

void CreateCallLogWhenMissing(const std::string& callLogPath) {
    if (platform::folders::FileExists(callLogPath)) return;
    // Made only when nothing carries the name: a link planted there is
    // never followed into another file. It is writable from its creation:
    // a mode set by name afterwards could reach whatever another member
    // of the shared folder put at the name meanwhile.
    const int fd = platform::files::CreateExclusive(callLogPath, O_WRONLY,
                                                    platform::files::NewFileModeFor(callLogPath) | S_IWUSR);
    // errno is read as the argument is built, before the log call can change it.
    if (fd < 0) {
        WriteStartupLog("Create Log File Failed: " + ErrorDescription(errno));
        return;
    }
    ::close(fd);
    WriteStartupLog("Created Call Log File on " + NowText() +
                    ": File Attributes: " + FileAttributesText(callLogPath));
}

std::string FileAttributesText(const std::string& path) {
    struct stat st {};
    // A path that cannot be stat'ed, such as a missing one, reads as "Unknown".
    if (::stat(path.c_str(), &st) != 0) return "Unknown";
    int attributes = 0;
    // Only bits 1 and 2 are set here. Bit 1 means the owner cannot write; bit 2 means the last
    // path part begins with a dot. A read-only "/data/.log" sets both and gives "3".
    if ((st.st_mode & S_IWUSR) == 0) attributes |= 1;
    const auto slash = path.rfind('/');
    if (path.compare(slash == std::string::npos ? 0 : slash + 1, 1, ".") == 0) attributes |= 2;
    switch (attributes) {
        case 0:
        case 32: return "Normal";
        case 1: return "Read Only";
        case 2: return "Hidden";
        case 4: return "System";
        case 128: return "Unknown";
        default: return std::to_string(attributes);
    }
}

}  // namespace modMain
