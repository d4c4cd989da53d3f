#pragma once
// Where the call log and the busy-lines log lie, and the call log's
// append as call completion uses it.
#include "monitor/core/calls/AppendLine.h"
#include "monitor/core/calls/CallLogLine.h"

#include <string>

namespace calls {

// The PC's own call log: "CallLogs.txt" in the data folder. An existing
// file of another letter case (the settings dialog writes "calllogs.txt")
// is the same log.
std::string DefaultCallLogPath(const std::string& dataFolder);
// The shared call log in the folder the user chose (Options/RemoteLog);
// "" while no folder is chosen.
std::string SharedCallLogPath(const std::string& remoteFolder);
// The LAN server's call log beside the file the server named (its
// phonebook): that file's folder + "callLogs.txt". Only the folder comes
// from the message; the file name is always the log's own. "" when the
// text names no folder.
std::string ServerCallLogPath(const std::string& serverFilePath);
// "BusyLines.log" in the data folder, also on a PC that shares a call log.
std::string BusyLinesPath(const std::string& dataFolder);

// Appends the line; while another PC rewrites the log, and while the log
// cannot be written at all (a FIFO or a folder in its place, a file that
// may not be written, a full disk), the line waits and is written once it
// can be (waiting in the result, with the error that keeps it out). With
// logFailures (the hardware debug switch) the start-up log says why:
// "Error [" + description + "] opening " + path. A line still waiting
// when the program ends goes whole to the start-up log, and so does one
// that could not wait (no event loop). held, when given, says under the
// log's lock whether it holds the call already (AppendLineWhenFree): the
// line is then not written.
AppendResult AppendCallLogLine(const std::string& path, const CallLogLine& line, bool logFailures,
                               std::function<bool(int fd)> held = {});

// The box that says the call log cannot be written: its path and why, in
// words a user can act on ("a folder stands where the file belongs"), and
// what becomes of the calls meanwhile.
std::string CallLogUnwritableText(const std::string& path, const AppendResult& failure);

}  // namespace calls
