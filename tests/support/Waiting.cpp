/*
 * Polls a condition while letting Qt events run, sleeping 2 ms each turn so a bounded wait does
 * not spin.
 */
#include "tests/support/Waiting.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace qvtest {

bool WaitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        // done() is checked before the deadline is, so a condition met on the last turn still
        // counts.
        if (timer.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
    return true;
}

bool HoldsFor(const std::function<bool()>& held, int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() <= ms) {
        if (!held()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
    // Checked once more after the window ends, so a change during the last turn still fails.
    return held();
}

}  // namespace qvtest
