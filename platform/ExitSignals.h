#pragma once
// SIGTERM (logout, shutdown, kill) and SIGINT turned into an event: the
// program ends its own way, from the event loop, instead of dying where it
// stands with its temporary files left behind. A second signal, while that
// ending still runs, ends the process at once.
#include <QObject>

#include <csignal>
#include <functional>

class QSocketNotifier;

namespace platform {

class ExitSignals : public QObject {
    Q_OBJECT
public:
    // Catches the signals from here on and runs arrived from the event loop
    // when one comes; the destructor puts back what was there before.
    explicit ExitSignals(std::function<void()> arrived, QObject* parent = nullptr);
    ~ExitSignals() override;
    ExitSignals(const ExitSignals&) = delete;
    ExitSignals& operator=(const ExitSignals&) = delete;

private:
    void Arrived();

    std::function<void()> arrived_;
    QSocketNotifier* notifier_ = nullptr;
    struct sigaction previousTerm_ {};
    struct sigaction previousInt_ {};
};

// True from the moment a signal came while an ExitSignals catches them,
// before its event is handled: work that handles no events for a long time
// (a report walking a big log) asks it, so the program ends at once and
// not only when that work is over.
bool ExitSignalCaught();

}  // namespace platform
