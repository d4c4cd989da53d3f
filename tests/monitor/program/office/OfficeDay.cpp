/*
 * Plays one day in a fixed order. SetUp sets the day's time zone, sandboxes the PC and any LAN
 * client, makes a network lab when one is needed, writes the settings and starts the unit. Play
 * then hands each step to RunStep, and afterwards ends what is left and reads the ledger the unit
 * wrote. It checks the call log against that ledger, builds the timeline FindingHints reads, and
 * writes the report. The destructor puts back the TZ that SetUp changed.
 */
#include "tests/monitor/program/office/OfficeDay.h"

#include "tests/support/TimeZones.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <unistd.h>

namespace officeday {
namespace {

namespace fs = std::filesystem;

const char* Caption(int model) {
    switch (model) {
    case 1: return "Rochelle All Models";
    case 2: return "YES Identifier";
    case 3: return "Whozz Calling 2";
    default: return "Whozz Calling 4 or 8";
    }
}

// A file that does not exist reads as empty, so a log the monitor never wrote gives an empty
// section.
std::string TextOf(const std::string& path) { return fs::exists(path) ? qvtest::ReadFile(path) : ""; }

// Adds a newline only when the text lacks one at its end: "a" gives "---- t\na\n", and "" gives
// "---- t\n".
std::string Section(const std::string& title, const std::string& text) {
    return "---- " + title + "\n" + text + (text.empty() || text.back() == '\n' ? "" : "\n");
}

}  // namespace

OfficeDay::OfficeDay(DayPlan plan) : plan_(std::move(plan)) {
    // TZ is saved before SetUp overwrites it; an absent TZ leaves savedZone_ empty, and the
    // destructor then unsets TZ.
    if (const char* zone = std::getenv("TZ")) savedZone_ = zone;
}

OfficeDay::~OfficeDay() {
    // The monitors go before the unit and the lab, and then the caller's TZ comes back; tzset
    // makes the C library read it again.
    if (rewriteLock_ >= 0) ::close(rewriteLock_);
    clientMonitor_.reset();
    monitor_.reset();
    unit_.reset();
    lab_.reset();
    if (savedZone_)
        ::setenv("TZ", savedZone_->c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

void OfficeDay::Anomaly(const std::string& text) {
    anomalies_.push_back(text);
    log_.Add("ANOMALY: " + text);
}

// The day's own time zone: local midnight where the plan puts it, else a
// morning, whatever the machine's clock says.
bool OfficeDay::SetUp(std::string& whyNot) {
    // Without midnight in the day, the first argument is 9 h plus seed % 3600 seconds, so between
    // 09:00:00 and 09:59:59; seed 4000 gives 400 s, which is 09:06:40.
    const long offset = plan_.midnightInSeconds >= 0
                            ? qvtest::OffsetWhereItIs(0, plan_.midnightInSeconds)
                            : qvtest::OffsetWhereItIs(9 * 3600 + static_cast<long>(plan_.seed % 3600), 0);
    ::setenv("TZ", qvtest::Zone(offset).c_str(), 1);
    ::tzset();

    pc_ = std::make_unique<qvtest::MonitorSandbox>(dir_);
    callLog_ = pc_->Data() + "/CallLogs.txt";
    port_ = dir_ / "com1";
    // An Ethernet unit and a LAN client both need the two-address lab; the unit takes address 1
    // and sends to address 0. Without the lab, the day is skipped rather than failed.
    if (plan_.unit.ethernet || plan_.lan != LanClient::None) {
        lab_ = qvtest::NetLab::Make(2, whyNot);
        if (!lab_) return false;
    }
    if (plan_.lan != LanClient::None) {
        client_ = std::make_unique<qvtest::MonitorSandbox>(clientDir_);
    }
    WriteSettings();

    const DayUnit& unit = plan_.unit;
    QStringList args{"--model", QString::number(unit.model), "--lines", QString::number(unit.lines), "--ledger",
                     QString::fromStdString(dir_ / "ledger.tsv"), "--toggles", QString::fromStdString(unit.toggles),
                     "--model-reply", QString::fromStdString(unit.modelReply)};
    if (unit.pauseAfter >= 0)
        args += {"--pause-after", QString::number(unit.pauseAfter), "--pause-ms", QString::number(unit.pauseMs)};
    if (unit.ethernet)
        args += {"--ethernet", "--own", QString::fromStdString(lab_->Address(1)), "--to",
                 QString::fromStdString(lab_->Address(0))};
    else
        args += {"--port", QString::fromStdString(port_)};
    unit_ = std::make_unique<UnitLink>(log_);
    return unit_->Start(args, unit.ethernet ? lab_.get() : nullptr, 1, whyNot);
}

void OfficeDay::WriteSettings() {
    const DayUnit& unit = plan_.unit;
    const std::string lines = "ActiveLines=" + std::to_string(unit.lines) + "\r\n";
    std::string ini;
    // An Ethernet unit is always set up as hardware 3 under the Ethernet name, whatever its model.
    // A serial unit is set up as its own model on port 1, with the server's share and network
    // debug added when a LAN client is planned.
    if (unit.ethernet) {
        ini = "[Ports]\r\nDrolmHardware=3\r\nHardwareName=Whozz Calling 2 Ethernet\r\n" + lines +
              "DownLoad=1\r\n[Debug]\r\nHardware=1\r\n";
    } else {
        ini = "[Ports]\r\nDrolmHardware=" + std::to_string(unit.model) + "\r\nHardwareName=" + Caption(unit.model) +
              "\r\nDrolmPort=1\r\n" + lines + "DownLoad=1\r\n[Network]\r\nDrolm_Attached=1\r\n";
        if (plan_.lan != LanClient::None)
            ini += "NetServer=1\r\nSharedAs=\\\\OFFICE\\Quorvane Verasco\r\n";
        ini += std::string("[Debug]\r\nHardware=1\r\n") + (plan_.lan != LanClient::None ? "Network=1\r\n" : "");
    }
    qvtest::WriteFile(pc_->Data() + "/Quorvane.ini", ini);
    if (!client_) return;
    // The client's settings name the same hardware but no port; ShareLogs is 1 only for SharedLog
    // and 0 for OwnLog.
    qvtest::WriteFile(client_->Data() + "/Quorvane.ini",
                      "[Ports]\r\nDrolmHardware=" + std::to_string(unit.model) + "\r\nHardwareName=" +
                          Caption(unit.model) + "\r\n" + lines + "[Network]\r\nNetClient=1\r\nShareLogs=" +
                          (plan_.lan == LanClient::SharedLog ? "1" : "0") + "\r\n[Debug]\r\nNetwork=1\r\n");
}

void OfficeDay::RunStep(const Step& step) {
    log_.Add("> " + Describe(step));
    switch (step.act) {
    case Act::StartPc: return StartPc();
    case Act::StartPcHeld: return StartPcHeld(step.count);
    case Act::AwaitHeard: return AwaitHeard(step);
    case Act::AwaitSetUp: return AwaitSetUp();
    case Act::AwaitRetaken: return AwaitRetaken();
    case Act::AwaitDownloadOver: return AwaitDownloadOver();
    case Act::AwaitBadPort: return AwaitBadPort();
    case Act::AwaitMidnightCall: return AwaitLocalTime(23, 59, 57, true);
    case Act::AwaitAfterMidnight: return AwaitLocalTime(0, 0, 2, false);
    case Act::Pause: return Pause(step.pauseMs);
    // Call, Dial, Answer and End each become one line of text for the unit, with the call's id
    // first so Answer and End name the call that Call or Dial opened.
    case Act::Call: unit_->Say("call " + step.text + " " + std::to_string(step.line) + " " + step.number + " " + step.name); return;
    case Act::Dial: unit_->Say("dial " + step.text + " " + std::to_string(step.line) + " " + step.number); return;
    case Act::Answer: unit_->Say("answer " + step.text); return;
    case Act::End: unit_->Say("end " + step.text); return;
    case Act::Term: return EndPc(SIGTERM);
    case Act::Kill: return EndPc(SIGKILL);
    case Act::Unplug:
        // An unplugged period opens with an end of 0, which reads as still unplugged until Plug
        // closes it.
        unplugged_.push_back({WallMs(), 0});
        unit_->Say("unplug");
        return;
    case Act::Plug:
        // plugMark_ counts what the unit told before the plug; a Plug with no earlier Unplug sets
        // the mark and closes nothing.
        plugMark_ = unit_->Heard().size();
        if (!unplugged_.empty()) unplugged_.back().second = WallMs();
        unit_->Say("plug");
        return;
    case Act::HoldLog: return HoldLog();
    case Act::RewriteLog: return RewriteLog();
    case Act::StartClient: return StartClient();
    case Act::StopClient: return StopClient();
    }
}

DayResult OfficeDay::Play() {
    DayResult result;
    std::string why;
    if (!SetUp(why)) {
        // A day that cannot be set up runs no step and is marked skipped with the reason, so Holds
        // is false.
        result.skipped = true;
        result.whySkipped = why;
        return result;
    }
    log_.Add("day " + std::to_string(plan_.seed) + ": " + DescribeDay(plan_));
    for (const Step& step : plan_.steps) {
        CheckPcStillRuns();
        RunStep(step);
    }
    CheckPcStillRuns();
    // A monitor the steps left running is an anomaly, and it is killed before any log is read.
    if (monitor_ && monitor_->Running()) {
        Anomaly("the day ended with the monitor still running");
        EndPc(SIGKILL);
    }
    // A log lock still held at the end is let go through RewriteLog before the logs are read.
    if (rewriteLock_ >= 0) RewriteLog();
    unit_->Quit();

    const std::vector<LedgerCall> calls = ReadLedger(TextOf(dir_ / "ledger.tsv"));
    result.anomalies = anomalies_;
    result.log = CheckCallLog(calls, TextOf(callLog_));
    DayTimeline timeline;
    timeline.heard = unit_->Heard();
    for (const auto& [from, to] : unplugged_) timeline.unplugged.push_back({from, to ? to : WallMs()});
    for (const PcRun& run : runs_) {
        timeline.starts.push_back(run.startMs);
        timeline.ends.push_back(run.endMs);
    }
    timeline.ethernet = plan_.unit.ethernet;
    timeline.unitPauses = plan_.unit.pauseAfter >= 0;
    hints_ = std::make_unique<FindingHints>(timeline, calls, result.log);
    // Only an own-log client is checked; NoteReadiness must come first, because CheckClientLog
    // reads each run's readyMs and endMs.
    if (plan_.lan == LanClient::OwnLog) {
        NoteReadiness();
        result.clientLog = CheckClientLog(calls);
    }
    result.report = Report(result);
    KeepFolder();
    return result;
}

// The client's own log holds the calls the server saw whole while the
// client listened; a call the server saw begin before it went away and end
// once it was back is there too, of whatever length.
Verdict OfficeDay::CheckClientLog(const std::vector<LedgerCall>& calls) const {
    constexpr long long kMargin = 500;
    std::set<std::string> mayLack, anyLength;
    // Gives the index of the run whose readiness and end both lie at least kMargin (500 ms) from
    // ms, or -1 for none; a run never ready counts for none. With ready at 10000 and end at 60000,
    // 10500 through 59500 is inside and 10400 is not.
    const auto inRun = [&](long long ms) {
        for (std::size_t r = 0; r < runs_.size(); ++r)
            if (runs_[r].readyMs != 0 && runs_[r].readyMs + kMargin <= ms && ms + kMargin <= runs_[r].endMs)
                return static_cast<int>(r);
        return -1;
    };
    for (const LedgerCall& call : calls) {
        const int started = inRun(call.startMs), ended = inRun(call.endMs);
        bool unplugged = false;
        // The call counts as unplugged when it overlaps any unplugged period widened by 500 ms; a
        // period not yet closed is taken to last until the call's end.
        for (const auto& [from, to] : unplugged_)
            unplugged = unplugged || (call.startMs <= (to ? to : call.endMs) + kMargin && from <= call.endMs + kMargin);
        // The client listened when it had heard the server 500 ms before the call began, and
        // either never ended or ended at least 500 ms after the call did.
        const bool listened = clientConnectedMs_ != 0 && clientConnectedMs_ + kMargin <= call.startMs &&
                              (clientEndMs_ == 0 || call.endMs + kMargin <= clientEndMs_);
        // Any doubt lets the log lack the call, and a call that began in one run and ended in
        // another may be logged with any length.
        if (started < 0 || ended < 0 || unplugged || !listened) mayLack.insert(call.id);
        else if (started != ended) anyLength.insert(call.id);
    }
    return CheckCallLog(calls, TextOf(client_->Data() + "/CallLogs.txt"), mayLack, anyLength);
}

// When each run was ready for live calls, from what the unit heard: its
// download over (the erase confirmed; an empty one ends a few seconds
// after it was asked for).
void OfficeDay::NoteReadiness() {
    const std::vector<Told>& heard = unit_->Heard();
    for (std::size_t r = 0; r < runs_.size(); ++r) {
        // Run r's part of what the unit told runs from its own mark to the next run's mark, or to
        // the end of the list for the last run.
        const std::size_t end = r + 1 < runMarks_.size() ? runMarks_[r + 1] : heard.size();
        for (std::size_t i = runMarks_[r]; i < end && runs_[r].readyMs == 0; ++i) {
            // An empty download counts as ready 5 s after it was asked for, and a confirm or erase
            // counts as ready 1.5 s after it was heard; the first sign found wins.
            if (heard[i].text == "heard download 0") runs_[r].readyMs = heard[i].wallMs + 5000;
            if (Tells(heard[i].text, "heard confirm") || Tells(heard[i].text, "heard erase"))
                runs_[r].readyMs = heard[i].wallMs + 1500;
        }
        // A run the day did not end is taken to end now.
        if (runs_[r].endMs == 0) runs_[r].endMs = WallMs();
    }
}

// QV_OFFICE_DAY_KEEP names a folder that gets a copy of the day's own
// (every log the monitor wrote, the settings, the ledger).
void OfficeDay::KeepFolder() const {
    const char* keep = std::getenv("QV_OFFICE_DAY_KEEP");
    if (keep == nullptr || *keep == '\0') return;
    const fs::path to = fs::path(keep) / ("day-" + std::to_string(plan_.seed));
    std::error_code error;
    // A folder from an earlier play of the same seed is replaced, and every filesystem call
    // reports into error, so a failure throws nothing.
    fs::remove_all(to, error);
    fs::create_directories(to, error);
    // All but the program's own copy (bin/), which is the build's.
    const auto copyDay = [&](const fs::path& from, const fs::path& into) {
        fs::create_directories(into, error);
        for (const fs::directory_entry& entry : fs::directory_iterator(from, error)) {
            if (entry.path().filename() == "bin") continue;
            fs::copy(entry.path(), into / entry.path().filename(),
                     fs::copy_options::recursive | fs::copy_options::skip_symlinks, error);
        }
    };
    copyDay(dir_.path(), to / "pc");
    if (client_) copyDay(clientDir_.path(), to / "client");
    qvtest::WriteFile(to / "events.txt", log_.Text());
}

std::string OfficeDay::Report(const DayResult& result) const {
    std::string text = "==== day " + std::to_string(plan_.seed) + " (" + DescribeDay(plan_) + "): " +
                       (result.Holds() ? "holds" : "FAILS") + ", " + std::to_string(result.log.right) + " of " +
                       std::to_string(result.log.calls) + " calls right\n";
    for (const std::string& anomaly : result.anomalies) text += "  anomaly   " + anomaly + "\n";
    for (const Finding& finding : result.log.findings) text += "  " + finding.text + Hint(finding) + "\n";
    if (result.clientLog) {
        text += "  LAN client's own log: " + std::to_string(result.clientLog->right) + " of " +
                std::to_string(result.clientLog->calls) + " calls right\n";
        for (const Finding& finding : result.clientLog->findings) text += "  client: " + finding.text + ClientHint(finding) + "\n";
    }
    // A day that holds reports only these lines unless QV_OFFICE_DAY_VERBOSE is set to any value;
    // otherwise the event list and every file follow.
    if (result.Holds() && std::getenv("QV_OFFICE_DAY_VERBOSE") == nullptr) return text;
    text += Section("events", log_.Text());
    text += Section("ledger (id line dir answered kept whole number date time start answer end)",
                    TextOf(dir_ / "ledger.tsv"));
    text += Section("CallLogs.txt", TextOf(callLog_));
    if (client_) text += Section("LAN client's CallLogs.txt", TextOf(client_->Data() + "/CallLogs.txt"));
    text += Section("boxes", TextOf(dir_ / "boxes.log"));
    text += Section("ErrorLog.txt", TextOf(pc_->Data() + "/ErrorLog.txt"));
    text += Section("StartupLog.txt", TextOf(pc_->Data() + "/StartupLog.txt"));
    return text;
}

}  // namespace officeday
