// The serial driver when its unit goes away under the open port and comes
// back: the calls the loss cut short, the look-out for the unit at the
// port's name, and the check that what is found there is the unit.
#include "monitor/devices/CallID.h"

#include "monitor/devices/UnitModel.h"
#include "monitor/devices/WhozzRecord.h"

#include <QTimer>

#include <sstream>

namespace devices {
namespace {

// A device that says more than this while it is asked is no unit.
constexpr std::size_t kMostHeldRecords = 1000;

// What an answer to "V" says of the unit itself: every word but the
// toggles (the second), which the monitor sets.
std::string UnitOf(const std::string& answer) {
    std::istringstream words(answer);
    std::string kept;
    int at = 0;
    for (std::string word; words >> word; ++at)
        if (at != 1) kept += (kept.empty() ? "" : " ") + word;
    return kept;
}

// The models whose initialisation asks for the properties reply.
bool AnswersPropertiesQuery(int hardware) {
    return hardware == model::kWhozzCalling2 || hardware == model::kWhozzCalling48 ||
           hardware == model::kWhozzCalling48Memory;
}

}  // namespace

// The unit went away under the open port (unplugged): said in the status
// bar and the error log, once; no box, since the unit may stay away for
// hours. The port's name is watched and looked at every little while, and
// the settings' Apply opens it as ever.
void CallID::OnPortLost(const std::string& why) {
    host_->WriteErrorLog(ErrorReport("0", "Caller ID unit lost: " + why, "CommCtl_OnComm.", "") + "\r\n" +
                         std::string(35, '-'));
    erasing_ = false;
    askingDevice_ = false;
    lineBuffer_.clear();
    // What the unit sent before it went is processed; the closed port
    // keeps the unit's memory from being erased.
    if (downloading_) EndDownload();
    CarryCallsInProgress();
    host_->ShowStatus(kUnitLost);
    host_->ResetMousePointer();
    WatchForUnit();
}

void CallID::WatchForUnit() {
    refusedDevice_.clear();
    link_->WatchPortName(port_, [this] { LookForUnit(); });
    reopenLost_->start();
}

bool CallID::LookingForUnit() const { return reopenLost_->isActive(); }

// The unit goes on with the calls it had under way while it is away: each
// stays open for the unit's end record once it is back, and lasts its
// whole length. One whose end came meanwhile ends, at the loss, when the
// line's next call begins.
void CallID::CarryCallsInProgress() {
    const std::int64_t lost = link_->ArrivalTick();
    for (int line = 1; line <= lines_.lineCount(); ++line) {
        const LineCallState& state = lines_.At(line);
        if (state.Status == "Idle" && state.Number.empty()) continue;
        lines_.CarryOver(line, lost);
    }
}

void CallID::StopLookingForUnit() {
    reopenLost_->stop();
    link_->StopWatchingPortName();
    refusedDevice_.clear();
}

// Told by the watch and the timer alike; a device already refused is not
// asked again until something else is at the name.
void CallID::LookForUnit() {
    if (takingBack_ || link_->IsOpen()) return;
    const std::string device = link_->DeviceAt(port_);
    if (device.empty()) {
        refusedDevice_.clear();
        return;
    }
    if (device == refusedDevice_) return;
    std::string description;
    if (link_->Open(port_, description) != SerialOpenError::None) return;
    takingBack_ = true;
    const bool unit = TakeBackUnit();
    takingBack_ = false;
    // The settings' Apply opened the port meanwhile: it is theirs now.
    if (!reopenLost_->isActive()) return;
    if (!unit) {
        link_->Close();
        refusedDevice_ = device;
        return;
    }
    StopLookingForUnit();
    host_->ShowStatus(" Monitoring Calls");
}

// A Whozz Calling unit that answered its properties query before must
// answer it alike (its toggles aside); it then gets its toggles and clock
// again, while the calls it reports go on being taken. A unit that gave no
// such answer, or a model that gives none, is taken as it is and set up as
// at start.
bool CallID::TakeBackUnit() {
    if (unitAnswer_.empty() || !AnswersPropertiesQuery(hardware_)) {
        InitBox();
        return true;
    }
    link_->Configure({9600, false});
    lineBuffer_.clear();
    heldRecords_.clear();
    askingDevice_ = true;
    Write("V");
    waits_.Until([this] { return !askingDevice_ || !link_->IsOpen(); }, kUnitAnswerMs);
    const bool answered = !askingDevice_ && link_->IsOpen();
    askingDevice_ = false;
    heldRecords_.clear();
    if (!answered) {
        lineBuffer_.clear();
        return false;
    }
    SendTogglesAndClock(WhozzToggles());
    return true;
}

// The records of a device being asked: its answer decides. A unit's calls
// that come before it wait and follow in their order, with the times they
// arrived, once the answer shows it is the unit.
void CallID::HoldWhileAsking(const std::string& record) {
    if (IsWhozzCallRecord(record) || UnitOf(record) != UnitOf(unitAnswer_)) {
        if (heldRecords_.size() < kMostHeldRecords) heldRecords_.emplace_back(record, charTick_);
        return;
    }
    askingDevice_ = false;
    TakeProperties(record);
    const std::vector<std::pair<std::string, std::int64_t>> held = std::move(heldRecords_);
    heldRecords_.clear();
    for (const auto& [text, tick] : held) RouteArrived(text, tick);
}

}  // namespace devices
