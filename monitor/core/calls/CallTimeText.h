#pragma once
// The date and time texts of the call log, the busy-lines log and the
// caller list.
#include "platform/Clock.h"

#include <optional>
#include <string>

namespace calls {

// The time a unit, the LAN or the call log reported ("10:32pm", "9:05 AM",
// "21:05", "09:05pm"), as hour and minute; nullopt when the text is no time.
struct ClockTime {
    int hour = 0;  // 0..23
    int minute = 0;
};
std::optional<ClockTime> ParseCallTime(const std::string& text);

// "mm/dd/yyyy", always with "/" whatever the locale: the readers take the
// parts by position.
std::string FormatCallDate(const platform::LocalDateTime& t);
// The date "mm/dd/yyyy" of the day a call that began at callTime (its
// time text) started, it being now: today, or yesterday for a call that
// began more than twelve hours later in the day than now (it ran past
// midnight; a clock put back for the winter is an hour or so, and no call
// lasts half a day). Today for a time text that is no time.
std::string CallStartDate(const platform::LocalDateTime& now, const std::string& callTime);
// "Hh:Nnam/pm": two-digit hour of the twelve-hour clock, ":", two-digit
// minutes, "am" or "pm" (seven characters, 09:05pm).
std::string FormatCallTime(const platform::LocalDateTime& t);

}  // namespace calls
