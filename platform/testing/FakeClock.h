#pragma once
// A clock for tests: time stands still until the test moves it; waits move
// it by their length (pumping events once for a pumping wait), so code that
// pauses runs at full speed.
#include "platform/Clock.h"

namespace platform::testing {

class FakeClock final : public Clock {
public:
    FakeClock();
    ~FakeClock() override;

    LocalDateTime Now() const override { return now_; }
    std::int64_t TickMs() const override { return tick_; }
    void WaitPumping(int ms) override;
    void Sleep(int ms) override { Advance(ms > 0 ? ms : 0); }

    void Set(const LocalDateTime& now) { now_ = now; }
    void Set(int year, int month, int day, int hour, int minute, int second, int ms = 0);
    // Moves both the wall time and the tick on by ms.
    void Advance(std::int64_t ms);

    std::int64_t totalWaitedMs() const { return waited_; }

private:
    LocalDateTime now_;
    std::int64_t tick_ = 1000000;
    std::int64_t waited_ = 0;
};

}  // namespace platform::testing
