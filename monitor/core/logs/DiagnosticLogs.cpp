#include "monitor/core/logs/DiagnosticLogs.h"

#include <algorithm>

#include "common/DataFolders.h"
#include "common/LIB.h"
#include "monitor/core/calls/TextFit.h"
#include "platform/AppendFile.h"
#include "platform/Folders.h"
#include "platform/LogRotation.h"

namespace modMain {
namespace {

std::string logFolderOverride;

// One entry: open for appending (created when missing), write, close. Every
// failure is swallowed; the folder itself is never created.
void Append(const std::string& fileName, const std::string& entry) {
    platform::AppendWhole(platform::folders::ResolveCaseBlind(LogFolder(), fileName), entry + "\r\n");
}

std::string Stamped(const std::string& text) { return LIB::TimeStamp() + "  " + text; }

std::string ReplaceLineBreaks(std::string text) {
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
        text.replace(at, 2, " ");
    return text;
}

}  // namespace

std::string LogFolder() {
    return logFolderOverride.empty() ? DataFolders::DataPath() : logFolderOverride;
}

void SetLogFolder(const std::string& folder) { logFolderOverride = folder; }

void WriteStartupLog(const std::string& text) { Append("StartupLog.txt", Stamped(text)); }

void AppendErrorLog(const std::string& folder, const std::string& text) {
    platform::AppendWithinSize(platform::folders::ResolveCaseBlind(folder, "ErrorLog.txt"), text + "\r\n",
                               kErrorLogBytes);
}

void WriteErrorLog(const std::string& text) { AppendErrorLog(LogFolder(), text); }

LanRole LanRoleOf(int netServer, bool netClient) {
    if (netClient) return LanRole::Client;
    return netServer != 0 ? LanRole::Server : LanRole::None;
}

void WriteNetLog(const std::string& text, LanRole role) {
    if (role == LanRole::None) return;
    Append(role == LanRole::Client ? "Client.log" : "Server.log", text);
}

void WriteDeviceLog(const std::string& text, bool message) {
    Append(message ? "LogDownload.txt" : "LogRawData.txt", Stamped(text));
}

void WriteSMTPLog(const std::string& text) {
    const std::string line = ReplaceLineBreaks(text);
    if (line == "\r" || line == "\n") return;
    // The lines hold what a mail server sent, NUL and escape sequences too.
    // A server speaks ASCII, so 0xFF there is a telnet command byte, not a letter.
    std::string shown = calls::MaskControls(line);
    std::replace(shown.begin(), shown.end(), '\xFF', '.');
    const bool connecting = line.find("Connecting to SMTP Server") != std::string::npos;
    Append("LogSMTP.txt", (connecting ? "\r\n" : "") + Stamped(shown));
}

}  // namespace modMain
