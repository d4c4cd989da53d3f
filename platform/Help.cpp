#include "platform/Help.h"

#include "platform/Folders.h"

#include <QDesktopServices>
#include <QUrl>

namespace platform {
namespace {

HelpOpener& installedOpener() {
    static HelpOpener opener;
    return opener;
}

std::string HelpFolder() { return folders::ProgramFolder() + "/help/"; }

bool Open(const std::string& path) {
    if (!folders::FileExists(path)) return false;
    if (installedOpener()) return installedOpener()(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromLocal8Bit(path.c_str())));
}

}  // namespace

std::string HelpPagePath(int context) { return HelpFolder() + std::to_string(context) + ".html"; }

bool OpenHelpPage(int context) { return Open(HelpPagePath(context)); }

std::string HelpTopicPath(HelpTopic topic) {
    switch (topic) {
        case HelpTopic::Contents: return HelpFolder() + "contents.html";
        case HelpTopic::Search: return HelpFolder() + "search.html";
        case HelpTopic::Default: break;
    }
    return HelpFolder() + "index.html";
}

bool OpenHelpTopic(HelpTopic topic) { return Open(HelpTopicPath(topic)); }

void SetHelpOpener(HelpOpener opener) { installedOpener() = std::move(opener); }

}  // namespace platform
