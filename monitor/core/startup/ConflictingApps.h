#pragma once
// Two outside utilities of the Ethernet units ("ELPopup", "ELConfig") hold
// the units' port; the monitor must not run beside them.
#include <functional>
#include <string>

namespace modMain {

using WindowFinder = std::function<bool(const std::string& title)>;

// Asks, with a Retry/Cancel box per utility, until neither window is open
// or the user cancels. True when start-up must end.
bool CheckConflictingApps(const WindowFinder& windowExists);

}  // namespace modMain
