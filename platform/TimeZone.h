#pragma once
// The local time zone as mail headers state it.
namespace platform {

// Minutes to add to UTC to get the local time now (daylight saving time
// included when in force): 60 one hour east of UTC, -300 five hours west.
int LocalUtcOffsetMinutes();

}  // namespace platform
