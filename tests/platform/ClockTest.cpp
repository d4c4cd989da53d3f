/*
 * Exercises the clock service in two ways. A fake replaces it for as long as the fake lives, and
 * the real system clock is used directly. Now() gives the wall time, TickMs() gives a monotonic
 * millisecond tick, and the waits pump the event loop while they wait. The fake's waits move its
 * time forward instead of blocking, so deadline loops end at exact tick values.
 */
#include "platform/Clock.h"
#include "platform/EventPump.h"
#include "platform/testing/FakeClock.h"

#include <QTimer>
#include <gtest/gtest.h>

using namespace platform;
namespace fake = platform::testing;

namespace {

TEST(FakeClock, MovesAcrossMidnightMonthAndYear) {
    fake::FakeClock clock;
    // Constructing the fake is enough to make platform::clock() return it.
    EXPECT_EQ(&platform::clock(), &clock);
    // 23:59:59.500 plus 600 ms gives 00:00:00.100 on the next day, which crosses the day, the
    // month and the year.
    clock.Set(2026, 12, 31, 23, 59, 59, 500);
    const auto tick = clock.TickMs();
    clock.Advance(600);
    const LocalDateTime now = clock.Now();
    EXPECT_EQ(now.year, 2027);
    EXPECT_EQ(now.month, 1);
    EXPECT_EQ(now.day, 1);
    EXPECT_EQ(now.hour, 0);
    EXPECT_EQ(now.second, 0);
    EXPECT_EQ(now.millisecond, 100);
    EXPECT_EQ(now.dayOfWeek, 5);  // a Friday
    EXPECT_EQ(clock.TickMs() - tick, 600);
}

TEST(FakeClock, NoDaylightSavingJumps) {
    ::setenv("TZ", "America/New_York", 1);
    ::tzset();
    fake::FakeClock clock;
    // New York skips 02:00 that night, but a fake without a zone ignores the process TZ, so 01:59
    // plus two minutes reads 02:01.
    clock.Set(2026, 3, 8, 1, 59, 0);
    clock.Advance(120000);
    EXPECT_EQ(clock.Now().hour, 2);
    EXPECT_EQ(clock.Now().minute, 1);
    ::unsetenv("TZ");
    ::tzset();
}

// With a zone the wall time jumps as that zone's clocks do, while the tick
// moves by the time that really passed.
TEST(FakeClock, ZoneGivesTheDaylightSavingJumps) {
    fake::FakeClock clock;
    clock.SetTimeZone("America/New_York");
    clock.Set(2026, 3, 8, 1, 59, 0);
    const std::int64_t tick = clock.TickMs();
    clock.Advance(120000);
    // With the zone, 01:59 plus two minutes jumps over the missing hour to 03:01, while the tick
    // still moves only 120000 ms.
    EXPECT_EQ(clock.Now().hour, 3);
    EXPECT_EQ(clock.Now().minute, 1);
    EXPECT_EQ(clock.TickMs() - tick, 120000);
    // 01:59 comes twice that night; set, it is the first (daylight) one.
    clock.Set(2026, 11, 1, 1, 59, 0);
    clock.Advance(120000);
    EXPECT_EQ(clock.Now().hour, 1);
    EXPECT_EQ(clock.Now().minute, 1);
    // From the daylight 01:01, one real hour later is the second, standard-time 01:01; one more
    // hour reads 02:01.
    clock.Advance(3600000);
    EXPECT_EQ(clock.Now().hour, 2);
    EXPECT_EQ(clock.Now().minute, 1);
    // An empty zone returns the fake to plain arithmetic without jumps.
    clock.SetTimeZone("");
    clock.Set(2026, 3, 8, 1, 59, 0);
    clock.Advance(120000);
    EXPECT_EQ(clock.Now().hour, 2);
}

TEST(FakeClock, WaitsMoveTimeAndPump) {
    fake::FakeClock clock;
    int ran = 0;
    // A zero-delay timer only runs if WaitPumping processes events.
    QTimer::singleShot(0, [&] { ++ran; });
    clock.WaitPumping(40);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(clock.totalWaitedMs(), 40);
    // Negative waits add nothing to the waited total.
    clock.WaitPumping(-5);
    clock.Sleep(-5);
    EXPECT_EQ(clock.totalWaitedMs(), 40);
}

TEST(WaitPumpingUntil, FakeClockEndsAtTheDeadline) {
    fake::FakeClock clock;
    const auto start = clock.TickMs();
    // A predicate that never holds returns false after exactly the timeout in fake time.
    EXPECT_FALSE(WaitPumpingUntil([] { return false; }, 100));
    EXPECT_EQ(clock.TickMs() - start, 100);
    int calls = 0;
    EXPECT_TRUE(WaitPumpingUntil([&] { return ++calls == 3; }, 1000));
    // The wait starts 100 ms after start; the two failed checks before the third call cost 10 ms
    // more, so the tick reads 110.
    EXPECT_EQ(clock.TickMs() - start, 110);
    // A predicate that already holds succeeds even with a zero timeout.
    EXPECT_TRUE(WaitPumpingUntil([] { return true; }, 0));
}

TEST(WaitPumpingUntil, RealClockSeesAnEventArrive) {
    bool arrived = false;
    QTimer::singleShot(15, [&] { arrived = true; });
    const auto start = platform::clock().TickMs();
    EXPECT_TRUE(WaitPumpingUntil([&] { return arrived; }, 5000));
    // Returning well under the 5000 ms timeout shows the wait ended on the event, not on the
    // deadline.
    EXPECT_LT(platform::clock().TickMs() - start, 4000);
}

TEST(SystemClock, MonotonicAndLocal) {
    const auto a = platform::clock().TickMs();
    platform::clock().WaitPumping(5);
    platform::clock().Sleep(5);
    // The two 5 ms waits move the real tick by at least 10.
    EXPECT_GE(platform::clock().TickMs() - a, 10);
    const LocalDateTime now = platform::clock().Now();
    EXPECT_GE(now.year, 2024);
    EXPECT_GE(now.month, 1);
    EXPECT_LE(now.month, 12);
    PumpPendingMessages();
}

}  // namespace
