#pragma once
// A clock for tests: time stands still until the test moves it; waits move
// it by their length (pumping events once for a pumping wait), so code that
// pauses runs at full speed.
#include "platform/Clock.h"

#include <atomic>
#include <string>

namespace platform::testing {

class FakeClock final : public Clock {
public:
    FakeClock();
    ~FakeClock() override;

    LocalDateTime Now() const override { return now_; }
    std::int64_t TickMs() const override { return tick_; }
    void WaitPumping(int ms) override;
    void Sleep(int ms) override { Advance(ms > 0 ? ms : 0); }

    void Set(const LocalDateTime& now);
    void Set(int year, int month, int day, int hour, int minute, int second, int ms = 0);
    // Moves both the wall time and the tick on by ms.
    void Advance(std::int64_t ms);
    // The wall time then follows that zone's rules as the clock moves on,
    // daylight-saving jumps included ("America/New_York"); "" (the start)
    // means no zone: the wall time moves exactly as the tick. A wall time
    // set in the hour a zone repeats is its first occurrence.
    void SetTimeZone(const std::string& ianaId);

    std::int64_t totalWaitedMs() const { return waited_; }

private:
    void ShowUtc();

    LocalDateTime now_;
    std::string zone_;
    // With a zone: the moment itself, in ms since 1970 UTC, so a time in a
    // repeated hour stays the one it was.
    std::int64_t utcMs_ = 0;
    // Read by a serial port's thread too.
    std::atomic<std::int64_t> tick_{1000000};
    std::int64_t waited_ = 0;
};

}  // namespace platform::testing
