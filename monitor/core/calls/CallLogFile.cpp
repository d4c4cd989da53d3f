#include "monitor/core/calls/CallLogFile.h"

#include "common/DataFolders.h"
#include "platform/Folders.h"

namespace calls {
namespace {

std::string InFolder(const std::string& folder, const std::string& name) {
    if (folder.empty()) return {};
    return platform::folders::ResolveCaseBlind(folder, name);
}

}  // namespace

std::string DefaultCallLogPath(const std::string& dataFolder) {
    return InFolder(dataFolder, "CallLogs.txt");
}

std::string SharedCallLogPath(const std::string& remoteFolder) {
    return InFolder(remoteFolder, "calllogs.txt");
}

std::string ServerCallLogPath(const std::string& serverFilePath) {
    const auto cut = serverFilePath.find_last_of("/\\");
    if (cut == std::string::npos) return {};
    return InFolder(serverFilePath.substr(0, cut == 0 ? 1 : cut), "callLogs.txt");
}

std::string BusyLinesPath(const std::string& dataFolder) {
    return InFolder(dataFolder, "BusyLines.log");
}

AppendResult AppendCallLogLine(const std::string& path, const CallLogLine& line, bool logFailures,
                               std::function<bool(int fd)> held) {
    const auto report = [path, logFailures, text = line.Text()](const AppendResult& failure) {
        // The call is kept where somebody can find it.
        if (failure.waiting)
            DataFolders::WriteStartupLog("Not written to " + path + " before the program ended, another program "
                                         "holding it: " + text);
        else if (logFailures)
            DataFolders::WriteStartupLog("Error [" + failure.description + "] opening " + path);
    };
    AppendResult result = AppendLineWhenFree(path, line.Text(), report, std::move(held));
    if (!result.written && !result.waiting && !result.held) report(result);
    return result;
}

}  // namespace calls
