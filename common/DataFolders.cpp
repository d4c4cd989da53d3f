/*
 * Builds the data folder paths from the platform's application data roots and moves the data files
 * of the older per-user folder into the shared one. MoveDataFiles calls rgbCopyFiles once per file
 * pattern, and each copy goes through CopyOne, which reads the whole source and replaces the
 * destination through a temporary file. A failed copy shows an Abort/Retry/Ignore box and acts on
 * the answer. FolderIsEmpty and MoveDataFiles report through WriteStartupLog, which forwards to a
 * sink held in a function-local static; lines written before SetStartupLog installs a sink are
 * dropped. TidyIniFile rewrites the settings file only when its blank lines change.
 */
#include "common/DataFolders.h"

#include "platform/FileModes.h"
#include "platform/Folders.h"
#include "platform/IniText.h"
#include "platform/MessageBoxes.h"
#include "platform/RegularFile.h"
#include "platform/RewrittenFile.h"

#include <QDesktopServices>
#include <QUrl>

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <cerrno>
#include <strings.h>

namespace DataFolders {
namespace {

// The sink is a function-local static, so it is built on first use and stays empty, dropping every
// line, until SetStartupLog fills it.
LogSink& logSink() {
    static LogSink sink;
    return sink;
}

// "" becomes "/", "a" becomes "a/", and "a/" is returned unchanged.
std::string WithSlash(std::string path) {
    if (path.empty() || path.back() != '/') path.push_back('/');
    return path;
}

// The search resumes after the inserted text, so one pass never rescans a replacement;
// "\r\n\r\n\r\n" with "\r\n\r\n" replaced by "\r\n" gives "\r\n\r\n", not "\r\n".
std::string ReplaceAll(std::string text, const std::string& what, const std::string& with) {
    for (std::size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += with.size())
        text.replace(at, what.size(), with);
    return text;
}

// The short error box of the copy routines.
platform::Answer ShowCopyError(int number, const std::string& description,
                               const std::string& procedure) {
    // For the copy routines this reads "Error 75: Path/File access error", a CR LF, then "in
    // Module DataFolders procedure rgbCopyFiles.".
    const std::string text = "Error " + std::to_string(number) + ": " + description + "\r\n" +
                             "in Module DataFolders procedure " + procedure + ".";
    return platform::ShowBox(text, platform::Buttons::AbortRetryIgnore, platform::Icon::Critical,
                             "Error");
}

// Copies one file over the destination through a temporary file, so a
// failed copy never leaves half a file, and leaves the copy writable. The
// copy is made writable before it takes the name: once it has it, another
// member of the shared folder can put a link to a private file there, and
// a change of mode by name would go to that file.
bool CopyOne(const std::string& from, const std::string& to) {
    const auto bytes = platform::ReadWholeFile(from);
    // An unreadable source counts as a failed copy, so the caller's error box covers it as well.
    if (!bytes) return false;
    return platform::RewrittenFile(to, platform::RewrittenFile::Use::ReplaceOnly).Replace(*bytes, S_IWUSR);
}

}  // namespace

std::string DataPath() {
    return platform::folders::CommonAppDataRoot() + "/Quorvane Software/" + kApplicationTitle;
}

std::string OldDataPath() { return platform::folders::UserAppDataRoot() + "/" + kApplicationTitle; }

// Only the two ids 35 and 26 are known; any other id gives "".
std::string GetFolderPath(int folderId) {
    if (folderId == kCommonAppData) return platform::folders::CommonAppDataRoot();
    if (folderId == kUserAppData) return platform::folders::UserAppDataRoot();
    return "";
}

// "abc\0def" gives "abc"; a text with no NUL comes back whole, since find returns npos and substr
// takes everything.
std::string TrimNull(const std::string& text) { return text.substr(0, text.find('\0')); }

bool FolderExists(const std::string& path) { return !path.empty() && platform::folders::FolderExists(path); }

bool CreateFolder(const std::string& path) { return !path.empty() && platform::files::MakeFolder(path); }

bool FolderIsEmpty(const std::string& path) {
    DIR* dir = ::opendir(WithSlash(path).c_str());
    // A folder that cannot be opened counts as empty.
    if (dir == nullptr) return true;
    std::string found;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.empty() || name.front() == '.') continue;  // ".", ".." and hidden entries
        // This run's own start-up log is skipped, so writing it never makes the folder look used.
        if (::strcasecmp(name.c_str(), "StartupLog.txt") == 0) continue;
        found = name;
        break;
    }
    ::closedir(dir);
    if (found.empty()) return true;
    WriteStartupLog("Application data folder not empty. found - " + found);
    return false;
}

void MoveDataFiles(bool skipSettings) {
    const std::string source = WithSlash(OldDataPath());
    const std::string destination = WithSlash(DataPath());
    // An Abort inside rgbCopyFiles ends only that pattern with 0; the patterns after it are still
    // copied.
    std::int32_t count = rgbCopyFiles(source, destination, "*.txt", "StartupLog.txt");
    if (!skipSettings) count += rgbCopyFiles(source, destination, "*.ini");
    count += rgbCopyFiles(source, destination, "*.dat");
    count += rgbCopyFiles(source, destination, "*.log");
    count += rgbCopyFiles(source, destination, "*.csv");
    // The destination already ends in "/", so the line reads like "12 files copied to .../Quorvane
    // Verasco/".
    WriteStartupLog(std::to_string(count) + " files copied to " + destination);
}

std::int32_t rgbCopyFiles(const std::string& source, const std::string& destination,
                          const std::string& pattern, const std::string& skipName) {
    DIR* dir = ::opendir(WithSlash(source).c_str());
    if (dir == nullptr) return 0;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = TrimNull(entry->d_name);
        if (name.empty() || name.front() == '.') continue;
        if (::fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) != 0) continue;
        if (!skipName.empty() && ::strcasecmp(name.c_str(), skipName.c_str()) == 0) continue;
        if (!platform::folders::FileExists(WithSlash(source) + name)) continue;
        names.push_back(name);
    }
    ::closedir(dir);

    // All names are gathered and the listing closed before any copy, so no copy or error box runs
    // while the directory is open.
    std::int32_t count = 0;
    for (const auto& name : names) {
        // An existing file of the same name in another letter case is the
        // one replaced, so no twin appears beside it.
        const std::string to = platform::folders::ResolveCaseBlind(destination, name);
        // Retry runs the copy again; Ignore leaves the file uncopied, yet it is still counted
        // below.
        while (!CopyOne(WithSlash(source) + name, to)) {
            const platform::Answer answer = ShowCopyError(75, "Path/File access error", "rgbCopyFiles");
            if (answer == platform::Answer::Abort) return 0;
            if (answer == platform::Answer::Ignore) break;
        }
        ++count;
    }
    return count;
}

void TidyIniFile(const std::string& path) {
    if (path.empty()) return;
    platform::RewrittenFile file(path);
    const auto text = file.Read();
    // A file with no section header after a line break is left alone.
    if (!text || text->find("\r\n[") == std::string::npos) return;
    std::string tidy = *text;
    while (tidy.find("\r\n\r\n") != std::string::npos) tidy = ReplaceAll(tidy, "\r\n\r\n", "\r\n");
    // A header on the very first line has no CR LF before it and gets no blank line.
    tidy = ReplaceAll(tidy, "\r\n[", "\r\n\r\n[");
    // An unchanged text is not written back, so the file stays untouched.
    if (tidy != *text) file.Replace(tidy);
}

std::int32_t ShowFileProperties(const std::string& path) {
    if (!platform::folders::FolderExists(path) && !platform::folders::FileExists(path)) return 2;
    const bool opened =
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromLocal8Bit(path.c_str())));
    // 42 is simply a value above 32, which the header treats as success; 2 means the path was
    // neither folder nor file.
    return opened ? 42 : 0;
}

void SetStartupLog(LogSink sink) { logSink() = std::move(sink); }

void WriteStartupLog(const std::string& line) {
    // An empty std::function is false here, which is what drops the lines until a sink is set.
    if (logSink()) logSink()(line);
}

}  // namespace DataFolders
