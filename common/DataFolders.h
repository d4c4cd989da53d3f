#pragma once
// Where the data folder lies, folder tests, the one-time copy of the data
// files of the older per-user folder, the tidy-up of the settings file, and
// the desktop's view of a folder.
#include <cstdint>
#include <functional>
#include <string>

namespace DataFolders {

// The application title the folders and the per-user store are named by.
inline constexpr const char* kApplicationTitle = "Quorvane Verasco";

// Folder ids of GetFolderPath.
inline constexpr int kUserAppData = 26;
inline constexpr int kCommonAppData = 35;

// The data folder: the all-users application data root +
// "/Quorvane Software/Quorvane Verasco", no trailing "/". Every data file of
// the three programs lies here.
std::string DataPath();
// The older per-user data folder: the per-user application data root +
// "/Quorvane Verasco".
std::string OldDataPath();

// 35: the all-users application data root; 26: the per-user one; any other
// id: "".
std::string GetFolderPath(int folderId);
// The text up to its first NUL character.
std::string TrimNull(const std::string& text);
// True when the path is a directory; false on any error.
bool FolderExists(const std::string& path);
// Creates the directory (one level); true when it was created.
bool CreateFolder(const std::string& path);
// True when the folder holds nothing but the start-up log ("StartupLog.txt",
// any letter case; hidden entries are not looked at). Otherwise logs
// "Application data folder not empty. found - " + the entry's name.
bool FolderIsEmpty(const std::string& path);
// Copies the *.txt, *.ini (unless skipSettings), *.dat, *.log and *.csv files
// of OldDataPath into DataPath and logs the count
// (count + " files copied to " + destination + "/"). An older
// "StartupLog.txt" is not copied: it would replace this run's log.
void MoveDataFiles(bool skipSettings);
// Copies each file of source matching pattern (case-blind wildcards) into
// destination, overwriting, and makes the copies writable. Returns how many
// matched, failed copies included. A failure shows the error box (Abort ends
// with 0, Retry repeats the copy, Ignore goes on). A file named skipName
// (any letter case) is passed over and not counted.
std::int32_t rgbCopyFiles(const std::string& source, const std::string& destination,
                          const std::string& pattern, const std::string& skipName = "");
// When the file holds a CR LF followed by "[": removes every blank line,
// then puts exactly one blank line before every section header after the
// first. The new text replaces the file through a temporary file, flushed
// to disk, renamed over it; any failure leaves the file as it was and
// reports nothing.
void TidyIniFile(const std::string& path);
// Opens the folder in the desktop's file manager (the nearest thing to a
// properties dialog). Returns a value greater than 32 on success, else 2
// (no such path) or 0.
std::int32_t ShowFileProperties(const std::string& path);

// Where the start-up log lines of these routines go. The monitor installs
// its start-up log writer; until then the lines are dropped.
using LogSink = std::function<void(const std::string& line)>;
void SetStartupLog(LogSink sink);
void WriteStartupLog(const std::string& line);

}  // namespace DataFolders
