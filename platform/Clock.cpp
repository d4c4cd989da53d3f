#include "platform/Clock.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QThread>

#include <atomic>

namespace platform {
namespace {

class SystemClock final : public Clock {
public:
    SystemClock() { monotonic_.start(); }

    LocalDateTime Now() const override {
        const QDateTime now = QDateTime::currentDateTime();
        const QDate d = now.date();
        const QTime t = now.time();
        return LocalDateTime{d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(),
                             t.msec(), d.dayOfWeek() % 7};
    }

    std::int64_t TickMs() const override { return monotonic_.elapsed(); }

    void WaitPumping(int ms) override {
        if (ms <= 0 || QCoreApplication::instance() == nullptr) {
            if (ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
            return;
        }
        // A nested loop that sleeps in the kernel until an event or the
        // deadline: handlers keep running and no core is spun.
        QEventLoop loop;
        QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
    }

    void Sleep(int ms) override {
        if (ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
    }

private:
    QElapsedTimer monotonic_;
};

SystemClock& systemClock() {
    static SystemClock instance;
    return instance;
}

std::atomic<Clock*> installed{nullptr};

}  // namespace

Clock& clock() {
    Clock* set = installed;
    return set ? *set : systemClock();
}

void SetClock(Clock* replacement) { installed = replacement; }

bool WaitPumpingUntil(const std::function<bool()>& done, int ms) {
    // Short steps, so a reply that arrives is seen within a few
    // milliseconds while the thread still sleeps between events.
    constexpr std::int64_t kStepMs = 5;
    const std::int64_t start = clock().TickMs();
    for (;;) {
        if (done()) return true;
        const std::int64_t left = ms - (clock().TickMs() - start);
        if (left <= 0) return false;
        clock().WaitPumping(static_cast<int>(left < kStepMs ? left : kStepMs));
    }
}

}  // namespace platform
