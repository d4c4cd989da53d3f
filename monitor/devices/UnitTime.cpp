/*
 * Formats local times for line state, unit clock commands and error reports, handing the 12-hour
 * and long date texts to LIB.
 */
#include "monitor/devices/UnitTime.h"

#include "common/DateTimeText.h"

#include <cstdio>

namespace devices {
namespace {

std::string TwoDigits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

}  // namespace

std::string CallTimeText(int hour24, int minute) { return LIB::CallTimeText(hour24, minute); }

std::string CallTimeText(const platform::LocalDateTime& t) { return LIB::CallTimeText(t); }

std::string UnitClockDigits(const platform::LocalDateTime& t) {
    // January 15 at 22:30 gives "01152230"; each part is zero-padded to two digits.
    return TwoDigits(t.month) + TwoDigits(t.day) + TwoDigits(t.hour) + TwoDigits(t.minute);
}

std::int32_t RoundedSecondsSinceMidnight(const platform::LocalDateTime& t) {
    // Rounds half up: 10:00:05.500 gives 36006.
    return t.SecondsSinceMidnight() + (t.millisecond >= 500 ? 1 : 0);
}

}  // namespace devices

namespace devices {

std::string ErrorDateTime(const platform::LocalDateTime& t) { return LIB::LongDateTimeText(t); }

}  // namespace devices
