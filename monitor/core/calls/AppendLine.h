#pragma once
// Appends one line to a log that other programs, and other PCs sharing the
// folder, read and append to as well: open, lock, write, close. Nothing is
// held open between lines.
#include <string>

namespace calls {

struct AppendResult {
    bool written = false;
    // The error in the form the program's boxes and start-up log show it
    // (76 "Path not found", 70 "Permission denied", 61 "Disk full"...).
    int errorNumber = 0;
    std::string description;
};

// Writes text + CR LF at the end of the file, creating the file when it
// does not exist. The whole file is locked (a POSIX record lock, which
// network file systems pass on to the other PCs) around the one write, so
// two writers never interleave their lines. A writer that cannot get the
// lock within a few seconds (a peer that hangs holding it) writes anyway
// rather than lose the line.
AppendResult AppendLine(const std::string& path, const std::string& text);

}  // namespace calls
