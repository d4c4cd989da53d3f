#pragma once
// Appends one line to a log that other programs, and other PCs sharing the
// folder, read and append to as well (platform/AppendFile.h): a line lands
// whole or not at all, a symbolic link at the path is refused.
#include <functional>
#include <string>

namespace calls {

struct AppendResult {
    bool written = false;
    // Not written yet: the line waits and is written once the log can take
    // it (another program's rewrite lets go of it, or what kept it from
    // being written is put right).
    bool waiting = false;
    // The error in the form the program's boxes and start-up log show it
    // (76 "Path not found", 70 "Permission denied", 61 "Disk full", 75
    // "Path/File access error" for a link or anything but a plain file...);
    // 0 for a line that only waits for another program's lock.
    int errorNumber = 0;
    std::string description;
    // Not written because another program held the log's lock.
    bool lockHeld = false;
    int systemError = 0;  // the errno behind errorNumber
    // Not written: the log holds it already (another PC wrote it first).
    bool alreadyLogged = false;
};

// Writes text + CR LF at the end of the file, creating the file when it
// does not exist.
AppendResult AppendLine(const std::string& path, const std::string& text);

// The same for a log that other PCs rewrite (the shared call log): while
// one holds it, and while the log cannot be written at all, the line
// waits, however long, behind the log's earlier waiting lines, and the
// program goes on meanwhile (errorNumber then says what keeps it from
// being written, 0 for a lock another holds); failed, when given, is told
// why a line that waited was not written before the program ended
// (lockHeld when the log was still held).
// held, when given, is asked under the log's lock, just before the line
// is written, whether the log holds it already (platform::AppendWhenFree):
// the line is then not written (alreadyLogged).
AppendResult AppendLineWhenFree(const std::string& path, const std::string& text,
                                std::function<void(const AppendResult& failure)> failed = {},
                                std::function<bool(int fd)> held = {});

// The program's error number and text for a failed file call's errno.
AppendResult FileFailure(int err);

}  // namespace calls
