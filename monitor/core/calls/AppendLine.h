#pragma once
// Appends one line to a log that other programs, and other PCs sharing the
// folder, read and append to as well (platform/AppendFile.h): a line lands
// whole or not at all, a symbolic link at the path is refused.
#include <functional>
#include <string>

namespace calls {

struct AppendResult {
    bool written = false;
    // Not written yet: the log is held by another program's rewrite, and
    // the line is written once it lets go.
    bool waiting = false;
    // The error in the form the program's boxes and start-up log show it
    // (76 "Path not found", 70 "Permission denied", 61 "Disk full", 75
    // "Path/File access error" for a link or anything but a plain file...).
    int errorNumber = 0;
    std::string description;
    // Not written: the log holds it already (another PC wrote it first).
    bool held = false;
};

// Writes text + CR LF at the end of the file, creating the file when it
// does not exist.
AppendResult AppendLine(const std::string& path, const std::string& text);

// The same for a log that other PCs rewrite (the shared call log): while
// one holds it the line waits, however long, behind the log's earlier
// waiting lines, and the program goes on meanwhile; failed, when given, is
// told why a line that waited could not be written after all (waiting set
// when the program ended with the log still held).
// held, when given, is asked under the log's lock, just before the line
// is written, whether the log holds it already (platform::AppendWhenFree):
// the line is then not written.
AppendResult AppendLineWhenFree(const std::string& path, const std::string& text,
                                std::function<void(const AppendResult& failure)> failed = {},
                                std::function<bool(int fd)> held = {});

// The program's error number and text for a failed file call's errno.
AppendResult FileFailure(int err);

}  // namespace calls
