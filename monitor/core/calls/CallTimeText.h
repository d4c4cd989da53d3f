#pragma once
// The date and time texts of the call log, the busy-lines log and the
// caller list.
#include "platform/Clock.h"

#include <string>

namespace calls {

// "mm/dd/yyyy", always with "/" whatever the locale: the readers take the
// parts by position.
std::string FormatCallDate(const platform::LocalDateTime& t);
// "Hh:Nnam/pm": two-digit hour of the twelve-hour clock, ":", two-digit
// minutes, "am" or "pm" (seven characters, 09:05pm).
std::string FormatCallTime(const platform::LocalDateTime& t);

}  // namespace calls
