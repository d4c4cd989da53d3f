#pragma once
// The one message the first status-bar panel shows. The Ethernet unit's
// "Can't Communicate With EL Box: Check EL IP Setting" stays until "Found EL
// Box" clears it: the panel is refreshed by many parts, and the user must
// see that the unit is missing until it is found.
#include <string>

namespace modMain {

void SetStatusText(const std::string& text);
// The held message; empty at start.
const std::string& GetStatusText();

}  // namespace modMain
