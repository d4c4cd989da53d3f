/*
 * Builds the paths of help pages in the help folder beside the program and opens an existing page,
 * through an installed opener or else the desktop's. A page that exists but fails to open is named
 * in a message box. The boxes' Help buttons are wired to these pages by UseHelpInBoxes.
 */
#include "platform/Help.h"

#include "platform/AnsiText.h"
#include "platform/DesktopOpener.h"
#include "platform/Folders.h"
#include "platform/MessageBoxes.h"

#include <QUrl>

namespace platform {
namespace {

// A function-local static, so it exists on first use; while it is empty, Open falls back to the
// desktop's opener.
HelpOpener& installedOpener() {
    static HelpOpener opener;
    return opener;
}

std::string HelpFolder() { return folders::ProgramFolder() + "/help/"; }

// A desktop without a program to open pages says nothing itself: the user
// learns which page did not open.
void NotOpened(const QString& page) {
    ShowBox("The help page could not be opened:\r\n" + ToAnsi(page), Buttons::OK, Icon::Exclamation, "Help");
}

bool Open(const std::string& path) {
    // A missing page returns false with no box.
    if (!folders::FileExists(path)) return false;
    const QString page = QString::fromLocal8Bit(path.c_str());
    const bool opened = installedOpener() ? installedOpener()(path)
                                          : StartDesktopOpener(QUrl::fromLocalFile(page), [page] { NotOpened(page); });
    // A false answer from either opener shows the box at once; a later desktop failure comes
    // through the callback instead.
    if (!opened) NotOpened(page);
    return opened;
}

}  // namespace

// For example, context 12 gives <program folder>/help/12.html.
std::string HelpPagePath(int context) { return HelpFolder() + std::to_string(context) + ".html"; }

bool OpenHelpPage(int context) { return Open(HelpPagePath(context)); }

std::string HelpTopicPath(HelpTopic topic) {
    switch (topic) {
        case HelpTopic::Contents: return HelpFolder() + "contents.html";
        case HelpTopic::Search: return HelpFolder() + "search.html";
        // Default, and any value outside the named cases, leads to index.html.
        case HelpTopic::Default: break;
    }
    return HelpFolder() + "index.html";
}

bool OpenHelpTopic(HelpTopic topic) { return Open(HelpTopicPath(topic)); }

void UseHelpInBoxes() {
    // The result of opening the page is dropped here.
    SetBoxHelp([](int context) { OpenHelpPage(context); });
}

void SetHelpOpener(HelpOpener opener) { installedOpener() = std::move(opener); }

}  // namespace platform
