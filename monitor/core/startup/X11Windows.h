#pragma once
// Whether a top-level window with an exact title is open on the X display.
// With no X display (offscreen, no $DISPLAY) there is no such window.
#include <string>

namespace modMain {

bool TopLevelWindowExists(const std::string& title);

}  // namespace modMain
