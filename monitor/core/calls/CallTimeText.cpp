#include "monitor/core/calls/CallTimeText.h"

#include <cstdio>

namespace calls {

std::string FormatCallDate(const platform::LocalDateTime& t) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", t.month % 100, t.day % 100, t.year % 10000);
    return text;
}

std::string FormatCallTime(const platform::LocalDateTime& t) {
    const int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d%s", hour12, t.minute % 100, t.hour < 12 ? "am" : "pm");
    return text;
}

}  // namespace calls
