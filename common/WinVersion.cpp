#include "common/WinVersion.h"

#include <QApplication>
#include <QWidget>

#include <cstdlib>
#include <cstring>

namespace WinVersion {

int ClassifyProductName(const std::string& productName) {
    const auto has = [&](const char* text) { return productName.find(text) != std::string::npos; };
    if (has("98")) return 2;
    if (has("2000")) return 1;
    if (has("Server 2003") || has("XP")) return 3;
    if (has("Vista") || has("Server 2008")) return 8;
    if (has("Windows 7")) return 9;
    if (has("Windows 8") || has("Server 2012")) return 10;
    if (has("Windows 10") || has("Windows Server Technical")) return 11;
    return 1;
}

int GetWinVersion() { return kNewest; }

bool InIDE() {
    const char* flag = std::getenv("QUORVANE_IN_IDE");
    return flag != nullptr && std::strcmp(flag, "1") == 0;
}

namespace {

void ShowRaiseActivate(QWidget* window) {
    if (window->isMinimized()) window->showNormal();
    else window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace

bool ForceForeground(QWidget* window) {
    if (window == nullptr) return false;
    if (window->isActiveWindow() && !window->isMinimized()) return true;
    ShowRaiseActivate(window);
    return window->isActiveWindow() || window->isVisible();
}

// Our idea of the active window lags the window manager's (the user may
// have clicked into another program a moment ago), so the window manager
// is asked whatever we believe.
void ShowRunningCopy(QWidget* window) {
    if (window && window->isVisible()) ShowRaiseActivate(window);
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != window) ShowRaiseActivate(modal);
}

}  // namespace WinVersion
