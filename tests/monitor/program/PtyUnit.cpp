/*
 * Plays the unit on a non-blocking pty master: Pump drains the monitor's bytes into received_,
 * answering each 'V' at once, and WaitForReceived pumps every 50 ms until text appears past the
 * previous match.
 */
#include "tests/monitor/program/PtyUnit.h"

#include <QThread>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace programtest {

PtyUnit::PtyUnit() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
    path_ = ::ptsname(master_);
}

PtyUnit::~PtyUnit() {
    if (master_ >= 0) ::close(master_);
}

bool PtyUnit::WaitForReceived(const std::string& text, int ms) {
    for (int waited = 0;; waited += 50) {
        Pump();
        const std::size_t found = received_.find(text, from_);
        if (found != std::string::npos) {
            // Later waits search only past this match, so text sent twice must be waited for
            // twice.
            from_ = found + text.size();
            return true;
        }
        // Checked after a pump, so an ms of 0 still reads once before giving up.
        if (waited >= ms) return false;
        QThread::msleep(50);
    }
}

void PtyUnit::Send(const std::string& bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (n > 0) done += static_cast<std::size_t>(n);
        else if (n < 0 && errno != EAGAIN && errno != EINTR) return;
    }
}

void PtyUnit::Pump() {
    char buffer[256];
    // The master is non-blocking, so read returns -1 once drained and the loop ends instead of
    // waiting.
    for (ssize_t n; (n = ::read(master_, buffer, sizeof buffer)) > 0;) {
        for (ssize_t i = 0; i < n; ++i)
            if (buffer[i] == 'V') Send("V4.2 cdoSAEXTu 01 4\r\n");
        received_.append(buffer, static_cast<std::size_t>(n));
    }
}

}  // namespace programtest
