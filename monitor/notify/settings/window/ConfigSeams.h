#pragma once
// What the settings dialog asks of the desktop: questions, the colour
// dialog, the folder browser, the user's editor, this PC's address and the
// serial ports. Each hook is filled once, by the one part that owns it (a
// second filling is refused); each may be left empty: nothing happens then
// (a question counts as cancelled), so tests script only what they need;
// UseDesktopDialogs fills the empty ones with the real desktop.
#include "monitor/mainwindow/Seam.h"
#include "platform/Desktop.h"

#include <QPoint>

#include <cstdint>
#include <optional>
#include <string>

class QWidget;

namespace platform {
class PortProbe;
}

namespace settingsdialog {

struct ConfigSeams {
    // This PC's address on the LAN ("" when unknown).
    mainwindow::Seam<std::string()> LocalIP{"LocalIP"};
    // A one-line question at a place on the screen (pixels); nullopt when
    // cancelled.
    mainwindow::Seam<std::optional<std::string>(QWidget* owner, const std::string& prompt, const std::string& title,
                                                const std::string& defaultAnswer, QPoint at)>
        InputBox{"InputBox"};
    // The colour dialog starting at a colour (red + 256 * green + 65536 *
    // blue); nullopt when cancelled.
    mainwindow::Seam<std::optional<std::int32_t>(QWidget* owner, std::int32_t start)> ChooseColour{"ChooseColour"};
    // A folder of the network's shared folders; nullopt when cancelled.
    mainwindow::Seam<std::optional<std::string>(QWidget* owner, const std::string& title, const std::string& start)>
        BrowseFolder{"BrowseFolder"};
    // A text file opened in the user's editor; false when none could
    // start. failed runs later when the desktop could not open it after all.
    mainwindow::Seam<bool(const std::string& path, platform::OpenFailed failed)> OpenInEditor{"OpenInEditor"};
    // The serial ports' probe (not owned); the machine's devices when null.
    platform::PortProbe* Ports = nullptr;
};

// The desktop's dialogs, editor and network address in the seams that
// are still empty; the program calls it, tests script their own.
void UseDesktopDialogs(ConfigSeams& seams);

}  // namespace settingsdialog
