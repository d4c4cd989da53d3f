#include "platform/FileDialogs.h"

#include "platform/AnsiText.h"
#include "platform/Folders.h"
#include "platform/MessageBoxes.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QStandardPaths>
#include <QStringList>
#include <QTimer>
#include <QTreeView>

#include <algorithm>

namespace platform {

namespace {

// Qt's own dialog opens at 613x412 with its columns sized for sample texts
// ("128.88 GB", "mp3Folder"): a size of 371.25 KiB, a type such as "CSV
// document" or a long name are cut. This one opens larger, and as the
// folder's entries come in (Qt lists them on a thread of its own) each
// column of the file list takes the width its texts need, the dialog
// growing with them up to the screen's width.
class ColumnFit final : public QObject {
public:
    ColumnFit(QFileDialog& dialog, QTreeView& list) : QObject(&dialog), dialog_(dialog), list_(list) {
        later_.setSingleShot(true);
        later_.setInterval(0);
        connect(&later_, &QTimer::timeout, this, [this] { Fit(); });
        const QAbstractItemModel* model = list.model();
        for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
            connect(model, signal, this, [this] { later_.start(); });
        connect(model, &QAbstractItemModel::dataChanged, this, [this] { later_.start(); });
        connect(model, &QAbstractItemModel::layoutChanged, this, [this] { later_.start(); });
        connect(model, &QAbstractItemModel::modelReset, this, [this] { later_.start(); });
    }

private:
    void Fit() {
        QHeaderView* header = list_.header();
        const auto& view = static_cast<const QAbstractItemView&>(list_);
        int needed = 0;
        for (int c = 0; c < header->count(); ++c) {
            if (header->isSectionHidden(c)) continue;
            const int want = std::max(header->sectionSizeHint(c), view.sizeHintForColumn(c));
            if (header->sectionSize(c) < want) header->resizeSection(c, want);
            needed += std::max(header->sectionSize(c), want);
        }
        const int missing = needed - list_.viewport()->width();
        if (missing <= 0 || !list_.isVisible()) return;
        const QRect screen = dialog_.screen()->availableGeometry();
        QRect frame = dialog_.frameGeometry();
        const int width = std::min(dialog_.width() + missing, screen.width() - (frame.width() - dialog_.width()));
        dialog_.resize(width, dialog_.height());
        frame = dialog_.frameGeometry();
        if (frame.right() > screen.right()) dialog_.move(dialog_.x() - (frame.right() - screen.right()), dialog_.y());
    }

    QFileDialog& dialog_;
    QTreeView& list_;
    QTimer later_;
};

// Room for about 130 letters across and 36 lines, within the screen.
void OpenLarge(QFileDialog& dialog) {
    const QFontMetrics fm(dialog.font());
    const QSize screen = (dialog.screen() ? dialog.screen() : QGuiApplication::primaryScreen())->availableSize();
    dialog.resize(std::min(fm.averageCharWidth() * 130, screen.width() * 9 / 10),
                  std::min(fm.lineSpacing() * 36, screen.height() * 9 / 10));
    if (auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) new ColumnFit(dialog, *list);
}

QString StartFolder(const std::string& initialFolder) {
    // With no folder of the caller's, the user's documents, as a desktop
    // dialog starts.
    QString folder = QFile::decodeName(initialFolder.c_str());
    if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
    return folder;
}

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
        dialog.setDirectory(StartFolder(request.initialFolder));
        if (!request.fileName.empty()) dialog.selectFile(QFile::decodeName(request.fileName.c_str()));
        QString suffix = FromAnsi(request.defaultExtension);
        if (suffix.startsWith('.')) suffix.remove(0, 1);
        dialog.setDefaultSuffix(suffix);
        OpenLarge(dialog);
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

std::optional<std::string> AskOpenFileName(QWidget* owner, const std::string& title, const std::string& folder,
                                           const std::string& filter) {
    QFileDialog dialog(owner, FromAnsi(title));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(FromAnsi(filter));
    dialog.setDirectory(StartFolder(folder));
    OpenLarge(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    // The path is opened, not shown: it keeps the file system's bytes.
    return QFile::encodeName(dialog.selectedFiles().front()).toStdString();
}

std::string FileNameForTitle(const std::string& title, const std::string& extension) {
    std::string name;
    for (const char c : title) name.push_back(c == '/' ? '-' : c);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    if (name.empty()) name = "Report";
    return QFile::encodeName(FromAnsi(name)).toStdString() + extension;
}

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
