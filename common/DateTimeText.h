#pragma once
// The date and time texts the programs write into their files and boxes.
// Always with "/" and ":" whatever the locale: the readers take the parts by
// position.
#include "common/ParseDateMDY.h"
#include "platform/Clock.h"

#include <optional>
#include <string_view>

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

// A text that reads as a date, as people and programs write them:
// "3/14/2026", "03-14-26", "2026-03-14", "Mar 14, 2026", "14 March 2026",
// each optionally followed by a time ("15:04", "3:04:05 PM", "10:00am").
struct ReadDate {
    CalendarDate date;
    bool hasTime = false;
    int hour = 0, minute = 0, second = 0;
};
std::optional<ReadDate> ReadDateText(std::string_view text);
// The short date "3/14/2026", with " 3:04:05 PM" when the date had a time.
std::string ShortDateText(const ReadDate& date);

}  // namespace LIB
