/*
 * Keeps start-up from going on while a window with one of two given titles is open. For each title
 * in turn it checks the window and, while the window is still there, shows a Retry/Cancel box:
 * Retry checks again, and Cancel ends the whole check.
 */
#include "monitor/core/startup/ConflictingApps.h"

#include "platform/MessageBoxes.h"

namespace modMain {
namespace {

// True when the user cancelled.
bool WaitUntilClosed(const WindowFinder& windowExists, const std::string& app) {
    const std::string title = "Quorvane Verasco";
    const std::string text = title + " detected that " + app + " is running.\r\n"
                             "\r\n"
                             "Close " + app + " and then click \"Retry\" or\r\n"
                             "Click \"Cancel\" and " + title + " will close.";
    while (windowExists(app)) {
        const platform::Answer answer = platform::ShowBox(text, platform::Buttons::RetryCancel,
                                                          platform::Icon::Critical, title);
        if (answer == platform::Answer::Cancel) return true;
    }
    return false;
}

}  // namespace

bool CheckConflictingApps(const WindowFinder& windowExists) {
    // The second title is checked only when the first was not cancelled. A true answer from either
    // check ends start-up.
    return WaitUntilClosed(windowExists, "ELPopup") || WaitUntilClosed(windowExists, "ELConfig");
}

}  // namespace modMain
