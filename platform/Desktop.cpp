/*
 * Checks addresses and local paths, then hands them to the desktop opener unless a test installed
 * its own opener for addresses or folders; those openers live in function-local statics that stay
 * empty until set.
 */
#include "platform/Desktop.h"

#include "platform/DesktopOpener.h"
#include "platform/MessageBoxes.h"

#include <QFileInfo>
#include <QUrl>

namespace platform {
namespace {

UrlOpener& installedOpener() {
    static UrlOpener opener;
    return opener;
}

FolderOpener& installedFolderOpener() {
    static FolderOpener opener;
    return opener;
}

}  // namespace

bool IsOpenableUrl(const std::string& url) {
    // StrictMode rejects text that is not a validly percent-encoded address.
    const QUrl parsed = QUrl::fromEncoded(QByteArray::fromStdString(url), QUrl::StrictMode);
    if (!parsed.isValid()) return false;
    const QString scheme = parsed.scheme().toLower();
    if (scheme == "mailto") return !parsed.path().isEmpty();
    return (scheme == "http" || scheme == "https") && !parsed.host().isEmpty();
}

bool OpenUrl(const std::string& url, OpenFailed failed) {
    if (!IsOpenableUrl(url)) return false;
    // A test's opener decides the result alone, and failed never runs.
    if (installedOpener()) return installedOpener()(url);
    return StartDesktopOpener(QUrl::fromEncoded(QByteArray::fromStdString(url), QUrl::StrictMode), std::move(failed));
}

void SetUrlOpener(UrlOpener opener) { installedOpener() = std::move(opener); }

bool OpenFolder(const std::string& path, OpenFailed failed) {
    const QString folder = QString::fromLocal8Bit(path.c_str());
    if (path.empty() || !QFileInfo(folder).isDir()) return false;
    if (installedFolderOpener()) return installedFolderOpener()(path);
    return StartDesktopOpener(QUrl::fromLocalFile(folder), std::move(failed));
}

void SetFolderOpener(FolderOpener opener) { installedFolderOpener() = std::move(opener); }

void OpenFolderOrSay(const std::string& path, const std::string& text, const std::string& title) {
    // One lambda serves both paths: it runs at once when OpenFolder returns false, or later
    // through failed after a true return.
    const auto notShown = [text, title] { ShowBox(text, Buttons::OK, Icon::Exclamation, title); };
    if (!OpenFolder(path, notShown)) notShown();
}

bool OpenFile(const std::string& path, OpenFailed failed) {
    const QString file = QString::fromLocal8Bit(path.c_str());
    if (path.empty() || !QFileInfo(file).isFile()) return false;
    // No test opener is consulted for files.
    return StartDesktopOpener(QUrl::fromLocalFile(file), std::move(failed));
}

}  // namespace platform
