#pragma once

namespace modDoEvents {

// Handles the pending events once when there are any; returns at once
// otherwise.
void DoEventsIfInput();

}  // namespace modDoEvents
