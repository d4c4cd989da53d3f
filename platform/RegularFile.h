#pragma once
// Reading a file from a folder other users share (the data folder, the
// folder of a shared phonebook or call log): any member of the group can
// put a FIFO, a device or a folder where the file was. A FIFO with no
// writer holds a plain open(2) until one comes, and with it the whole
// program (no call is shown, no signal is handled); opening a device can
// raise its lines. So every file the programs read is opened here, only
// ever as a regular file, and anything else counts as a missing file.
#include <fcntl.h>
#include <sys/stat.h>

#include <optional>
#include <string>

namespace platform {

// Opens path with flags (O_RDONLY or O_RDWR, and O_NOFOLLOW where a link
// must not be followed) when it names a regular file, without waiting on
// anything: the name is looked at first, so nothing else is ever opened on
// purpose, then opened with O_NONBLOCK and looked at again through the
// descriptor, for a name swapped meanwhile. The descriptor is
// close-on-exec, never a controlling terminal, and blocking again. -1 with
// errno else; a name that holds no regular file gives ENOENT, the error
// of a missing file, so every caller treats it as one.
int OpenRegularFile(const std::string& path, int flags = O_RDONLY);

// The same for the file name in the folder open as folderFd (many files
// of one folder opened cheaply), left non-blocking, which a regular file
// never is anyway; st receives what the descriptor shows of the file. A
// name the folder's listing has just given as a regular file (listed) is
// not looked at again before it is opened.
int OpenRegularFileAt(int folderFd, const char* name, struct stat& st, bool listed = false);

// The rest of the file from fd's position; false on a read error.
bool ReadRest(int fd, std::string& bytes);

// The whole file, or nullopt with errno set when there is no regular file
// to read or reading fails. A file read to be rewritten is read through a
// RewrittenFile (platform/RewrittenFile.h) instead.
std::optional<std::string> ReadWholeFile(const std::string& path);

}  // namespace platform
