#pragma once
// The modes of the files the programs create. The data folder is shared by
// every user of the PC (and, through a share, by other PCs): a file made
// there takes its read and write bits from the folder itself, whatever the
// creating process's umask, so the next user can append to it and rewrite
// it as well. A 2775 folder gives 0664 files, 2770 gives 0660, 0755 gives
// 0644, a user's own 0700 folder 0600. Files holding a secret are 0600
// whatever their folder.
#include <string>
#include <sys/types.h>

namespace platform::files {

inline constexpr mode_t kSecretFileMode = 0600;

// The folder part of path ("." for a bare name, "/" for a file in the root).
std::string FolderOf(const std::string& path);
// The read and write bits of folder for owner, group and others, without
// any execute bit; 0600 when the folder cannot be looked at.
mode_t NewFileMode(const std::string& folder);
// The mode a new file at path gets: NewFileMode of its folder.
mode_t NewFileModeFor(const std::string& path);
// A new sub-folder of parent: the parent's permission bits and its setgid
// bit, so files made in it stay shared with the same group.
mode_t NewFolderMode(const std::string& parent);

// Creates path, which must not exist yet (O_EXCL, so a planted link is
// never followed), with exactly mode (fchmod after the open undoes the
// umask). flags: the access mode and extra flags (O_WRONLY, O_RDWR,
// O_APPEND...). The descriptor, or -1 with errno set.
int CreateExclusive(const std::string& path, int flags, mode_t mode);
// Opens path with flags and O_NOFOLLOW (a symbolic link at path is refused
// with ELOOP); creates it with NewFileModeFor(path) when it does not exist
// (mode, when given, instead). The descriptor, or -1 with errno set.
int OpenOrCreate(const std::string& path, int flags, mode_t mode = 0);
// Makes the folder with NewFolderMode of its parent (umask undone); true
// when it was made.
bool MakeFolder(const std::string& path);

}  // namespace platform::files
