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

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

}  // namespace

std::string CallTimeText(int hour24, int minute) { return LIB::CallTimeText(hour24, minute); }

std::string CallTimeText(const platform::LocalDateTime& t) { return LIB::CallTimeText(t); }

std::string UnitClockDigits(const platform::LocalDateTime& t) {
    return TwoDigits(t.month) + TwoDigits(t.day) + TwoDigits(t.hour) + TwoDigits(t.minute);
}

std::int64_t LocalStampMs(const platform::LocalDateTime& t) {
    return (DaysFromCivil(t.year, t.month, t.day) * 86400 + t.SecondsSinceMidnight()) * 1000 +
           t.millisecond;
}

std::int32_t RoundedSecondsSinceMidnight(const platform::LocalDateTime& t) {
    return t.SecondsSinceMidnight() + (t.millisecond >= 500 ? 1 : 0);
}

}  // namespace devices

namespace devices {

std::string ErrorDateTime(const platform::LocalDateTime& t) { return LIB::LongDateTimeText(t); }

}  // namespace devices
