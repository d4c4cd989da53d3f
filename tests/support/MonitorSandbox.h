#pragma once
// The real monitor, started as a user starts it, in a temporary folder of
// its own: its data folder, home, settings and runtime folders there, a
// copy of its binary with its network part and an "NPA.txt" beside it, and
// the environment that points it there (offscreen, every box logged, every
// caller-list row logged to "rows.log"). Also what the unit simulator
// logged.
#include "tests/support/TestEnv.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <functional>
#include <string>
#include <vector>

namespace qvtest {

class MonitorSandbox {
public:
    explicit MonitorSandbox(const TempDir& dir);

    const std::string& Data() const { return data_; }        // the data folder
    const std::string& Program() const { return program_; }  // the monitor's copy
    std::string Rows() const;                                // the caller-list rows so far
    // Exactly the environment the monitor gets: no display, no broadcast
    // address; the sanitizers' options and the time zone (TZ) of this
    // process kept.
    QProcessEnvironment Environment() const;
    // Starts the monitor in monitor with that environment, its first serial
    // port at the device given and its output on this process's; true once
    // it runs. inChild, when given, runs in the child first (HeldWrites).
    bool StartOnPort(QProcess& monitor, const std::string& device,
                     const std::function<void()>& inChild = {}) const;

private:
    std::string root_, data_, program_;
};

// The settings of a Whozz Calling 4/8 unit attached to this PC on port 1,
// four lines, ending in the [Network] section so a test may add its keys.
inline constexpr const char* kAttachedWhozzSettings =
    "[Ports]\r\nDrolmHardware=4\r\nHardwareName=Whozz Calling 4 or 8\r\nDrolmPort=1\r\n"
    "ActiveLines=4\r\n[Network]\r\nDrolm_Attached=1\r\n";

// The settings of a four-line Whozz Calling 2 Ethernet unit, ending in the
// [Ports] section.
inline constexpr const char* kEthernetWhozzSettings =
    "[Ports]\r\nDrolmHardware=3\r\nHardwareName=Whozz Calling 2 Ethernet\r\nActiveLines=4\r\n";

// The bytes the unit simulator received, from its "--log" file.
std::string SimulatorReceived(const std::string& log);
// The text's lines, each with its CR LF.
std::vector<std::string> CrLfLines(const std::string& text);
// The file holds the text (false when it does not exist).
bool FileHolds(const std::string& path, const std::string& text);

}  // namespace qvtest
