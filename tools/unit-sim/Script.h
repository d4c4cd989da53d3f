#pragma once
// The script a simulated unit plays (see README.md): one command a line,
// run against the unit that plays it, serial or Ethernet.
#include "tools/unit-sim/UnitRecords.h"

#include <string>
#include <vector>

namespace unitsim {

class ScriptTarget {
public:
    virtual ~ScriptTarget() = default;

    // Handles what arrives for up to ms milliseconds.
    virtual void Pump(int ms) = 0;
    // Everything received since the last "wait" that found its text.
    virtual std::string& Received() = 0;
    virtual bool Stopping() const = 0;
    // The records of a call event, sent as the unit sends them.
    virtual void Play(const CallEvent& event) = 0;
    virtual void Raw(const std::string& bytes) = 0;
    virtual void Store(const std::string& record) = 0;
    virtual void AddToBlockList(const std::string& number) = 0;
    // "unit ID": the unit that plays the next lines; false when the target
    // has no such unit.
    virtual bool SelectUnit(const std::string& /*id*/) { return false; }
};

// Plays the script file; 0 when every line ran, 1 when one failed (a
// message on stderr), 2 when the file cannot be read.
int RunScript(const std::string& path, ScriptTarget& target);

// "\r", "\n", "\t" and "\\" in a script text made the bytes they stand for.
std::string Unescape(const std::string& text);

// A simulated unit's whole run: the script, then (unless it ends with the
// script) answering until SIGTERM or SIGINT. Its exit status.
int RunUnit(ScriptTarget& target, const std::string& script, bool exitAfterScript);

// SIGTERM and SIGINT end a run; StopRequested says whether one came.
void InstallStopSignals();
bool StopRequested();

}  // namespace unitsim
