#include "platform/Help.h"

#include "platform/Folders.h"

#include <QDesktopServices>
#include <QUrl>

namespace platform {

std::string HelpPagePath(int context) {
    const std::string page = context == 0 ? "index.html" : std::to_string(context) + ".html";
    return folders::ProgramFolder() + "/help/" + page;
}

void OpenHelpPage(int context) {
    const std::string path = HelpPagePath(context);
    if (!folders::FileExists(path)) return;
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromLocal8Bit(path.c_str())));
}

}  // namespace platform
