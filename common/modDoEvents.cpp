#include "common/modDoEvents.h"

#include "platform/EventPump.h"

namespace modDoEvents {

// Handling the queue when it is empty costs nothing, so "when there is
// input" needs no test of its own.
void DoEventsIfInput() { platform::PumpPendingMessages(); }

}  // namespace modDoEvents
