#pragma once
// What a unit driver does to the rest of the monitor: the diagnostic logs,
// the first status-bar panel, the mouse pointer and the settings dialog's
// block-list box. The main window installs its own; the default appends the
// logs to the data folder and shows nothing.
#include <cstdint>
#include <string>

namespace devices {

class DriverHost {
public:
    virtual ~DriverHost() = default;

    // "ErrorLog.txt": the text as given, then CR LF.
    virtual void WriteErrorLog(const std::string& text);
    // "LogRawData.txt" (what the unit sent) or, with message set,
    // "LogDownload.txt" (the driver's own notes): time stamp, two blanks,
    // the text, CR LF.
    virtual void WriteDeviceLog(const std::string& text, bool message);
    // The first status-bar panel, shown at once.
    virtual void ShowStatus(const std::string& /*text*/) {}
    // The main window's mouse pointer back to the default.
    virtual void ResetMousePointer() {}
    // The settings dialog's block-list box (Config.tBlocked).
    virtual void SetBlockListText(const std::string& /*text*/) {}
    // The program's unload is due: a driver waiting for its unit's answer
    // gives up, and no further step of the unit's set-up goes out.
    virtual bool Ending() const { return false; }
};

// The host the drivers use until the main window installs another.
DriverHost& DefaultDriverHost();

}  // namespace devices
