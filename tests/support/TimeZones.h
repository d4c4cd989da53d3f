#pragma once
// Time zones a test makes for the programs it starts (TZ), so a local time
// it needs (midnight soon, the small hours) comes when it runs.
#include <string>

namespace qvtest {

// The zone "QVT" with the offset east of Greenwich in seconds, as POSIX
// writes it (west positive).
std::string Zone(long offsetSeconds);
// The offset, within half a day either way, whose local clock reads
// secondsOfDay in `in` seconds from now.
long OffsetWhereItIs(long secondsOfDay, long in);

}  // namespace qvtest
