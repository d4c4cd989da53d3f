#include "wizard/WizardSettings.h"

#include "common/DataFolders.h"
#include "platform/Folders.h"
#include "platform/IniText.h"
#include "platform/ProfileFile.h"
#include "platform/RewrittenFile.h"

#include <sys/stat.h>

#include <filesystem>

namespace wizard {
namespace {

// The settings file as it was before Finish, to put back when a write fails.
class FileSnapshot {
public:
    // Read as a rewrite reads it: never through a link another user put
    // at the name, so the restore cannot copy a file of ours into theirs.
    explicit FileSnapshot(const std::string& path) : path_(path), existed_(Exists(path)) {
        if (existed_) bytes_ = platform::RewrittenFile(path).Read();
    }

    void Restore() const {
        if (!bytes_) {
            // What the failed writes made goes; what another user put at
            // the name (a FIFO, which nothing reads) stays.
            std::error_code ignored;
            if (!existed_) std::filesystem::remove(path_, ignored);
            return;
        }
        // Written anew beside it and renamed, as every settings write is:
        // never cut short in place by a full disk or a file-size limit, and
        // never through a link another user planted in the shared folder.
        // Only what the writes left is put back: a file another member of
        // the folder put at the name meanwhile is his change, and taking
        // its mode would close the shared settings to the group.
        platform::RewrittenFile left(path_, platform::RewrittenFile::Use::ReplaceOnly);
        if (left.OursOpened()) left.Replace(*bytes_);
    }

private:
    static bool Exists(const std::string& path) {
        struct stat st {};
        return ::lstat(path.c_str(), &st) == 0;
    }

    std::string path_;
    bool existed_ = false;
    std::optional<std::string> bytes_;
};

}  // namespace

FinishPlan PlanFinish(const WizardAnswers& answers) {
    FinishPlan plan;
    if (!answers.model) {
        plan.stop = platform::BoxRequest{"Wizard", "Hardware type needs to be identified"};
        return plan;
    }
    auto& writes = plan.writes;
    writes.push_back({"Network", "Drolm_Attached", answers.attached ? "1" : "0"});
    writes.push_back({"Ports", "DrolmHardware", " " + std::to_string(answers.model->code)});
    writes.push_back({"Ports", "HardwareName", answers.model->caption});
    // The monitor reads the leading digit; "<none>" gives "<", read as port 0.
    if (answers.port && !answers.port->empty())
        writes.push_back({"Ports", "DrolmPort", answers.port->substr(0, 1)});
    if (answers.lines) writes.push_back({"Ports", "ActiveLines", *answers.lines});
    writes.push_back({"PhoneBook", "UseOutLook", std::to_string(answers.phonebook)});
    return plan;
}

std::string SettingsFilePath() {
    const std::string root = DataFolders::GetFolderPath(DataFolders::kCommonAppData);
    return platform::folders::ResolveCaseBlind(root, "Quorvane Software/Quorvane Verasco/quorvane.ini");
}

bool WriteWizardSettings(const std::string& iniPath, const std::vector<SettingWrite>& writes) {
    const FileSnapshot before(iniPath);
    for (const auto& write : writes) {
        if (!platform::profile::WriteString(iniPath, write.section, write.key, write.value)) {
            before.Restore();
            return false;
        }
    }
    DataFolders::TidyIniFile(iniPath);
    return true;
}

platform::BoxRequest WriteFailedBox(const std::string& iniPath) {
    return platform::BoxRequest{"First Time Setup Wizard",
                                "The settings could not be saved to\r\n" + iniPath +
                                    "\r\n\r\nNothing was changed. Please check that the data "
                                    "folder exists and that you may write to it.",
                                platform::Buttons::OK, platform::Icon::Critical};
}

}  // namespace wizard
