#pragma once
// Appending to a text file that other programs, and other PCs sharing the
// folder, read and append to as well: open, lock, write, close, nothing
// held open between entries. An entry lands whole or not at all: a write
// cut short by a full disk or a file-size limit is cut back off the file,
// so no reader ever meets half a line followed by the next one. A symbolic
// link at the path is refused (a group-writable folder must not let one
// user aim another user's appends at a file of theirs).
#include <string>

namespace platform {

// 0 when bytes were appended; else the errno: ELOOP for a link at path,
// ENOSPC, EFBIG (file-size limit), EACCES, ENOENT... The file is created
// when missing with the bits of its folder (platform/FileModes.h). The
// whole file is locked (a POSIX record lock, which network file systems
// pass on to the other PCs) around the write, so two writers never mix
// their entries; a lock that cannot be had within a few seconds (a peer
// hanging with it) does not stop the entry.
int AppendWhole(const std::string& path, const std::string& bytes);

// A write past the file-size limit raises SIGXFSZ, which ends a process by
// default; ignored, the write fails with EFBIG and is reported as any
// other failed write.
void IgnoreFileSizeSignal();

}  // namespace platform
