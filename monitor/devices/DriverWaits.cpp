/*
 * Each wait raises the depth for as long as it runs, so Busy stays true while events pumped inside
 * it re-enter the driver, and nested waits stack their counts.
 */
#include "monitor/devices/DriverWaits.h"

#include "platform/Clock.h"
#include "platform/EventPump.h"

namespace devices {

class DriverWaits::Scope {
public:
    explicit Scope(int& depth) : depth_(depth) { ++depth_; }
    ~Scope() { --depth_; }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    int& depth_;
};

void DriverWaits::Pump() {
    const Scope scope(depth_);
    platform::PumpPendingMessages();
}

void DriverWaits::Pause(int ms) {
    const Scope scope(depth_);
    platform::clock().WaitPumping(ms);
}

bool DriverWaits::Until(const std::function<bool()>& done, int ms) {
    const Scope scope(depth_);
    bool ending = false;
    // The ending check is latched inside the predicate, so a wait that stops because the program
    // is ending returns false even though the predicate was met.
    const bool met = platform::WaitPumpingUntil([&] { return done() || (ending = ending_()); }, ms);
    return met && !ending;
}

}  // namespace devices
