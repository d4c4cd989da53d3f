#include "tests/monitor/program/office/DayPlan.h"

#include <algorithm>
#include <map>
#include <random>
#include <set>

namespace officeday {
namespace {

struct Caller {
    const char* number;
    const char* name;
};

// Few callers, so the same one calls again the same day.
constexpr Caller kCallers[] = {{"5552010001", "ANNA BERG"},
                               {"5552010002", "TOMAS RUIZ"},
                               {"4155550103", "CLARA OYELOWO"},
                               {"2125550104", "DEV PATEL"}};
constexpr const char* kDialed[] = {"2125550191", "4155550192", "5552010193"};

// Writes a day's steps, keeping what a day must keep: one call at a time
// on a line, every call ended in the end, and an estimate of how long the
// day has taken so far (where local midnight is put).
class DayWriter {
public:
    DayWriter(unsigned seed, DayPlan& plan) : rng_(seed), plan_(plan) {}

    void Write();

private:
    int Below(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }
    int Between(int low, int high) { return low + Below(high - low + 1); }
    bool Chance(int percent) { return Below(100) < percent; }

    Step& Add(Act act) {
        Step step;
        step.act = act;
        plan_.steps.push_back(step);
        return plan_.steps.back();
    }
    void Pause(int ms) {
        Add(Act::Pause).pauseMs = ms;
        elapsedMs_ += ms;
    }
    void Await(const std::string& text, int pauseMs = 0) {
        Step& step = Add(Act::AwaitHeard);
        step.text = text;
        step.pauseMs = pauseMs;
        elapsedMs_ += pauseMs;
    }

    int FreeLine() {
        std::vector<int> free;
        for (int line = 1; line <= plan_.unit.lines; ++line)
            if (!busy_.count(line)) free.push_back(line);
        return free.empty() ? 0 : free[static_cast<std::size_t>(Below(static_cast<int>(free.size())))];
    }
    // A call starts on the line (0: any free one); its id, "" when every
    // line is busy.
    std::string Begin(bool outgoing, int line = 0, int caller = -1);
    void AnswerIfPicked(const std::string& id) {
        if (id.empty() || outgoing_.count(id) || !Chance(65)) return;
        Add(Act::Answer).text = id;
    }
    void Finish(const std::string& id);
    void FinishAll() {
        while (!open_.empty()) Finish(open_.begin()->first);
    }
    // A whole call, or two overlapping on two lines, or a caller who tries
    // again on the same line.
    void WholeCall();
    void Overlapping();
    void TriesAgain();
    void LiveCalls(int count);
    void UnplugAndBack();
    void RewriteDuringCalls();
    void CallAcrossMidnight();

    void StartPc();
    void AwaitSetUp() {
        Add(Act::AwaitSetUp);
        elapsedMs_ += plan_.unit.ethernet ? 6000 : 2500;
    }
    void EndPc(bool term) {
        Add(term ? Act::Term : Act::Kill);
        pcOn_ = false;
        endedWhileOff_ = 0;
        elapsedMs_ += 1500;
    }
    // The start and what happens within it; false when the PC is off again.
    bool StartVariant();
    void AtSetUpMoment();
    void OffPeriod();
    void Run(bool midnightRun);
    void FinalRun();

    std::mt19937 rng_;
    DayPlan& plan_;
    int nextId_ = 1;
    std::set<int> busy_;
    std::map<std::string, int> open_;      // id: line
    std::set<std::string> outgoing_;
    std::map<std::string, int> lastCaller_;  // id: caller
    std::string lastId_;
    bool pcOn_ = false;
    bool plainStart_ = false;  // the start's download went whole, the cable in
    int endedWhileOff_ = 0;  // calls ended since the PC went off: kept, never logged
    long long elapsedMs_ = 0;
};

std::string DayWriter::Begin(bool outgoing, int line, int caller) {
    if (line == 0) line = FreeLine();
    if (line == 0 || busy_.count(line)) return "";
    const std::string id = "c" + std::to_string(nextId_++);
    Step& step = Add(outgoing ? Act::Dial : Act::Call);
    step.text = id;
    step.line = line;
    if (outgoing) {
        step.number = kDialed[Below(3)];
        outgoing_.insert(id);
    } else {
        if (caller < 0) caller = Below(4);
        step.number = kCallers[caller].number;
        step.name = kCallers[caller].name;
        lastCaller_[id] = caller;
    }
    busy_.insert(line);
    open_[id] = line;
    lastId_ = id;
    return id;
}

void DayWriter::Finish(const std::string& id) {
    const auto found = open_.find(id);
    if (found == open_.end()) return;
    Add(Act::End).text = id;
    busy_.erase(found->second);
    open_.erase(found);
    if (!pcOn_) ++endedWhileOff_;
}

void DayWriter::WholeCall() {
    const std::string id = Begin(Chance(25));
    if (id.empty()) return;
    Pause(Between(300, 1200));
    AnswerIfPicked(id);
    Pause(Between(800, 3000));
    Finish(id);
}

void DayWriter::Overlapping() {
    const std::string first = Begin(Chance(20));
    Pause(Between(200, 1500));
    const std::string second = Begin(Chance(30));
    AnswerIfPicked(first);
    Pause(Between(300, 1500));
    AnswerIfPicked(second);
    Pause(Between(1000, 2000));
    if (Chance(50)) {
        Finish(first);
        Pause(Between(100, 1500));
        Finish(second);
    } else {
        Finish(second);
        Pause(Between(100, 1500));
        Finish(first);
    }
}

// The caller gets no answer and calls again a moment later on the same
// line; now and then the second try is answered.
void DayWriter::TriesAgain() {
    const int caller = Below(4);
    const std::string first = Begin(false, 0, caller);
    if (first.empty()) return;
    const int line = open_[first];
    Pause(Between(1000, 3000));
    Finish(first);
    Pause(Between(300, 3000));
    const std::string again = Begin(false, line, caller);
    Pause(Between(500, 2000));
    if (Chance(40)) Add(Act::Answer).text = again;
    Pause(Between(1000, 2000));
    Finish(again);
}

void DayWriter::LiveCalls(int count) {
    for (int i = 0; i < count; ++i) {
        const int kind = Below(10);
        if (kind < 4) WholeCall();
        else if (kind < 7 && plan_.unit.lines > 1) Overlapping();
        else TriesAgain();
        Pause(Between(200, 1500));
    }
}

// The serial cable comes out, idle or in the middle of a call, and goes
// back in; the unit goes on keeping its calls meanwhile.
void DayWriter::UnplugAndBack() {
    std::string during;
    if (Chance(50)) {
        during = Begin(Chance(20));
        Pause(Between(500, 1500));
        AnswerIfPicked(during);
        Pause(Between(700, 1000));
    }
    Add(Act::Unplug);
    Pause(Between(300, 1500));
    if (Chance(50)) {
        if (!during.empty()) Finish(during);
        else WholeCall();
    }
    Add(Act::Plug);
    Add(Act::AwaitRetaken);
    elapsedMs_ += 2000;
    if (!during.empty()) {
        Pause(Between(500, 2000));
        Finish(during);
    }
}

// Another PC rewrites the shared log (a name update) and holds its lock
// longer than an append waits, while calls end.
void DayWriter::RewriteDuringCalls() {
    Add(Act::HoldLog);
    LiveCalls(Between(1, 2));
    Pause(Between(1000, 4000));
    Add(Act::RewriteLog);
}

void DayWriter::CallAcrossMidnight() {
    plan_.midnightInSeconds = static_cast<int>(elapsedMs_ / 1000) + 8;
    Add(Act::AwaitMidnightCall);
    const std::string id = Begin(false);
    if (id.empty()) return;
    Pause(500);
    Add(Act::Answer).text = id;
    Add(Act::AwaitAfterMidnight);
    Pause(1000);
    Finish(id);
    elapsedMs_ += 5000;
}

void DayWriter::StartPc() {
    Add(Act::StartPc);
    pcOn_ = true;
}

// A moment of the set-up the unit sees: the properties query, a toggle,
// the clock (its start, its end), the model query.
void DayWriter::AtSetUpMoment() {
    static const std::vector<std::string> kWhozz = {"heard V", "heard toggle", "heard clock-start", "heard clock "};
    static const std::vector<std::string> kEthernet = {"heard find", "heard V", "heard clock ", "heard toggle"};
    static const std::vector<std::string> kRochelle = {"heard ATQ1", "heard ATE0", "heard AT_R0=1",
                                                       "heard model-query"};
    static const std::vector<std::string> kYes = {"heard ATQ1", "heard ATE0", "heard AT", "heard ATF 27"};
    const std::vector<std::string>& moments = plan_.unit.ethernet     ? kEthernet
                                              : plan_.unit.model == 1 ? kRochelle
                                              : plan_.unit.model == 2 ? kYes
                                                                      : kWhozz;
    const std::string& moment = moments[static_cast<std::size_t>(Below(static_cast<int>(moments.size())))];
    Await(moment, Chance(40) ? Between(0, 60) : Between(0, 600));
}

bool DayWriter::StartVariant() {
    const bool serial = !plan_.unit.ethernet;
    const int kept = endedWhileOff_;
    const int kind = Below(100);
    plainStart_ = true;
    if (kind < 10 && kept > 0) {
        // Killed with some of the download's lines written, the next not.
        Step& step = Add(Act::StartPcHeld);
        step.count = Between(1, kept);
        pcOn_ = false;
        endedWhileOff_ = 0;
        elapsedMs_ += 4000;
        return false;
    }
    StartPc();
    if (kind < 25) {
        // A call during the set-up.
        AtSetUpMoment();
        const std::string id = Begin(Chance(20));
        Pause(Between(300, 1500));
        AnswerIfPicked(id);
        Pause(Between(1000, 1500));
        Finish(id);
    } else if (kind < 38) {
        AtSetUpMoment();
        EndPc(Chance(60));
        return false;
    } else if (kind < 50 && kept > 0) {
        Await("sent-kept " + std::to_string(Between(1, kept)) + " ", Between(0, 100));
        EndPc(Chance(50));
        return false;
    } else if (kind < 62 && !open_.empty()) {
        // A call the PC never saw begin ends between the download's records
        // and the erase.
        Await("sent-kept-last", Between(0, 600));
        Finish(open_.begin()->first);
    } else if (kind < 70 && serial && kept > 0) {
        plainStart_ = false;
        Await("sent-kept " + std::to_string(Between(1, kept)) + " ");
        Add(Act::Unplug);
        Pause(Between(300, 1000));
        Add(Act::Plug);
        Add(Act::AwaitRetaken);
    }
    elapsedMs_ += 3000;
    return true;
}

// The PC is off: the unit keeps what it sees. A call may still be under
// way when the PC starts.
void DayWriter::OffPeriod() {
    const int calls = Between(0, 3);
    for (int i = 0; i < calls; ++i) {
        if (Chance(30) && plan_.unit.lines > 1) Overlapping();
        else if (Chance(30)) TriesAgain();
        else WholeCall();
        Pause(Between(200, 800));
    }
    if (Chance(35)) {
        const std::string id = Begin(Chance(20));
        Pause(Between(300, 1000));
        AnswerIfPicked(id);
        Pause(Between(200, 800));
    }
}

void DayWriter::Run(bool midnightRun) {
    OffPeriod();
    if (!plan_.unit.ethernet && Chance(8)) {
        // The PC starts with the unit unplugged, which is plugged in then.
        FinishAll();
        Add(Act::Unplug);
        StartPc();
        Add(Act::AwaitBadPort);
        Pause(Between(300, 1500));
        Add(Act::Plug);
        Add(Act::AwaitRetaken);
        elapsedMs_ += 4000;
    } else if (!StartVariant()) {
        return;
    } else {
        AwaitSetUp();
        if (plainStart_ && !open_.empty() && Chance(40)) {
            // A call under way since the PC was off (or since the last PC
            // was ended) ends once the start's download is over: the PC
            // sees its end live and the unit keeps it for the next one.
            Add(Act::AwaitDownloadOver);
            Pause(Between(300, 2500));
            elapsedMs_ += 2000;
        }
    }
    FinishAll();
    LiveCalls(Between(1, 3));
    if (!plan_.unit.ethernet && Chance(25)) UnplugAndBack();
    if (Chance(20)) RewriteDuringCalls();
    if (midnightRun) CallAcrossMidnight();
    // The PC ends while it is idle or in the middle of a call.
    if (Chance(40)) {
        const std::string id = Begin(Chance(25));
        Pause(Between(300, 1500));
        AnswerIfPicked(id);
        Pause(Between(200, 1000));
    }
    EndPc(Chance(60));
}

// The last start downloads what the unit kept; once it erased the unit,
// the PC ends as a user ends it.
void DayWriter::FinalRun() {
    OffPeriod();
    FinishAll();
    StartPc();
    AwaitSetUp();
    Add(Act::AwaitDownloadOver);
    Add(Act::Term);
    pcOn_ = false;
}

void DayWriter::Write() {
    DayUnit& unit = plan_.unit;
    const int kind = Below(100);
    unit.ethernet = kind < 20;
    static constexpr int kSerialModels[] = {1, 2, 3, 7};
    unit.model = unit.ethernet ? 3 : kSerialModels[Below(4)];
    unit.lines = unit.model == 3 ? 2 : Between(2, 4);
    if (unit.model == 1 && Chance(25)) unit.modelReply = "2801";
    if (unit.model == 3 || unit.model == 7) unit.toggles = Chance(50) ? "cdoAEX" : "doAEXT";
    if (Chance(10)) {
        unit.pauseAfter = Between(1, 2);
        unit.pauseMs = unit.ethernet ? 4500 : Chance(50) ? 1500 : 4500;
    }
    if (!unit.ethernet && Chance(20)) plan_.lan = Chance(50) ? LanClient::OwnLog : LanClient::SharedLog;
    const int runs = unit.ethernet ? Between(1, 2) : Between(1, 3);
    const int midnightRun = Chance(30) ? Below(runs) : -1;
    if (plan_.lan != LanClient::None) Add(Act::StartClient);
    for (int run = 0; run < runs; ++run) Run(run == midnightRun);
    FinalRun();
    if (plan_.lan != LanClient::None) Add(Act::StopClient);
}

const char* ActName(Act act) {
    switch (act) {
    case Act::StartPc: return "PC starts the monitor";
    case Act::StartPcHeld: return "PC starts the monitor, killed at call-log line";
    case Act::AwaitHeard: return "until the unit";
    case Act::AwaitSetUp: return "until the set-up is over (download asked)";
    case Act::AwaitRetaken: return "until the PC set up the unit plugged back";
    case Act::AwaitDownloadOver: return "until the download's erase is done";
    case Act::AwaitBadPort: return "until the PC says its port is none";
    case Act::AwaitMidnightCall: return "until 23:59:57";
    case Act::AwaitAfterMidnight: return "until 00:00:02";
    case Act::Pause: return "pause";
    case Act::Call: return "call in";
    case Act::Dial: return "call out";
    case Act::Answer: return "answer";
    case Act::End: return "end";
    case Act::Term: return "SIGTERM";
    case Act::Kill: return "SIGKILL";
    case Act::Unplug: return "unplug the unit";
    case Act::Plug: return "plug the unit back";
    case Act::HoldLog: return "another PC holds the call log's lock";
    case Act::RewriteLog: return "another PC rewrites the call log and lets go";
    case Act::StartClient: return "LAN client starts";
    case Act::StopClient: return "LAN client ends";
    }
    return "?";
}

}  // namespace

DayPlan PlanDay(unsigned seed) {
    DayPlan plan;
    plan.seed = seed;
    DayWriter(seed, plan).Write();
    return plan;
}

std::string Describe(const Step& step) {
    std::string text = ActName(step.act);
    switch (step.act) {
    case Act::AwaitHeard:
        text += " tells \"" + step.text + "\"";
        if (step.pauseMs) text += ", then " + std::to_string(step.pauseMs) + " ms";
        break;
    case Act::Pause:
        text += " " + std::to_string(step.pauseMs) + " ms";
        break;
    case Act::Call:
    case Act::Dial:
        text += " " + step.text + " line " + std::to_string(step.line) + " " + step.number +
                (step.name.empty() ? "" : " " + step.name);
        break;
    case Act::Answer:
    case Act::End:
        text += " " + step.text;
        break;
    case Act::StartPcHeld:
        text += " " + std::to_string(step.count);
        break;
    default:
        break;
    }
    return text;
}

std::string DescribeDay(const DayPlan& plan) {
    const DayUnit& unit = plan.unit;
    std::string text = unit.ethernet ? "Ethernet model 3" : "serial model " + std::to_string(unit.model);
    text += ", " + std::to_string(unit.lines) + " lines";
    if (unit.model == 1 && unit.modelReply != "2802") text += ", a Rochelle " + unit.modelReply + " (newest first)";
    if (unit.pauseAfter >= 0)
        text += ", the unit pauses " + std::to_string(unit.pauseMs) + " ms after " + std::to_string(unit.pauseAfter) +
                " records of a download";
    if (plan.lan == LanClient::OwnLog) text += ", LAN client with its own log";
    if (plan.lan == LanClient::SharedLog) text += ", LAN client on the shared log";
    if (plan.midnightInSeconds >= 0) text += ", local midnight about " + std::to_string(plan.midnightInSeconds) + " s in";
    return text;
}

}  // namespace officeday
