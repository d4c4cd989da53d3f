/*
 * Keeps a wall time, a tick and, once a zone is set, the UTC moment behind the wall time. Without
 * a zone, Advance adds ms to the wall time as if it were UTC. With a zone, it moves utcMs_ and
 * rebuilds the wall time from the zone's rules. Only WaitPumping adds to the total waited and
 * pumps events.
 */
#include "platform/testing/FakeClock.h"

#include "platform/EventPump.h"

#include <QDateTime>
#include <QTimeZone>

namespace platform::testing {

FakeClock::FakeClock() {
    Set(2026, 12, 15, 9, 30, 0);
    SetClock(this);
}

FakeClock::~FakeClock() { SetClock(nullptr); }

void FakeClock::Set(const LocalDateTime& now) {
    now_ = now;
    if (zone_.empty()) return;
    const QTimeZone zone(QByteArray::fromStdString(zone_));
    const QDateTime local(QDate(now.year, now.month, now.day),
                          QTime(now.hour, now.minute, now.second, now.millisecond), zone);
    // For an ambiguous local time QDateTime picks one of the two moments. If stepping back an hour
    // shows the same wall time, the moment found was the later one, so it moves to the earlier
    // one.
    utcMs_ = local.toMSecsSinceEpoch();
    // In a repeated hour the earlier of the two moments.
    const QDateTime earlier = QDateTime::fromMSecsSinceEpoch(utcMs_ - 3600000, zone);
    if (earlier.date() == local.date() && earlier.time() == local.time()) utcMs_ -= 3600000;
}

void FakeClock::Set(int year, int month, int day, int hour, int minute, int second, int ms) {
    const QDate date(year, month, day);
    // dayOfWeek runs 1 to 7 from Monday; % 7 turns Sunday's 7 into 0.
    Set(LocalDateTime{year, month, day, hour, minute, second, ms, date.dayOfWeek() % 7});
}

void FakeClock::SetTimeZone(const std::string& ianaId) {
    zone_ = ianaId;
    Set(now_);
}

// The wall time of the moment utcMs_ in the zone.
void FakeClock::ShowUtc() {
    const QDateTime t = QDateTime::fromMSecsSinceEpoch(utcMs_, QTimeZone(QByteArray::fromStdString(zone_)));
    now_ = LocalDateTime{t.date().year(), t.date().month(),   t.date().day(),   t.time().hour(),
                         t.time().minute(), t.time().second(), t.time().msec(), t.date().dayOfWeek() % 7};
}

void FakeClock::Advance(std::int64_t ms) {
    tick_ += ms;
    if (!zone_.empty()) {
        utcMs_ += ms;
        ShowUtc();
        return;
    }
    // Without a zone no daylight-saving jump ever moves the wall time.
    const QDateTime t = QDateTime(QDate(now_.year, now_.month, now_.day),
                                  QTime(now_.hour, now_.minute, now_.second, now_.millisecond), Qt::UTC)
                            .addMSecs(ms);
    Set(t.date().year(), t.date().month(), t.date().day(), t.time().hour(), t.time().minute(),
        t.time().second(), t.time().msec());
}

void FakeClock::WaitPumping(int ms) {
    // A negative wait counts as zero, both for the total and for the clock.
    if (ms < 0) ms = 0;
    waited_ += ms;
    Advance(ms);
    PumpPendingMessages();
}

}  // namespace platform::testing
