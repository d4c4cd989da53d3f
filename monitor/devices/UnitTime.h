#pragma once
// Time texts and stamps the drivers put into line state and unit commands.
#include "platform/Clock.h"

#include <cstdint>
#include <string>

namespace devices {

// "Hh:Nnam/pm": two-digit hour of the 12-hour clock, two-digit minutes,
// "am" or "pm" ("09:05pm", "12:00am").
std::string CallTimeText(int hour24, int minute);
std::string CallTimeText(const platform::LocalDateTime& t);
// The unit clock's "mmddhhnn": month, day, hour 00-23, minute.
std::string UnitClockDigits(const platform::LocalDateTime& t);
// Whole seconds since local midnight, rounded.
std::int32_t RoundedSecondsSinceMidnight(const platform::LocalDateTime& t);

}  // namespace devices

namespace devices {
// Date and time as an error report prints them: "1/15/2026 10:30:05 PM".
std::string ErrorDateTime(const platform::LocalDateTime& t);
}  // namespace devices
