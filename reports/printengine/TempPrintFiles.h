#pragma once
// The print files of this run. A report's file holds callers' numbers and
// names, so none is left behind: each is created readable by its owner
// only, deleted when its engine lets go of it, and whatever is still listed
// is deleted when the program exits.
#include <string>

namespace TempPrintFiles {

// The prefix of a report's print file.
inline constexpr const char* kReportPrefix = "VPR";

// Creates a new empty file, mode 0600, in the temporary folder, its name
// beginning with the first three characters of prefix, held until it is
// deleted so that no other run removes it as a leftover; "" on failure.
std::string Create(const std::string& prefix);
// Deletes the file and forgets it; a failure to delete is ignored.
void Delete(const std::string& path);
// Deletes every file still listed (also run at exit).
void DeleteAll();
// Deletes the files with that prefix that an earlier run of this user,
// ended by a kill, left in the temporary folder; files a running program
// holds stay.
void RemoveLeftOver(const std::string& prefix);

}  // namespace TempPrintFiles
