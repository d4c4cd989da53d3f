// The serial driver's receive path: characters into records, the erase
// handshake, the block-list capture and the routing of each record.
#include "monitor/devices/CallID.h"

#include "common/RuntimeError.h"
#include "monitor/devices/PropertiesBox.h"
#include "monitor/devices/RecordFields.h"
#include "monitor/devices/RochelleRecord.h"
#include "monitor/devices/StoredRecordForm.h"
#include "monitor/devices/TciRecord.h"
#include "monitor/devices/UnitModel.h"
#include "monitor/devices/UnitTime.h"
#include "monitor/devices/WhozzRecord.h"
#include "monitor/devices/YesRecord.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"

#include <QTimer>

#include <algorithm>
#include <exception>

namespace devices {
namespace {

// A unit that never sends CR must not grow the record without end; no real
// record comes near this.
constexpr std::size_t kLongestRecord = 4096;
// A block list that never ends with its empty line is given up after this,
// so the calls that follow are not swallowed.
constexpr std::int64_t kBlockListTimeoutMs = 3000;

void RemoveAll(std::string& text, const std::string& part) {
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at))
        text.erase(at, part.size());
}

}  // namespace

void CallID::CommCtl_OnComm() {
    for (;;) {
        char c = 0;
        while (link_->ReadChar(c)) {
            charTick_ = link_->ArrivalTick();
            HandleChar(c);
        }
        if (!downloading_) return;
        // A download ends when the unit has sent no stored call for 700 ms;
        // the sleep handles no events, characters wait in the port meanwhile.
        const std::int64_t left = DownloadQuietLeftMs();
        if (left > 0) platform::clock().Sleep(static_cast<int>(left));
        // Quiet for the whole time since the last stored call: what the port
        // holds now is read as calls, after the download's end.
        if (left <= 0 || !link_->HasInput()) {
            EndDownload();
            if (!link_->HasInput()) return;
        }
    }
}

// The live calls the unit reports meanwhile are no part of its download and
// do not hold it open; a record still arriving does, until its end shows
// which it is.
std::int64_t CallID::DownloadQuietLeftMs() const {
    std::int64_t since = lastStoredTick_;
    if (!lineBuffer_.empty()) since = std::max(since, lastCharTick_);
    return since + kDownloadQuietMs - platform::clock().TickMs();
}

// The timer's end check: characters that came meanwhile are read first and
// the receive path then looks for the silence itself. The timer fires only
// when no character at all came for the quiet time, so no stored call did.
void CallID::EndDownloadIfQuiet() {
    if (!downloading_) return;
    if (link_->HasInput())
        CommCtl_OnComm();
    else
        EndDownload();
}

void CallID::EndDownload() {
    std::string done = "DOWNLOAD DONE";
    Proc_InStr(done);
}

void CallID::HandleChar(char c) {
    if (downloading_) {
        lastCharTick_ = platform::clock().TickMs();
        downloadQuiet_->start(kDownloadQuietMs);
    }
    if (gettingBlocks_) {
        if (platform::clock().TickMs() - gettingBlocksSince_ < kBlockListTimeoutMs) {
            CaptureBlockListChar(c);
            return;
        }
        FinishBlockList();
    }
    if (erasing_ && platform::clock().TickMs() - erasingSince_ >= kEraseTimeoutMs) GiveUpErase();
    switch (c) {
    case '+': case '$': case '?': case '#': case '\n':
        return;
    case '\r':
        if (debugHardware_ && !lineBuffer_.empty()) host_->WriteDeviceLog(lineBuffer_, false);
        if (erasing_ && TakeEraseReply()) return;
        Proc_InStr(lineBuffer_);
        return;
    default:
        if (lineBuffer_.size() >= kLongestRecord) lineBuffer_.clear();
        lineBuffer_ += c;
        if (erasing_) host_->ShowStatus("Erasing Memory - Please Wait 30 seconds");
    }
}

// The unit's replies to the erase are records of their own; a call record
// that holds the same letters ("COOK JOHN") is a call, and the unit goes
// on reporting calls while it erases.
bool CallID::TakeEraseReply() {
    const std::string_view reply = TrimBlanks(lineBuffer_);
    if (reply == "Erase" || reply == "Erase?") {
        lineBuffer_.clear();
        return true;
    }
    if (reply != "OK") return false;
    erasing_ = false;
    ++erasesConfirmed_;
    lineBuffer_.clear();
    Write("@");
    host_->ResetMousePointer();
    platform::clock().Sleep(1000);
    host_->ShowStatus("Monitoring Calls");
    return true;
}

void CallID::GiveUpErase() {
    erasing_ = false;
    host_->ResetMousePointer();
    host_->ShowStatus("Monitoring Calls");
}

void CallID::CaptureBlockListChar(char c) {
    blockListBuffer_ += c;
    if (blockListBuffer_.ends_with("\r\n\r\n")) FinishBlockList();
}

void CallID::FinishBlockList() {
    std::string text = std::move(blockListBuffer_);
    blockListBuffer_.clear();
    RemoveAll(text, "\r\n\r\n");
    if (text.rfind("\r\n", 0) == 0) text.erase(0, 2);
    gettingBlocks_ = false;
    host_->SetBlockListText(text);
}

void CallID::Proc_InStr(std::string& text) {
    const std::string record = std::move(text);
    text.clear();
    if (askingDevice_) {
        HoldWhileAsking(record);
        return;
    }
    RouteArrived(record, charTick_);
}

// The calls the record starts or ends take their times from its arrival.
void CallID::RouteArrived(const std::string& record, std::int64_t tick) {
    const RecordBoxes::Handling handling(records_.boxes);
    const LineStateMachine::ArrivalScope arrived(lines_, tick);
    try {
        Route(record);
    } catch (const std::exception& e) {
        ReportRoutingError(e, record, tick);
    }
}

void CallID::Route(const std::string& record) {
    if (downloading_ && (record == "DOWNLOAD DONE" || IsStoredCallRecord(hardware_, record))) {
        CollectDownload(record);
        return;
    }
    // A unit that paused in its download longer than the quiet that ended
    // it sends the rest of its calls afterwards: they are a download of
    // their own, never live calls.
    if (!waitingForProperties_ && !records_.Initialising && IsStoredCallRecord(hardware_, record)) {
        downloading_ = true;
        downloadBuffer_.clear();
        CollectDownload(record);
        downloadQuiet_->start(kDownloadQuietMs);
        return;
    }
    // A Rochelle or YES unit says "OK" once its memory is erased.
    if (commaErasePending_ && TrimBlanks(record) == "OK") {
        commaErasePending_ = false;
        ++erasesConfirmed_;
    }
    switch (hardware_) {
    case model::kRochelle:
        if (awaitingModel_ && record.size() > 3 && !IsEcho(record)) {
            is2802_ = record == "2802";
            awaitingModel_ = false;
        }
        Proc_Rochelle(records_, record);
        break;
    case model::kYesIdentifier:
        Proc_YES(records_, record);
        break;
    case model::kWhozzCalling2:
    case model::kWhozzCalling48:
    case model::kWhozzCallingLite:
    case model::kWhozzCalling48Memory:
        // A call that comes before the answer is no answer.
        if (waitingForProperties_ && !IsWhozzCallRecord(record))
            TakeProperties(record);
        else
            Proc_Whozz(records_, record);
        break;
    case model::kTci:
        Proc_TCI(records_, record);
        break;
    default:
        break;
    }
}

bool CallID::IsEcho(const std::string& record) const {
    const std::string_view text = TrimBlanks(record);
    return std::find(sentCommands_.begin(), sentCommands_.end(), text) != sentCommands_.end();
}

// The long error form; the record, when there is one, after the date.
std::string CallID::ErrorReport(const std::string& number, const std::string& description,
                                const std::string& procedure, const std::string& record) const {
    return "Error: " + number + "\r\nDescription: " + description +
           "\r\nModule Name: CallID\r\nProcedure Name: " + procedure + "\r\nLine: 0\r\n"
           "Date: " + ErrorDateTime(platform::clock().Now()) + "\r\n" + (record.empty() ? "" : record + "\r\n") +
           "\r\nPress Ctrl-C to copy this error to the clipboard and\r\n"
           "press Ctrl-V to paste error into email for support.";
}

// The long error form with the record; it goes to the error log too, as
// every error of the drivers does. Abort and Ignore drop the record; Retry
// routes it again once the box is answered.
void CallID::ReportRoutingError(const std::exception& error, const std::string& record, std::int64_t tick) {
    const auto* known = dynamic_cast<const RuntimeError*>(&error);
    const std::string number = known ? std::to_string(known->number()) : "0";
    const std::string description = known ? known->description() : std::string(error.what());
    const std::string report = ErrorReport(number, description, "Proc_InStr.", record);
    host_->WriteErrorLog(report + "\r\n" + std::string(35, '-'));
    records_.boxes.Show(report, platform::Buttons::AbortRetryIgnore, platform::Icon::Critical, "Error",
                        [this, record, tick](platform::Answer answer) {
                            if (answer == platform::Answer::Abort) host_->ResetMousePointer();
                            if (answer == platform::Answer::Retry) RouteArrived(record, tick);
                        });
}

void CallID::TakeProperties(const std::string& reply) {
    const std::size_t first = reply.find(' ');
    const std::size_t second = first == std::string::npos ? first : reply.find(' ', first + 1);
    unitToggles_ = first == std::string::npos ? "" : reply.substr(first + 1, second - first - 1);
    waitingForProperties_ = false;
    if (!reply.empty()) unitAnswer_ = reply;
    if (!showProperties_) return;
    showProperties_ = false;
    records_.boxes.Show(SerialPropertiesText(reply, unitToggles_), platform::Buttons::OK,
                        platform::Icon::Information, PropertiesTitle(boxName_));
}

void CallID::CollectDownload(const std::string& record) {
    if (record == "DOWNLOAD DONE") {
        FinishDownload();
        return;
    }
    downloadBuffer_ += record + "\r\n";
    lastStoredTick_ = platform::clock().TickMs();
}

void CallID::FinishDownload() {
    downloading_ = false;
    downloadQuiet_->stop();
    std::string logs;
    if (downloadBuffer_.size() >= 16) {
        logs = std::move(downloadBuffer_);
        downloadBuffer_.clear();
    }
    events_->CallLogs(logs);
    if (hardware_ == model::kRochelle) Write("ATQ1\r");
    host_->ShowStatus(" Monitoring Calls");
    host_->ResetMousePointer();
}

}  // namespace devices
