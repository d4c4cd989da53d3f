/*
 * Holds three run-wide paths in file-level strings that stay empty until FixPaths fills them. The
 * accessors return references, so callers see later changes such as SetCallLogPath.
 */
#include "monitor/core/startup/RunPaths.h"

#include "platform/Folders.h"

namespace modMain {
namespace {

std::string speedDBPath;
std::string callLogPath;
std::string iniPath;

}  // namespace

const std::string& SpeedDBPath() { return speedDBPath; }
const std::string& CallLogPath() { return callLogPath; }
const std::string& IniPath() { return iniPath; }
void SetCallLogPath(const std::string& path) { callLogPath = path; }

std::string DataFilePath(const std::string& folder, const std::string& name) {
    std::string path = platform::folders::ResolveCaseBlind(folder, name);
    // Each doubled slash loses one character and the search resumes at the same place, so "a///b"
    // becomes "a//b" and then "a/b".
    for (auto at = path.find("//"); at != std::string::npos; at = path.find("//", at))
        path.erase(at, 1);
    return path;
}

void FixPaths(const std::string& dataFolder) {
    speedDBPath = DataFilePath(dataFolder, "SpeedDB.dat");
    callLogPath = DataFilePath(dataFolder, "CallLogs.txt");
    iniPath = DataFilePath(dataFolder, "Quorvane.ini");
}

}  // namespace modMain
