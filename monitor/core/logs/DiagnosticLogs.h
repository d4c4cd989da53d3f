#pragma once
// The diagnostic text files of the data folder, for a support person to
// follow what the unit, the LAN and the mail server did. Each entry is
// appended by opening, writing and closing the file, so the files can be
// read or deleted while the program runs; a log that cannot be written is
// simply not written (no folder, no permission, disk full). Which entries
// are written, under which [Debug] switch, the callers decide.
#include <cstdint>
#include <string>

namespace modMain {

// "ErrorLog.txt" of folder: text + CR LF, the log kept to kErrorLogBytes
// (the full log becomes "ErrorLog.old.txt"). Every failure is swallowed.
constexpr std::int64_t kErrorLogBytes = 1024 * 1024;
void AppendErrorLog(const std::string& folder, const std::string& text);

// "StartupLog.txt": time stamp, two blanks, text.
void WriteStartupLog(const std::string& text);
// "ErrorLog.txt": the text as given; a full log (1 MiB) becomes
// "ErrorLog.old.txt" and a new one begins.
void WriteErrorLog(const std::string& text);

// The LAN role that picks the LAN log; a client that is also marked server
// logs as the client.
enum class LanRole { None, Server, Client };
LanRole LanRoleOf(int netServer, bool netClient);
// "Server.log" or "Client.log": the text as given; nothing with no role.
void WriteNetLog(const std::string& text, LanRole role);

// "LogRawData.txt" for what the unit sent (message false), "LogDownload.txt"
// for the driver's own messages (message true): time stamp, two blanks, text.
void WriteDeviceLog(const std::string& text, bool message);

// "LogSMTP.txt": time stamp, two blanks, the text with each CR LF made one
// blank and every other control character shown as "."; an empty line
// before each connection attempt.
void WriteSMTPLog(const std::string& text);

// The folder the logs go to: the data folder unless set (tests).
std::string LogFolder();
void SetLogFolder(const std::string& folder);  // "" restores the data folder

}  // namespace modMain
