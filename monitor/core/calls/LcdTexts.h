#pragma once
// The dates and times the LCD view shows, and the alerts with it.
#include "platform/Clock.h"

#include <string>

namespace calls {

std::string IdleLcdTime(const platform::LocalDateTime& now);   // "mmm d   h:mm am/pm"
std::string IdleLcdDate(const platform::LocalDateTime& now);   // "mmm d"
// From the list's " Date          Time " cell ("mm/dd   Hh:Nnam"): "Mmm d   h:mm am".
std::string RowLcdTime(const std::string& dateTimeCell);

}  // namespace calls
