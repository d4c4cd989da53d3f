#pragma once
// What the unit driver the main window holds does to the window: its status
// texts in the first panel, the mouse pointer back to the default after a
// wait, and the unit's block list to whoever asked for it. The logs are the
// drivers' own.
#include "monitor/devices/DriverHost.h"

#include <functional>
#include <string>

namespace mainwindow {

class fMain;

class WindowDriverHost final : public devices::DriverHost {
public:
    explicit WindowDriverHost(fMain& window) : window_(window) {}

    // A serial unit's text goes straight into the panel; an Ethernet unit's
    // through the one status holder, which keeps the unit's missing message
    // in view until the unit is found.
    void ShowStatus(const std::string& text) override;
    void ResetMousePointer() override;
    void SetBlockListText(const std::string& text) override;

private:
    fMain& window_;
};

// Where a unit's block list goes while the settings dialog asks for it
// (the dialog's list box); empty when nobody asks.
inline std::function<void(const std::string&)>& BlockListSink() {
    static std::function<void(const std::string&)> sink;
    return sink;
}

// The text through the one status holder, and the first panel showing what
// the holder keeps, at once.
void ShowHeldStatus(fMain& window, const std::string& text);

}  // namespace mainwindow
