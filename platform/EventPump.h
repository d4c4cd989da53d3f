#pragma once
// "Pump pending messages": lets queued events (serial data, datagrams,
// timers, window messages) run now, nested inside the caller.
namespace platform {

void PumpPendingMessages();

}  // namespace platform
