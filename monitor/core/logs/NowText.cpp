/*
 * Formats a local date-time with LIB::LongDateTimeText, and the clock's current time through that
 * same formatter.
 */
#include "monitor/core/logs/NowText.h"

#include "common/DateTimeText.h"

namespace modMain {

std::string DateTimeText(const platform::LocalDateTime& t) { return LIB::LongDateTimeText(t); }

std::string NowText() { return DateTimeText(platform::clock().Now()); }

}  // namespace modMain
