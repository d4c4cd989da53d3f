#pragma once
// The current date and time as the error boxes and the start-up log show
// them: "m/d/yyyy h:mm:ss AM" (US short date, 12-hour clock).
#include "platform/Clock.h"

#include <string>

namespace modMain {

std::string DateTimeText(const platform::LocalDateTime& t);
// DateTimeText of platform::clock().Now().
std::string NowText();

}  // namespace modMain
