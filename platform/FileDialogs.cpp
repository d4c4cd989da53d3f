#include "platform/FileDialogs.h"

#include "platform/AnsiText.h"
#include "platform/Folders.h"
#include "platform/MessageBoxes.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QStandardPaths>
#include <QStringList>

namespace platform {

namespace {

class DesktopFileDialogs final : public FileDialogService {
public:
    std::optional<std::string> AskSaveFileName(const SaveDialogRequest& request) override {
        QFileDialog dialog(request.owner, FromAnsi(request.title));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // The caller asks about an existing file itself, in its own words.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        QStringList filters;
        for (const auto& [label, pattern] : request.filters) {
            // The label usually shows the pattern already.
            const QString text = FromAnsi(label);
            filters << (text.contains('(') ? text : text + " (" + FromAnsi(pattern) + ")");
        }
        dialog.setNameFilters(filters);
        // With no folder of the caller's, the user's documents, as a desktop
        // save dialog starts.
        QString folder = QFile::decodeName(request.initialFolder.c_str());
        if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
        dialog.setDirectory(folder);
        if (!request.fileName.empty()) dialog.selectFile(QFile::decodeName(request.fileName.c_str()));
        QString suffix = FromAnsi(request.defaultExtension);
        if (suffix.startsWith('.')) suffix.remove(0, 1);
        dialog.setDefaultSuffix(suffix);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
        return QFile::encodeName(dialog.selectedFiles().front()).toStdString();
    }
};

FileDialogService* installed = nullptr;

}  // namespace

FileDialogService& fileDialogs() {
    static DesktopFileDialogs desktop;
    return installed != nullptr ? *installed : desktop;
}

void SetFileDialogs(FileDialogService* replacement) { installed = replacement; }

bool ConfirmReplace(const std::string& path, const std::string& title) {
    if (!folders::FileExists(path)) return true;
    return ShowBox(ToAnsi(QFile::decodeName(path.c_str())) + " already exists.\r\nDo you want to replace it?", Buttons::YesNo,
                   Icon::Exclamation, title, 1) == Answer::Yes;
}

std::string WithDefaultExtension(const std::string& path, const std::string& defaultExtension) {
    if (path.empty() || defaultExtension.empty()) return path;
    const auto slash = path.rfind('/');
    const std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
    if (last.empty() || last.find('.') != std::string::npos) return path;
    return path + (defaultExtension.front() == '.' ? "" : ".") + defaultExtension;
}

}  // namespace platform
