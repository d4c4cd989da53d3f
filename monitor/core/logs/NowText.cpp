#include "monitor/core/logs/NowText.h"

#include <cstdio>

namespace modMain {

std::string DateTimeText(const platform::LocalDateTime& t) {
    const int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
    char text[40];
    std::snprintf(text, sizeof text, "%d/%d/%04d %d:%02d:%02d %s", t.month, t.day, t.year, hour12,
                  t.minute, t.second, t.hour < 12 ? "AM" : "PM");
    return text;
}

std::string NowText() { return DateTimeText(platform::clock().Now()); }

}  // namespace modMain
