#include "common/DateTimeText.h"

#include <cstdio>

namespace LIB {
namespace {

int Hour12(int hour24) { return hour24 % 12 == 0 ? 12 : hour24 % 12; }

}  // namespace

std::string CallDateText(const platform::LocalDateTime& t) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", t.month % 100, t.day % 100, t.year % 10000);
    return text;
}

std::string MonthDayYearText(const platform::LocalDateTime& t) {
    static const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char text[16];
    std::snprintf(text, sizeof text, "%s %02d, %04d", kMonths[(t.month + 11) % 12], t.day % 100, t.year % 10000);
    return text;
}

std::string CallTimeText(int hour24, int minute) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d%s", Hour12(hour24) % 100, minute % 100,
                  hour24 < 12 ? "am" : "pm");
    return text;
}

std::string CallTimeText(const platform::LocalDateTime& t) { return CallTimeText(t.hour, t.minute); }

std::string LongDateTimeText(const platform::LocalDateTime& t) {
    char text[64];
    std::snprintf(text, sizeof text, "%d/%d/%04d %d:%02d:%02d %s", t.month, t.day, t.year,
                  Hour12(t.hour), t.minute, t.second, t.hour < 12 ? "AM" : "PM");
    return text;
}

}  // namespace LIB
