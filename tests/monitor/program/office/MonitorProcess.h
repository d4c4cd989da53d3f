#pragma once
// One run of a monitor on the day: the process (started by the day, in a
// lab's host or not), what the day did to it, and how it ended.
#include <QProcess>

#include <csignal>
#include <memory>
#include <string>

namespace officeday {

class MonitorProcess {
public:
    // Takes the process the day started: owned, or the lab's.
    MonitorProcess(std::unique_ptr<QProcess> own, QProcess* process, std::string name);
    ~MonitorProcess();
    MonitorProcess(const MonitorProcess&) = delete;
    MonitorProcess& operator=(const MonitorProcess&) = delete;

    const std::string& Name() const { return name_; }
    bool Running() const;
    // It ended and no signal of the day's asked it to.
    bool EndedByItself() const { return !Running() && signalled_ == 0; }
    void Signal(int signal);
    int Signalled() const { return signalled_; }
    // Waits for its end, at most ms; true when it ended.
    bool AwaitEnd(int ms);
    // "exit 0", "exit 3", "SIGKILL", "crashed: SIGSEGV", "running".
    std::string Outcome() const;
    // It ended as a SIGTERM asks: its own exit with status 0.
    bool EndedInOrder() const;

private:
    std::unique_ptr<QProcess> own_;
    QProcess* process_;
    std::string name_;
    qint64 pid_ = 0;
    int signalled_ = 0;
};

std::string SignalName(int signal);

}  // namespace officeday
