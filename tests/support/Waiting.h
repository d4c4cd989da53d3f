#pragma once
// Waits that give the program the time a busy machine takes, with a bound:
// a test waits for the condition it needs, never for a fixed while.
#include <functional>

namespace qvtest {

// Processes events until done() holds or ms pass; true when it held.
bool WaitFor(const std::function<bool()>& done, int ms);
// Processes events for ms, false as soon as held() stops holding.
bool HoldsFor(const std::function<bool()>& held, int ms);

}  // namespace qvtest
