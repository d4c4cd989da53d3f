/*
 * Makes TZ strings with fixed offsets, and picks the offset that puts a wanted local time at a
 * moment soon to come.
 */
#include "tests/support/TimeZones.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace qvtest {

std::string Zone(long offsetSeconds) {
    char text[32];
    const long a = std::labs(offsetSeconds);
    // POSIX counts west as positive, so 3600 east gives "QVT-01:00:00".
    std::snprintf(text, sizeof text, "QVT%c%02ld:%02ld:%02ld", offsetSeconds >= 0 ? '-' : '+', a / 3600,
                  a / 60 % 60, a % 60);
    return text;
}

long OffsetWhereItIs(long secondsOfDay, long in) {
    const long utc = static_cast<long>(std::time(nullptr) + in) % 86400;
    // C++ % keeps the sign, hence both corrections below. For midnight (0) with UTC reading 82800
    // at that moment, -82800 becomes 3600.
    long offset = (secondsOfDay - utc) % 86400;
    if (offset > 43200) offset -= 86400;
    if (offset <= -43200) offset += 86400;
    return offset;
}

}  // namespace qvtest
