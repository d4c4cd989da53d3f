/*
 * Resolves the paths of the call log and the busy-lines log by a case-blind lookup inside a
 * folder. Call lines are appended through AppendLineWhenFree, and any line that cannot be kept is
 * copied into the start-up log. For a log that cannot be written, the user's text is built from
 * what lstat finds at the path.
 */
#include "monitor/core/calls/CallLogFile.h"

#include "common/DataFolders.h"
#include "common/Utf8Text.h"
#include "platform/Folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace calls {
namespace {

std::string InFolder(const std::string& folder, const std::string& name) {
    // With no folder there is no path: an empty string comes back instead of the bare file name.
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
    // A file at the root such as "/pb.dat" cuts at 0. Keeping one character leaves "/" as the
    // folder instead of an empty string.
    return InFolder(serverFilePath.substr(0, cut == 0 ? 1 : cut), "callLogs.txt");
}

std::string BusyLinesPath(const std::string& dataFolder) {
    return InFolder(dataFolder, "BusyLines.log");
}

AppendResult AppendCallLogLine(const std::string& path, const CallLogLine& line, bool logFailures,
                               std::function<bool(int fd)> held) {
    // The call is kept where somebody can find it.
    const auto keep = [path, text = line.Text()](const AppendResult& failure, const std::string& when) {
        // The start-up log entry says whether a lock or an error kept the line out, and it carries
        // the whole line text so the call is not lost.
        DataFolders::WriteStartupLog(
            "Not written to " + path + when +
            (failure.lockHeld ? std::string("another program holding it")
                              : "Error " + std::to_string(failure.errorNumber) + " [" + failure.description + "]") +
            ": " + text);
    };
    AppendResult result = AppendLineWhenFree(
        path, line.Text(), [keep](const AppendResult& failure) { keep(failure, " before the program ended, "); },
        std::move(held));
    // This runs for any nonzero error number, including that of a line which still waits to be
    // written.
    if (logFailures && result.errorNumber != 0)
        DataFolders::WriteStartupLog("Error [" + result.description + "] opening " + path);
    // A line that is neither written, nor waiting, nor already in the log would be lost, so it
    // goes to the start-up log now. Waiting lines reach keep only through the failed callback when
    // the program ends.
    if (!result.written && !result.waiting && !result.alreadyLogged) keep(result, ", ");
    return result;
}

namespace {

// What stands at the log's name, when that is why it cannot be written.
std::string WhatStandsThere(const std::string& path, const AppendResult& failure) {
    struct stat st {};
    // When nothing stands at the path, or lstat fails, no sentence is added and the caller falls
    // back to strerror.
    if (::lstat(path.c_str(), &st) != 0) return "";
    if (S_ISDIR(st.st_mode)) return "A folder stands where the file belongs.";
    if (S_ISFIFO(st.st_mode)) return "A FIFO (a named pipe) stands where the file belongs.";
    if (S_ISLNK(st.st_mode)) return "A link stands where the file belongs; the log is never written through one.";
    if (!S_ISREG(st.st_mode)) return "Something other than a file stands where the file belongs.";
    // The owner is named only for error 70 on a file that belongs to another user.
    if (failure.errorNumber != 70 || st.st_uid == ::geteuid()) return "";
    const passwd* owner = ::getpwuid(st.st_uid);
    return "The file belongs to " + (owner != nullptr ? std::string(owner->pw_name) : "user " + std::to_string(st.st_uid)) +
           " and may not be written by this user.";
}

}  // namespace

std::string CallLogUnwritableText(const std::string& path, const AppendResult& failure) {
    std::string why = WhatStandsThere(path, failure);
    // For example, EACCES on the user's own file gives strerror's text followed by a period.
    if (why.empty() && failure.systemError != 0) why = std::string(std::strerror(failure.systemError)) + ".";
    return "The call log cannot be written:\r\n" + utf8text::Utf8ToAnsi(path) + "\r\n\r\nError " + std::to_string(failure.errorNumber) + ": " +
           failure.description + "\r\n" + why +
           "\r\n\r\nEach call is kept and written to the log as soon as it can be. Calls still waiting when the "
           "program ends are written to StartupLog.txt.";
}

}  // namespace calls
