#pragma once
// The date and time texts the programs write into their files and boxes.
// Always with "/" and ":" whatever the locale: the readers take the parts by
// position.
#include "platform/Clock.h"

#include <string>

namespace LIB {

// "mm/dd/yyyy".
std::string CallDateText(const platform::LocalDateTime& t);
// "Hh:Nnam/pm": two-digit hour of the twelve-hour clock, ":", two-digit
// minutes, "am" or "pm" (seven characters, "09:05pm").
std::string CallTimeText(int hour24, int minute);
std::string CallTimeText(const platform::LocalDateTime& t);
// "Mar 14, 2024": the date a stamp of the alerts and a contact's last call
// made from a call carry.
std::string MonthDayYearText(const platform::LocalDateTime& t);
// "3/14/2024 3:04:05 PM", the general date of error reports and log lines.
std::string LongDateTimeText(const platform::LocalDateTime& t);

}  // namespace LIB
