#pragma once
// The version code the windows compare to choose fonts and code paths, the
// development-environment test and bringing a window to the front.
#include <string>

class QWidget;

namespace WinVersion {

// The codes: 1 ("2000" or unknown), 2 ("98"), 3 ("XP", "Server 2003"), 8
// ("Vista", "Server 2008"), 9 ("Windows 7"), 10 ("Windows 8", "Server
// 2012"), 11 ("Windows 10", "Windows Server Technical").
inline constexpr int kNewest = 11;

// The code of a product name, tested in the fixed order "98", "2000",
// "Server 2003"/"XP", "Vista"/"Server 2008", "Windows 7", "Windows
// 8"/"Server 2012", "Windows 10"/"Windows Server Technical" (exact case);
// no hit gives 1.
int ClassifyProductName(const std::string& productName);
// Our platform reports the newest code, so the newest code paths run.
int GetWinVersion();
// The code in use; start-up stores GetWinVersion() here.
inline int WinVer = kNewest;

// True only for a developer's run: $QUORVANE_IN_IDE set to "1". The
// delivered programs, started normally, answer false.
bool InIDE();

// Shows the window (restored when minimised), raises and activates it.
// True when it is the active window afterwards or was already.
bool ForceForeground(QWidget* window);
// A program that runs once, started again: its window (when given and on
// the screen) comes to the front, and above it the modal window that holds
// it (a box, a preview), which the user must answer first.
void ShowRunningCopy(QWidget* window);

}  // namespace WinVersion
