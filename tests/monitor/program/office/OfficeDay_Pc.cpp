// The day's monitors: the PC's (started at every run, ended by SIGTERM or
// SIGKILL, or killed at a call-log line it has not written yet) and the LAN
// client's; how each ended.
#include "tests/monitor/program/office/OfficeDay.h"

#include "tests/support/Waiting.h"

#include <cstdio>
#include <filesystem>

namespace officeday {
namespace {

// A call-log line without digits, CR LF included.
constexpr std::size_t kLogLineBytes = 105;

}  // namespace

// The serial unit's port reaches the monitor through QUORVANE_COM1; for an Ethernet unit the PC's
// environment is used unchanged.
QProcessEnvironment OfficeDay::PcEnvironment() const {
    QProcessEnvironment env = pc_->Environment();
    if (!plan_.unit.ethernet) env.insert("QUORVANE_COM1", QString::fromStdString(port_));
    return env;
}

// At most one monitor runs: one still running here is an anomaly and is killed before the new
// start.
void OfficeDay::StartPc(const std::function<void()>& inChild) {
    if (monitor_ && monitor_->Running()) {
        Anomaly("the monitor still ran when the PC was to start it");
        EndPc(SIGKILL);
    }
    // The unit is pumped before its heard count is taken, so lines told before this start fall
    // below startMark_ and cursor_ and never satisfy this run's waits.
    unit_->Pump();
    startMark_ = cursor_ = unit_->Heard().size();
    unitNeverTaken_ = false;
    // Each run records its wall start time and the mark where its heard lines begin; endMs stays 0
    // until EndPc or NoteEnd stamps it.
    runs_.push_back({WallMs(), 0, 0});
    runMarks_.push_back(startMark_);
    QProcess* process = nullptr;
    std::unique_ptr<QProcess> own;
    // Inside the lab the lab owns the process, on host 0; otherwise own holds it and is handed to
    // MonitorProcess, which gets an empty owner in the lab case.
    if (lab_) {
        process = &lab_->Start(0, pc_->Program(), {}, PcEnvironment(), QProcess::ForwardedChannels, inChild);
        process->waitForStarted(5000);
    } else {
        own = std::make_unique<QProcess>();
        process = own.get();
        pc_->StartOnPort(*process, port_, inChild);
    }
    monitor_ = std::make_unique<MonitorProcess>(std::move(own), process, "monitor");
    log_.Add("monitor started, pid " + std::to_string(process->processId()));
}

// Killed at the line-th call-log line, which is never written; where
// writes cannot be held, killed once its download is asked for.
void OfficeDay::StartPcHeld(int line) {
    // The hold's child hook is passed to the start; if attaching fails, the kill falls back to the
    // moment the download is asked for, waited up to 30 s from this start's mark.
    held_ = std::make_unique<qvtest::HeldWrites>(kLogLineBytes);
    StartPc(held_->InChild());
    std::string why;
    if (!held_->Attach(why)) {
        log_.Add("(" + why + ": killed once it asks for the unit's calls)");
        AwaitUnit([](const std::string& told) { return Tells(told, "heard download"); }, startMark_, 30000);
        return EndPc(SIGKILL);
    }
    const std::size_t from = startMark_;
    QElapsedTimer waited;
    waited.start();
    bool reached = false;
    // The writes are let go a slice at a time, so the unit is heard
    // meanwhile; once the unit is erased the download wrote all it will.
    while (!reached && waited.elapsed() < 30000 && monitor_->Running()) {
        // Each try holds at most 200 ms and the unit is pumped between tries; the loop also stops
        // after 30 s or when the monitor is gone.
        reached = held_->HoldAtWrite(callLog_, line, 200);
        unit_->Pump();
        // Once the erase is heard and 5 s have passed without reaching the line, the log has fewer
        // lines than asked, so the kill goes ahead anyway.
        if (unit_->Find(from, [](const std::string& told) { return Tells(told, "heard erase"); }) != std::string::npos &&
            !reached && waited.elapsed() > 5000)
            break;
    }
    log_.Add(reached ? "held at its call-log line " + std::to_string(line)
                     : "(it wrote fewer than " + std::to_string(line) + " call-log lines: killed all the same)");
    EndPc(SIGKILL);
}

// Where the run stood: what the unit last heard of the monitor, how long ago.
std::string OfficeDay::WhenSince(std::size_t from) const {
    // Scans back from the newest line to from, taking only "heard ...", "sent-kept..." or
    // "pc-open"; e.g. " (2.35 s after "heard download 3")".
    const std::vector<Told>& heard = unit_->Heard();
    for (std::size_t i = heard.size(); i > from; --i) {
        const Told& told = heard[i - 1];
        if (told.text.rfind("heard ", 0) != 0 && told.text.rfind("sent-kept", 0) != 0 && told.text != "pc-open") continue;
        char ago[48];
        std::snprintf(ago, sizeof ago, "%.2f s after \"", static_cast<double>(WallMs() - told.wallMs) / 1000.0);
        return std::string(" (") + ago + told.text + "\")";
    }
    return " (before the monitor opened the port)";
}

void OfficeDay::NoteEnd(MonitorProcess& monitor) {
    // Only a zero endMs is stamped, so the earlier stamp EndPc made at signalling stays.
    if (!runs_.empty() && runs_.back().endMs == 0) runs_.back().endMs = WallMs();
    log_.Add(monitor.Name() + " ended: " + monitor.Outcome());
}

void OfficeDay::EndPc(int signal) {
    if (!monitor_) {
        log_.Add("(the monitor is not running)");
        return;
    }
    // A monitor already gone is handed to CheckPcStillRuns, which tells whether it ended by
    // itself.
    if (!monitor_->Running()) {
        CheckPcStillRuns();
        return;
    }
    // The run's end and the where-it-stood text are taken before the signal, so both describe the
    // moment of signalling, not the exit.
    if (!runs_.empty()) runs_.back().endMs = WallMs();
    unit_->Pump();
    const std::string when = WhenSince(startMark_);
    monitor_->Signal(signal);
    // SIGTERM gets 30 s, other signals 10 s; a monitor still alive then is sent SIGKILL.
    if (!monitor_->AwaitEnd(signal == SIGTERM ? 30000 : 10000)) {
        Anomaly("the monitor did not end within 30 s of " + SignalName(signal) + when);
        monitor_->Signal(SIGKILL);
        monitor_->AwaitEnd(10000);
    } else if (signal == SIGTERM && !monitor_->EndedInOrder()) {
        Anomaly("SIGTERM" + when + " ended the monitor with " + monitor_->Outcome() + ", not in order");
    }
    NoteEnd(*monitor_);
    // The hold on writes goes with the monitor, so the next start begins without either.
    monitor_.reset();
    held_.reset();
}

void OfficeDay::CheckPcStillRuns() {
    if (clientMonitor_ && clientMonitor_->EndedByItself()) {
        Anomaly("the LAN client ended by itself: " + clientMonitor_->Outcome());
        clientMonitor_.reset();
    }
    // Returns while the monitor runs; an ended one is an anomaly only when it ended by itself, but
    // it is noted and dropped either way.
    if (!monitor_ || monitor_->Running()) return;
    if (monitor_->EndedByItself()) Anomaly("the monitor ended by itself: " + monitor_->Outcome());
    NoteEnd(*monitor_);
    monitor_.reset();
    held_.reset();
}

void OfficeDay::StartClient() {
    QProcessEnvironment env = client_->Environment();
    // The client's share mount is the PC's data folder, so it works on the same call log; it runs
    // on lab host 1, and lab_ must be set.
    env.insert("QUORVANE_SHARE_MOUNT", QString::fromStdString(pc_->Data()));
    QProcess& process = lab_->Start(1, client_->Program(), {}, env, QProcess::ForwardedChannels);
    process.waitForStarted(5000);
    clientMonitor_ = std::make_unique<MonitorProcess>(nullptr, &process, "LAN client");
    clientStartMs_ = WallMs();
    log_.Add("LAN client started, pid " + std::to_string(process.processId()));
}

void OfficeDay::StopClient() {
    if (!clientMonitor_) return;
    // The client's end time is stamped before the signal, as for the PC's monitor.
    clientEndMs_ = WallMs();
    clientMonitor_->Signal(SIGTERM);
    if (!clientMonitor_->AwaitEnd(30000)) {
        Anomaly("the LAN client did not end within 30 s of SIGTERM");
        clientMonitor_->Signal(SIGKILL);
        clientMonitor_->AwaitEnd(10000);
    } else if (!clientMonitor_->EndedInOrder()) {
        Anomaly("SIGTERM ended the LAN client with " + clientMonitor_->Outcome());
    }
    log_.Add("LAN client ended: " + clientMonitor_->Outcome());
    clientMonitor_.reset();
}

}  // namespace officeday
