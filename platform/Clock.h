#pragma once
// The one clock of the system: local wall time for stamps and call times,
// a monotonic millisecond tick for waits and elapsed times. Tests install a
// clock they can set; waits then finish at once by moving that clock on.
#include <cstdint>
#include <functional>

namespace platform {

struct LocalDateTime {
    int year = 2000;
    int month = 1;   // 1..12
    int day = 1;     // 1..31
    int hour = 0;    // 0..23
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    int dayOfWeek = 0;  // 0 = Sunday .. 6 = Saturday

    int SecondsSinceMidnight() const { return hour * 3600 + minute * 60 + second; }
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalDateTime Now() const = 0;
    // Milliseconds on a monotonic counter (the "tick count"). Asked from
    // any thread: a serial port's own thread stamps what arrives with it.
    virtual std::int64_t TickMs() const = 0;
    // Waits ms milliseconds while pending events keep being handled.
    virtual void WaitPumping(int ms) = 0;
    // Waits ms milliseconds without handling any event.
    virtual void Sleep(int ms) = 0;
};

// The clock in use; the system clock unless a test installed another.
Clock& clock();
// Installs a clock (not owned); nullptr restores the system clock.
void SetClock(Clock* replacement);

// Waits, handling events, until done() is true or ms milliseconds have
// passed on the clock in use; done() is asked before the wait and after
// every short pumping step (no spinning). True when done() became true.
bool WaitPumpingUntil(const std::function<bool()>& done, int ms);

}  // namespace platform
