/*
 * Takes the local offset now from localtime_r's tm_gmtoff, in whole minutes; 0 if conversion
 * fails.
 */
#include "platform/TimeZone.h"

#include <ctime>

namespace platform {

int LocalUtcOffsetMinutes() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (::localtime_r(&now, &local) == nullptr) return 0;
    return static_cast<int>(local.tm_gmtoff / 60);
}

}  // namespace platform
