#pragma once
// The waits of a unit driver that handle events: the unit's answers arrive
// inside them, and so may anything else the event loop carries, the
// program's end among it. While one runs, the driver is on the stack and
// its owner must keep it (Busy); a wait for an answer gives up once the
// program is ending, so a logout during the unit's set-up is not held up.
#include <functional>

namespace devices {

class DriverWaits {
public:
    // ending: the program's unload is due (the host says so).
    explicit DriverWaits(std::function<bool()> ending) : ending_(std::move(ending)) {}
    DriverWaits(const DriverWaits&) = delete;
    DriverWaits& operator=(const DriverWaits&) = delete;

    bool Busy() const { return depth_ > 0; }
    bool Ending() const { return ending_(); }

    // The events already waiting.
    void Pump();
    // ms, handling events (a pause the unit needs between writes).
    void Pause(int ms);
    // Until done() or ms have passed, handling events; false when the time
    // ran out or the program is ending first.
    bool Until(const std::function<bool()>& done, int ms);

private:
    class Scope;

    std::function<bool()> ending_;
    int depth_ = 0;
};

}  // namespace devices
