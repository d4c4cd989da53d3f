// The day's waits: for a moment the unit sees (a command of the PC's set-up,
// a record of its download), for the set-up to be over, for the download's
// erase, for a box, for the local clock; and another PC's hold on the log.
#include "tests/monitor/program/office/OfficeDay.h"

#include "tests/support/FileLocks.h"
#include "tests/support/Waiting.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <unistd.h>

namespace officeday {
namespace {

constexpr int kSetUpMs = 40000;  // a start on a busy machine, the Ethernet unit's search included
constexpr int kRetakeMs = 20000; // the port's name is watched, and looked at twice a second

// "sent-kept i n": the record and the download's count.
bool KeptRecord(const std::string& told, int& i, int& n) {
    return std::sscanf(told.c_str(), "sent-kept %d %d", &i, &n) == 2;
}

bool LastKeptRecord(const std::string& told) {
    int i = 0, n = 0;
    return told == "heard download 0" || (KeptRecord(told, i, n) && i == n);
}

// Where an awaited moment can no longer come: the set-up is over once the
// download is asked for; a download's record that is not there once its
// last record went.
bool Passed(const std::string& awaited, const std::string& told) {
    if (awaited.rfind("sent-kept ", 0) == 0) {
        int wanted = 0, n = 0, i = 0;
        std::sscanf(awaited.c_str(), "sent-kept %d", &wanted);
        return told == "heard download 0" || (KeptRecord(told, i, n) && i == n && n < wanted);
    }
    return awaited.rfind("heard ", 0) == 0 && Tells(told, "heard download");
}

int LocalSecondOfDay() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

}  // namespace

void OfficeDay::Pause(int ms) {
    qvtest::WaitFor(
        [&] {
            unit_->Pump();
            return false;
        },
        ms);
}

bool OfficeDay::AwaitUnit(const std::function<bool(const std::string&)>& passes, std::size_t from, int ms,
                          std::size_t* found) {
    std::size_t at = std::string::npos;
    qvtest::WaitFor(
        [&] {
            unit_->Pump();
            at = unit_->Find(from, passes);
            return at != std::string::npos || !monitor_ || !monitor_->Running();
        },
        ms);
    if (found) *found = at;
    return at != std::string::npos;
}

void OfficeDay::AwaitHeard(const Step& step) {
    const std::string& awaited = step.text;
    const bool last = awaited == "sent-kept-last";
    std::size_t at = std::string::npos;
    AwaitUnit([&](const std::string& told) { return last ? LastKeptRecord(told) : Tells(told, awaited) || Passed(awaited, told); },
              cursor_, 30000, &at);
    if (at == std::string::npos || (!last && !Tells(unit_->Heard()[at].text, awaited))) {
        log_.Add(std::string("(not reached: ") + (!monitor_ || !monitor_->Running() ? "the monitor is not running" : "passed or late") + ")");
        return;
    }
    cursor_ = at + 1;
    Pause(step.pauseMs);
}

bool OfficeDay::AwaitMust(const std::string& last, std::size_t from, int ms, const std::string& what) {
    std::size_t at = std::string::npos;
    if (!AwaitUnit([&](const std::string& told) { return Tells(told, last); }, from, ms, &at)) {
        if (monitor_ && monitor_->Running())
            Anomaly("the monitor did not " + what + " within " + std::to_string(ms / 1000) + " s");
        return false;
    }
    cursor_ = std::max(cursor_, at + 1);
    return true;
}

// The download is the last thing a start asks of the unit.
void OfficeDay::AwaitSetUp() {
    if (!AwaitMust("heard download", startMark_, kSetUpMs, "ask for the unit's calls after its set-up")) return;
    if (!client_ || clientConnectedMs_ != 0) return;
    // The LAN client answers the server's announcement of itself.
    const std::string clientLog = client_->Data() + "/Client.log";
    if (qvtest::WaitFor([&] { unit_->Pump(); return qvtest::FileHolds(clientLog, "WAKINGUP"); }, 20000))
        clientConnectedMs_ = WallMs();
    else
        Anomaly("the LAN client never answered the server's announcement");
}

// A unit plugged back is set up again, without a download. A monitor that
// never took the unit (it started without it) is not asked again.
void OfficeDay::AwaitRetaken() {
    if (unitNeverTaken_) {
        log_.Add("(the monitor never took the unit in this run)");
        return;
    }
    const bool startedWithout = unit_->Find(startMark_, [](const std::string& told) { return told == "pc-open"; }) >= plugMark_;
    const DayUnit& unit = plan_.unit;
    if (!AwaitMust(unit.model == 1 ? "heard model-query" : unit.model == 2 ? "heard ATF 27" : "heard clock ", plugMark_,
                   kRetakeMs,
                   startedWithout ? "take the unit plugged in after it started without it"
                                  : "set up the unit plugged back"))
        unitNeverTaken_ = startedWithout;
}

void OfficeDay::AwaitDownloadOver() {
    std::size_t at = unit_->Find(startMark_, [](const std::string& told) { return Tells(told, "heard download"); });
    if (at == std::string::npos || unit_->Heard()[at].text == "heard download 0") return;
    const bool comma = !plan_.unit.ethernet && (plan_.unit.model == 1 || plan_.unit.model == 2);
    const std::string done = comma ? "heard erase" : "heard confirm";
    if (!AwaitUnit([&](const std::string& told) { return Tells(told, done); }, at, 60000)) {
        if (monitor_ && monitor_->Running()) Anomaly("the start's download did not erase the unit within 60 s");
        return;
    }
    // The unit's "OK" ends the erase a moment later.
    Pause(1500);
}

void OfficeDay::AwaitBadPort() {
    const std::string boxes = dir_ / "boxes.log";
    if (!qvtest::WaitFor([&] { unit_->Pump(); return qvtest::FileHolds(boxes, "Invalid Port Number") || !monitor_->Running(); }, 20000))
        log_.Add("(no box about the port)");
}

// Until the local clock reads the time; for a time before midnight, no
// wait once midnight is past; for one after, the wait runs over midnight.
void OfficeDay::AwaitLocalTime(int hour, int minute, int second, bool beforeMidnight) {
    const int target = hour * 3600 + minute * 60 + second;
    const auto due = [&] {
        const int now = LocalSecondOfDay();
        if (beforeMidnight) return now >= target || now < 12 * 3600;
        return now >= target && now < 12 * 3600;
    };
    if (beforeMidnight && LocalSecondOfDay() < 12 * 3600) log_.Add("(midnight is past: no call across it)");
    qvtest::WaitFor([&] { unit_->Pump(); return due(); }, 24 * 3600 * 1000);
}

void OfficeDay::HoldLog() {
    qvtest::WaitFor([&] { return (rewriteLock_ = qvtest::HoldWholeFileLock(callLog_)) >= 0; }, 5000);
    log_.Add(rewriteLock_ >= 0 ? "call log locked" : "(the call log could not be locked)");
}

// The rewrite writes what the log holds to a new file and renames it over
// the log, as a name update does, then lets go of the lock.
void OfficeDay::RewriteLog() {
    if (rewriteLock_ < 0) return;
    const std::string bytes = std::filesystem::exists(callLog_) ? qvtest::ReadFile(callLog_) : "";
    qvtest::WriteFile(callLog_ + ".rewrite", bytes);
    std::filesystem::rename(callLog_ + ".rewrite", callLog_);
    ::close(rewriteLock_);
    rewriteLock_ = -1;
    log_.Add("call log rewritten and let go");
}

}  // namespace officeday
