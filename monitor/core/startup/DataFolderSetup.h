#pragma once
// The start-up steps that settle the data folder: the first-start question
// (copy an older per-user folder once, or run the wizard on an empty
// folder), the "WaveFiles" folder and the empty call log.
#include "platform/Process.h"

#include <functional>
#include <string>

namespace modMain {

// Starts the wizard and waits for it to end.
using WizardRunner = std::function<platform::StartResult()>;
// The Wizard program beside this one, with no arguments, through no shell.
platform::StartResult RunWizardBesideProgram();

// Until the per-user Options/AllUsers is set: logs the data folder, ends
// with the installer box when it is missing, copies the older per-user
// folder's data once, or runs the wizard when there is no data at all.
// False when start-up must end.
bool SettleDataFolder(const WizardRunner& runWizard);

// Creates "WaveFiles" in the data folder when missing and moves the
// program folder's wave files into it. False when start-up must end.
bool PrepareWaveFiles(const std::string& dataFolder, const std::string& programFolder);

// Creates the empty call log when there is none and logs the outcome.
void CreateCallLogWhenMissing(const std::string& callLogPath);

// "Normal", "Read Only", "Hidden", "System", "Unknown", or the decimal code
// of a combination.
std::string FileAttributesText(const std::string& path);

// Per-user Options/AllUsers read as a number (absent is 0).
int AllUsersValue();

}  // namespace modMain
