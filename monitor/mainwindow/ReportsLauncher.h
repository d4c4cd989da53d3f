#pragma once
// Starting the report program beside us, and the per-user "Reports" values
// it reads when it starts. It is never waited for; nothing comes back.
#include <cstdint>
#include <string>

namespace mainwindow {

// The argument that makes the report program a child of our main window.
std::string HostWindowArgument(std::uintptr_t windowHandle);

// Stores "Path" (the data folder) and "Logs" (the call log in use), then
// starts Reports from our own folder (or the one given) with the one
// argument. A failure is shown as its description with the critical icon;
// false then.
bool StartReports(const std::string& argument, const std::string& callLogPath,
                  const std::string& programFolder = "");

// At each start of the monitor: the DTMF column starts off.
void ResetReportsDTMF();
// At exit: the next report run starts with its own default period.
void ClearReportsPeriod();

}  // namespace mainwindow
