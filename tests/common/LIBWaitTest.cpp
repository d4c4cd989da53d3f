// Time stamps and the pause that keeps events flowing.
#include "common/LIB.h"
#include "platform/Clock.h"
#include "platform/testing/FakeClock.h"

#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <sys/resource.h>

namespace {

// With a FakeClock set to a time, TimeStamp prints hours, minutes, seconds and three-digit
// milliseconds, as 42 ms becomes "042".
TEST(TimeStamp, HoursMinutesSecondsMilliseconds) {
    platform::testing::FakeClock clock;
    clock.Set(2026, 3, 4, 7, 5, 9, 42);
    EXPECT_EQ(LIB::TimeStamp(), "07:05:09:042");
    clock.Set(2026, 3, 4, 23, 59, 59, 999);
    EXPECT_EQ(LIB::TimeStamp(), "23:59:59:999");
    clock.Set(2026, 3, 4, 0, 0, 0, 0);
    EXPECT_EQ(LIB::TimeStamp(), "00:00:00:000");
}

// Pause(0) still handles queued events, running the zero-delay timer, and waits no time on the
// fake clock.
TEST(Pause, ZeroPumpsPendingEvents) {
    platform::testing::FakeClock clock;
    int ran = 0;
    QTimer::singleShot(0, [&] { ++ran; });
    LIB::Pause(0);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(clock.totalWaitedMs(), 0);
}

// With a FakeClock in place, Pause advances its tick by the amount asked, and a negative wait adds
// nothing.
TEST(Pause, WaitsOnTheClockInUse) {
    platform::testing::FakeClock clock;
    const auto before = clock.TickMs();
    LIB::Pause(250);
    EXPECT_EQ(clock.TickMs() - before, 250);
    LIB::Pause(-5);
    EXPECT_EQ(clock.TickMs() - before, 250);
}

// User plus system processor time of this process, in seconds, from getrusage.
double CpuSeconds() {
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
           usage.ru_stime.tv_usec / 1e6;
}

// No fake clock here, so the real clock measures the wait. The 20 ms timer must fire during the
// 120 ms pause.
TEST(Pause, RealWaitHandlesEventsAndDoesNotSpin) {
    int fired = 0;
    QTimer::singleShot(20, [&] { ++fired; });
    const auto startTick = platform::clock().TickMs();
    const double startCpu = CpuSeconds();
    LIB::Pause(120);
    const auto waited = platform::clock().TickMs() - startTick;
    EXPECT_GE(waited, 120);
    EXPECT_EQ(fired, 1);
    // A spinning wait would burn the whole 120 ms of processor time.
    EXPECT_LT(CpuSeconds() - startCpu, 0.06);
}

}  // namespace
