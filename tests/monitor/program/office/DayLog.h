#pragma once
// The day's event list: every step, everything the unit told, every start
// and end of a monitor, each with its time since the day began, so a
// failing day can be read from its output alone.
#include <QElapsedTimer>

#include <string>
#include <vector>

namespace officeday {

class DayLog {
public:
    DayLog() { clock_.start(); }
    void Add(const std::string& text);
    long long ElapsedMs() const { return clock_.elapsed(); }
    std::string Text() const;

private:
    QElapsedTimer clock_;
    std::vector<std::string> lines_;
};

// Milliseconds of the system's clock, as the unit's ledger counts them.
long long WallMs();

}  // namespace officeday
