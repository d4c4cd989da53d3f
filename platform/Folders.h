#pragma once
// Where the programs keep their files, and how names inside those folders
// are found without regard to letter case.
#include <string>

namespace platform::folders {

// The all-users application data root: $QUORVANE_COMMON_APPDATA when set,
// else the machine-wide default "/var/lib/quorvane".
std::string CommonAppDataRoot();
// The current user's own application data root: $XDG_DATA_HOME, else
// $HOME/.local/share.
std::string UserAppDataRoot();
// The folder that holds the running program (and its sibling programs).
std::string ProgramFolder();
// The user's temporary folder: $TMPDIR, else "/tmp".
std::string TempFolder();
// Per-user runtime folder for locks: $XDG_RUNTIME_DIR, else the temp folder.
std::string RuntimeFolder();

// folder + "/" + name, where name (which may hold "/"-separated parts) is
// matched case-blind against existing entries; parts that do not exist keep
// the spelling given. A trailing "/" on folder is not doubled.
std::string ResolveCaseBlind(const std::string& folder, const std::string& name);

bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);

}  // namespace platform::folders
