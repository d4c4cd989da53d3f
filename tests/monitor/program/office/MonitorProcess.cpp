/*
 * Wraps one monitor's QProcess, owned or the lab's, with its pid read once at construction. Signal
 * sends signals with kill on that pid and records the last one, so Outcome can tell an end the day
 * asked for from a crash. The destructor kills a process that is still running, so none outlives
 * its object.
 */
#include "tests/monitor/program/office/MonitorProcess.h"

#include "tests/support/Waiting.h"

#include <cstring>

namespace officeday {

std::string SignalName(int signal) {
    const char* abbreviation = ::sigabbrev_np(signal);
    return abbreviation ? std::string("SIG") + abbreviation : "signal " + std::to_string(signal);
}

MonitorProcess::MonitorProcess(std::unique_ptr<QProcess> own, QProcess* process, std::string name)
    : own_(std::move(own)), process_(process), name_(std::move(name)), pid_(process->processId()) {}

MonitorProcess::~MonitorProcess() {
    if (!Running()) return;
    Signal(SIGKILL);
    AwaitEnd(10000);
}

bool MonitorProcess::Running() const { return process_->state() != QProcess::NotRunning; }

void MonitorProcess::Signal(int signal) {
    // Does nothing once the process has ended or when it never got a pid; signalled_ is set before
    // the kill so Outcome sees it.
    if (!Running() || pid_ <= 0) return;
    signalled_ = signal;
    ::kill(static_cast<pid_t>(pid_), signal);
}

bool MonitorProcess::AwaitEnd(int ms) {
    return qvtest::WaitFor([&] { return !Running(); }, ms);
}

std::string MonitorProcess::Outcome() const {
    if (Running()) return "running";
    if (process_->exitStatus() == QProcess::NormalExit) return "exit " + std::to_string(process_->exitCode());
    const int signal = process_->exitCode();
    if (signal == signalled_ && (signal == SIGKILL || signal == SIGTERM)) return SignalName(signal);
    return "crashed: " + SignalName(signal);
}

bool MonitorProcess::EndedInOrder() const {
    return !Running() && process_->exitStatus() == QProcess::NormalExit && process_->exitCode() == 0;
}

}  // namespace officeday
