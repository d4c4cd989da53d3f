// The Ethernet driver's commands to the unit: initialisation, properties,
// downloads, erasing and blocking. Each command is one datagram "^^Id" + the
// command text; the waits handle events, so the replies arrive inside them.
#include "monitor/devices/CallID_EL.h"

#include "monitor/devices/RecordFields.h"
#include "monitor/devices/UnitModel.h"
#include "monitor/devices/UnitTime.h"
#include "platform/Clock.h"

#include <QTimer>

#include <cstdio>

namespace devices {
namespace {

// Every Whozz Calling unit gets these toggles; the last letter, added at
// the end, keeps DTMF capture off.
constexpr const char* kBaseToggles = "cdoSAEX";
constexpr int kPropertiesWaitMs = 2000;
// How long the initialisation waits for a properties reply still due.
constexpr int kPendingPropertiesMs = 4000;

}  // namespace

void CallID_EL::GetProperties(bool Display) {
    waitingForProperties_ = true;
    showProperties_ = Display;
    if (destinationIP_ != "255.255.255.255" && destinationMAC_ != "FFFFFFFFFFFF") {
        Debug("Sending ^^IdX [Sub GetProperties]");
        Send("^^IdX");
        Pause(100);
    }
    Debug("Sending ^^Id-V  to get box properties and toggles [Sub GetProperties]");
    Send("^^Id-V");
    waits_.Pump();
    if (waits_.Until([this] { return !waitingForProperties_; }, kPropertiesWaitMs)) return;
    if (!waits_.Ending()) Debug("Timeout waiting for V");
    waitingForProperties_ = false;
    // A reply that comes after the wait must not open the box by surprise.
    showProperties_ = false;
}

void CallID_EL::InitBox() {
    records_.Initialising = true;
    std::string toggles;
    if (hardware_ == model::kWhozzCalling2) toggles = kBaseToggles;
    if (hardware_ == model::kWhozzCalling48 || hardware_ == model::kWhozzCalling48Memory)
        toggles = std::string(kBaseToggles) + extraInit_;
    toggles += records_.CaptureDTMF ? "t" : "T";
    SmartInit(toggles);
    records_.Initialising = false;
}

// The clock first, then each toggle the unit does not have, even when its
// properties never came (then every letter is sent).
void CallID_EL::SmartInit(const std::string& toggles) {
    waits_.Until([this] { return !waitingForProperties_; }, kPendingPropertiesMs);
    // A program that is ending sets nothing more up.
    if (waits_.Ending()) return;
    records_.Initialising = true;
    Debug("Sending Id-Z & DateTime [Sub SmartInit]");
    Send("^^Id-Z" + UnitClockDigits(platform::clock().Now()) + "\r");
    Pause(100);
    for (char letter : toggles) {
        if (waits_.Ending()) break;
        if (unitToggles_.find(letter) != std::string::npos) continue;
        const std::string command = std::string("^^Id-") + letter;
        Debug("Initializing with " + command + " [Sub SmartInit]");
        // Each toggle goes twice: a datagram can be lost.
        Send(command);
        Pause(10);
        Send(command);
        Pause(10);
    }
    records_.Initialising = false;
}

void CallID_EL::Download() {
    if (hardware_ != model::kWhozzCalling2 && hardware_ != model::kWhozzCalling48Memory) return;
    // The rest of a download the unit paused in, still coming, joins this one.
    if (!downloading_) downloadBuffer_.clear();
    downloading_ = true;
    lateDownload_->stop();
    downloadAnswerDue_ = true;
    Send("^^Id-F\r");
    lastDownloadTick_ = platform::clock().TickMs();
    while (downloading_) {
        Pause(100);
        // The program ends: nothing is taken, so nothing is erased, and the
        // unit keeps every call for the next start.
        if (waits_.Ending()) {
            downloading_ = false;
            lateDownload_->stop();
            downloadBuffer_.clear();
            return;
        }
        EndDownloadIfQuiet();
    }
}

void CallID_EL::EndDownloadIfQuiet() {
    if (downloading_ && platform::clock().TickMs() - lastDownloadTick_ >= kDownloadQuietMs) {
        lateDownload_->stop();
        CollectDownload("DOWNLOAD_DONE");
    }
}

void CallID_EL::CollectDownload(const std::string& record) {
    if (record != "DOWNLOAD_DONE") {
        downloadBuffer_ += record + "\r\n";
        return;
    }
    downloading_ = false;
    std::string logs;
    if (downloadBuffer_.size() >= 16) logs = std::move(downloadBuffer_);
    downloadBuffer_.clear();
    events_->CallLogs(logs);
    host_->ShowStatus("Monitoring Calls");
    host_->ResetMousePointer();
}

void CallID_EL::ClearMem() {
    erasing_ = true;
    erasingSince_ = platform::clock().TickMs();
    Send("^^Id-Y");
}

void CallID_EL::Block(const std::string& PhoneLine) {
    if (hardware_ != model::kWhozzCalling48 && hardware_ != model::kWhozzCalling48Memory) return;
    if (!IsWholeNumber(PhoneLine)) return;
    const int line = FieldNumber(PhoneLine);
    if (line < 0 || line > 99) return;
    char command[16];
    std::snprintf(command, sizeof command, "^^Id-W%02d\r", line);
    Send(command);
    Pause(60);
    Send(command);
}

}  // namespace devices
