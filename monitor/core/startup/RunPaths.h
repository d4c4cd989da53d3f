#pragma once
// The paths fixed once at start-up and held for the run. The call-log path
// may be changed later (a shared log).
#include <string>

namespace modMain {

const std::string& SpeedDBPath();
const std::string& CallLogPath();
const std::string& IniPath();
void SetCallLogPath(const std::string& path);

// "SpeedDB.dat", "CallLogs.txt" and "Quorvane.ini" of the data folder, each
// found without regard to letter case (the wizard may have written
// "quorvane.ini"), with no doubled "/".
void FixPaths(const std::string& dataFolder);

// folder + "/" + name resolved case-blind, every doubled "/" made one.
std::string DataFilePath(const std::string& folder, const std::string& name);

}  // namespace modMain
