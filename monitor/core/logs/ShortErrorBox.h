#pragma once
// The short error box of the monitor's trapped procedures: "Error n:
// description", where it happened, the line, and the two clipboard lines;
// Abort, Retry, Ignore.
#include "platform/MessageBoxes.h"

#include <string>

namespace modMain {

// where: the location line ("in Form AreaDial procedure dialBtn_Click.").
platform::Answer ShortErrorBox(int number, const std::string& description, const std::string& where, int line);

}  // namespace modMain
