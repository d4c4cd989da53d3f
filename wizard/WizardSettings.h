#pragma once
// What Finish writes into the settings file, and the writing itself.
#include "platform/MessageBoxes.h"
#include "wizard/WizardFlow.h"

#include <optional>
#include <string>
#include <vector>

namespace wizard {

struct SettingWrite {
    std::string section;
    std::string key;
    std::string value;
};

// Either the box that stops Finish, or every key to write in the order the
// monitor's readers are used to. Everything is checked before the first
// write, so a stopped Finish leaves no half-written file behind: any file
// in the data folder keeps the monitor from running the wizard again.
struct FinishPlan {
    std::optional<platform::BoxRequest> stop;
    std::vector<SettingWrite> writes;
};
FinishPlan PlanFinish(const WizardAnswers& answers);

// The settings file in the data folder, whatever letter case it already
// has there ("quorvane.ini" and "Quorvane.ini" are one file to the monitor).
std::string SettingsFilePath();

// Writes the keys one at a time, then tidies the file. On the first failed
// write the file is put back as it was (or removed when there was none)
// and false is returned.
bool WriteWizardSettings(const std::string& iniPath, const std::vector<SettingWrite>& writes);

// The box shown when the settings could not be written.
platform::BoxRequest WriteFailedBox(const std::string& iniPath);

}  // namespace wizard
