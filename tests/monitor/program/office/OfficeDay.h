#pragma once
// Plays one office day (DayPlan) against the real monitor and the unit
// stand-in, then holds the monitor's call log against the unit's ledger.
// Every wait is for something the monitor did (what the unit heard, a box
// it showed, its end), with a bound; what it failed to do in time is said
// among the day's anomalies, never taken for a call lost.
#include "tests/monitor/program/office/CallLogOracle.h"
#include "tests/monitor/program/office/DayLog.h"
#include "tests/monitor/program/office/DayPlan.h"
#include "tests/monitor/program/office/FindingHints.h"
#include "tests/monitor/program/office/MonitorProcess.h"
#include "tests/monitor/program/office/UnitLink.h"
#include "tests/support/HeldWrites.h"
#include "tests/support/MonitorSandbox.h"
#include "tests/support/NetLab.h"
#include "tests/support/TestEnv.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace officeday {

struct DayResult {
    bool skipped = false;
    std::string whySkipped;
    std::vector<std::string> anomalies;  // what the monitor did not do, or did wrong, besides the calls
    Verdict log;                          // the PC's call log
    std::optional<Verdict> clientLog;     // a LAN client's own log
    std::string report;                   // all of it, with the event list and the files
    bool Holds() const { return !skipped && anomalies.empty() && log.Holds() && (!clientLog || clientLog->Holds()); }
};

class OfficeDay {
public:
    explicit OfficeDay(DayPlan plan);
    ~OfficeDay();
    OfficeDay(const OfficeDay&) = delete;
    OfficeDay& operator=(const OfficeDay&) = delete;

    DayResult Play();

private:
    // A period in which the PC's monitor ran: from its start (and from when
    // it was ready for calls) to when the day ended it.
    struct PcRun {
        long long startMs = 0, readyMs = 0, endMs = 0;
    };

    bool SetUp(std::string& whyNot);
    void WriteSettings();
    void RunStep(const Step& step);
    void Anomaly(const std::string& text);
    std::string Report(const DayResult& result) const;
    std::string Hint(const Finding& finding) const { return hints_ ? hints_->Hint(finding) : ""; }
    std::string ClientHint(const Finding& finding) const { return hints_ ? hints_->ClientHint(finding) : ""; }
    void KeepFolder() const;
    Verdict CheckClientLog(const std::vector<LedgerCall>& calls) const;

    // The monitors (OfficeDay_Pc.cpp).
    void StartPc(const std::function<void()>& inChild = {});
    void StartPcHeld(int line);
    void EndPc(int signal);
    void NoteEnd(MonitorProcess& monitor);
    std::string WhenSince(std::size_t from) const;
    void CheckPcStillRuns();
    void StartClient();
    void StopClient();
    QProcessEnvironment PcEnvironment() const;

    // The waits (OfficeDay_Waits.cpp).
    bool AwaitUnit(const std::function<bool(const std::string&)>& passes, std::size_t from, int ms,
                   std::size_t* found = nullptr);
    void AwaitHeard(const Step& step);
    bool AwaitMust(const std::string& last, std::size_t from, int ms, const std::string& what);
    void AwaitSetUp();
    void AwaitRetaken();
    void AwaitDownloadOver();
    void AwaitBadPort();
    void AwaitLocalTime(int hour, int minute, int second, bool beforeMidnight);
    void Pause(int ms);
    void HoldLog();
    void RewriteLog();
    void NoteReadiness();

    DayPlan plan_;
    DayLog log_;
    qvtest::TempDir dir_, clientDir_;
    std::unique_ptr<qvtest::MonitorSandbox> pc_, client_;
    std::unique_ptr<qvtest::NetLab> lab_;
    std::unique_ptr<UnitLink> unit_;
    std::unique_ptr<MonitorProcess> monitor_, clientMonitor_;
    std::unique_ptr<qvtest::HeldWrites> held_;
    std::vector<PcRun> runs_;
    std::vector<std::size_t> runMarks_;  // where each run's start is in what the unit told
    std::vector<std::string> anomalies_;
    std::string port_;        // the serial unit's port name
    std::string callLog_;
    std::size_t startMark_ = 0;   // what the unit told before this start
    std::size_t plugMark_ = 0;    // ... before it was plugged back
    std::size_t cursor_ = 0;      // where the next awaited moment is looked for
    std::vector<std::pair<long long, long long>> unplugged_;  // from, to (0: still)
    int rewriteLock_ = -1;
    bool unitNeverTaken_ = false;  // this run's monitor started without the unit and never took it
    long long clientConnectedMs_ = 0;  // the client last heard the server announce itself
    std::size_t clientAnnouncements_ = 0;
    long long clientStartMs_ = 0, clientEndMs_ = 0;
    std::optional<std::string> savedZone_;
    std::unique_ptr<FindingHints> hints_;
};

}  // namespace officeday
