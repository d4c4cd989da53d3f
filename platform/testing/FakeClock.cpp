#include "platform/testing/FakeClock.h"

#include "platform/EventPump.h"

#include <QDateTime>

namespace platform::testing {

FakeClock::FakeClock() {
    Set(2026, 12, 15, 9, 30, 0);
    SetClock(this);
}

FakeClock::~FakeClock() { SetClock(nullptr); }

void FakeClock::Set(int year, int month, int day, int hour, int minute, int second, int ms) {
    const QDate date(year, month, day);
    now_ = LocalDateTime{year, month, day, hour, minute, second, ms, date.dayOfWeek() % 7};
}

void FakeClock::Advance(std::int64_t ms) {
    tick_ += ms;
    // Wall time of a fake clock knows no time zone: no daylight-saving jump
    // ever moves it by an hour.
    QDateTime t(QDate(now_.year, now_.month, now_.day),
                QTime(now_.hour, now_.minute, now_.second, now_.millisecond), Qt::UTC);
    t = t.addMSecs(ms);
    Set(t.date().year(), t.date().month(), t.date().day(), t.time().hour(), t.time().minute(),
        t.time().second(), t.time().msec());
}

void FakeClock::WaitPumping(int ms) {
    if (ms < 0) ms = 0;
    waited_ += ms;
    Advance(ms);
    PumpPendingMessages();
}

}  // namespace platform::testing
