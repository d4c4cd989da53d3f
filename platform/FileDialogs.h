#pragma once
// The file dialogs. Every request for a file name to write goes through one
// service, so tests can script the names a user gives; the real one is the
// desktop's file dialog. Titles and filters are Windows-1252 text; paths
// (the folder, the name, the answer) are the file system's own bytes, so a
// folder named in any script opens again as it was chosen. The desktop's
// dialogs open large enough for their file list to show each file's name,
// size, type and date whole, and widen for the files of the folder shown.
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QWidget;

namespace platform {

struct SaveDialogRequest {
    QWidget* owner = nullptr;  // the window the dialog belongs to (may be none)
    std::string title;
    // (label, pattern) pairs, the first one chosen at the start:
    // {"Text Files (*.txt)", "*.txt"}.
    std::vector<std::pair<std::string, std::string>> filters;
    std::string initialFolder;     // "" for the dialog's own choice
    std::string fileName;          // proposed name ("" for none)
    std::string defaultExtension;  // ".txt": added to a name given without one
};

class FileDialogService {
public:
    virtual ~FileDialogService() = default;
    // The full path the user confirmed, or nullopt after Cancel. The dialog
    // itself asks nothing about an existing file: see ConfirmReplace.
    virtual std::optional<std::string> AskSaveFileName(const SaveDialogRequest& request) = 0;
};

FileDialogService& fileDialogs();
// Installs a service (not owned); nullptr restores the desktop's dialog.
void SetFileDialogs(FileDialogService* replacement);

// The desktop's dialog for a file to read: the full path chosen, or nullopt
// after Cancel. filter: "Comma Delimited Files (*.csv *.CSV)", patterns of
// one kind per line.
std::optional<std::string> AskOpenFileName(QWidget* owner, const std::string& title, const std::string& folder,
                                           const std::string& filter);

// The name a save dialog proposes for a document titled title (Windows-1252
// text): the title without trailing blanks, "/" made "-", "Report" when
// there is none, and extension (".pdf"); in the file system's bytes.
std::string FileNameForTitle(const std::string& title, const std::string& extension);

// True when path may be written: it does not exist, or the user agreed in a
// box (titled title) to replace it.
bool ConfirmReplace(const std::string& path, const std::string& title);

// The name with defaultExtension (".txt") added when its last part has no
// extension of its own.
std::string WithDefaultExtension(const std::string& path, const std::string& defaultExtension);

}  // namespace platform
