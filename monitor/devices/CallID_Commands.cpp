// The serial driver's commands to the unit: initialisation, downloads,
// erasing, blocking and the properties query.
#include "monitor/devices/CallID.h"

#include "monitor/devices/RecordFields.h"
#include "monitor/devices/UnitModel.h"
#include "monitor/devices/UnitTime.h"
#include "platform/Clock.h"

#include <QTimer>

#include <cstdio>

namespace devices {
namespace {

// Every Whozz Calling unit gets these toggles at start; the last letter
// keeps DTMF capture off.
constexpr const char* kBaseToggles = "cdoAEXc";

std::string TwoDigitLine(int line) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", line);
    return text;
}

}  // namespace

// The unit goes on reporting calls while it is set up, and every record it
// sends meanwhile is taken as at any other time (the parsers know its
// answers and echoes from calls), at the start as after a replug.
void CallID::InitBox() {
    switch (hardware_) {
    case model::kRochelle:
        link_->Configure({2400, true});
        Write("ATQ1\r");
        Write("ATE0\r");
        Write("AT_F0\r");
        Write("AT_R0=1\r");
        waits_.Pump();
        awaitingModel_ = true;
        Write("AT_C1\r");
        break;
    case model::kYesIdentifier:
        link_->Configure({4800, true});
        Write("ATQ1\r");
        Write("ATE0\r");
        Write("AT\r");
        Write("ATF 27\r");
        break;
    case model::kWhozzCalling2:
    case model::kWhozzCalling48:
    case model::kWhozzCalling48Memory:
        link_->Configure({9600, false});
        SmartInit(WhozzToggles());
        break;
    case model::kWhozzCallingLite:
        link_->Configure({9600, false});
        break;
    case model::kTci:
        link_->Configure({9600, true});
        break;
    default:
        break;
    }
}

bool CallID::WaitForProperties(int ms) {
    const bool answered = waits_.Until([this] { return !waitingForProperties_; }, ms);
    waitingForProperties_ = false;
    return answered;
}

// The toggles a Whozz Calling unit is given; 4/8-line units add the extra
// ones, and the last letter keeps DTMF capture off (or turns it on).
std::string CallID::WhozzToggles() const {
    const bool extra = hardware_ == model::kWhozzCalling48 || hardware_ == model::kWhozzCalling48Memory;
    return std::string(kBaseToggles) + (extra ? extraInit_ : "") + (records_.CaptureDTMF ? "t" : "T");
}

// Sends only the toggles the unit does not have yet, then sets its clock;
// a unit that does not answer "V" is left as it is.
void CallID::SmartInit(const std::string& toggles) {
    link_->ClearInput();
    waitingForProperties_ = true;
    Write("V");
    if (!WaitForProperties(kUnitAnswerMs)) return;
    SendTogglesAndClock(toggles);
}

// A program that is ending sends nothing more; the command under way is
// sent whole, so the unit is left waiting for no part of it.
void CallID::SendTogglesAndClock(const std::string& toggles) {
    for (char letter : toggles) {
        if (waits_.Ending()) return;
        if (unitToggles_.find(letter) == std::string::npos) WritePaced(std::string(1, letter), 60);
    }
    if (waits_.Ending()) return;
    WritePaced("Z" + UnitClockDigits(platform::clock().Now()) + "\r", 60);
}

void CallID::GetProperties(bool Display) {
    if (hardware_ != model::kWhozzCalling2 && hardware_ != model::kWhozzCalling48 &&
        hardware_ != model::kWhozzCalling48Memory)
        return;
    link_->ClearInput();
    waitingForProperties_ = true;
    showProperties_ = Display;
    Write("V");
    // A reply that comes after the wait must not open the box by surprise.
    if (!WaitForProperties(4000)) showProperties_ = false;
}

void CallID::Download() {
    if (!link_->IsOpen()) {
        host_->ShowStatus(" Comm Port Not Available");
        host_->ResetMousePointer();
        return;
    }
    // A Rochelle unit answers its model query a moment after the
    // initialisation: a download that emptied the receive buffer first
    // would lose the answer, and a 2802's calls, sent oldest first, would be
    // taken for the newest-first ones of the other models.
    if (awaitingModel_) {
        waits_.Until([this] { return !awaitingModel_; }, kModelReplyMs);
        awaitingModel_ = false;
    }
    // The rest of a download the unit paused in, still coming, joins this one.
    if (!downloading_) downloadBuffer_.clear();
    downloading_ = true;
    link_->ClearInput();
    switch (hardware_) {
    case model::kRochelle:
        Write("AT_L2\r");
        break;
    case model::kYesIdentifier:
        Write("ATQ0\r");
        Write("ATL2,1\r");
        break;
    case model::kWhozzCalling2:
    case model::kWhozzCalling48Memory:
        Write("@");
        platform::clock().Sleep(400);
        Write("F\r\n");
        break;
    default:
        downloading_ = false;
        break;
    }
    // A unit that never answers still ends its download.
    lastStoredTick_ = platform::clock().TickMs();
    if (downloading_) downloadQuiet_->start(kDownloadQuietMs);
    waits_.Pump();
}

void CallID::ClearMem() {
    if (!link_->IsOpen()) return;
    switch (hardware_) {
    case model::kRochelle:
        commaErasePending_ = true;
        Write("AT_L3\r");
        break;
    case model::kYesIdentifier:
        commaErasePending_ = true;
        Write("ATL3,1\r");
        break;
    case model::kWhozzCalling2:
    case model::kWhozzCalling48Memory:
        erasing_ = true;
        erasingSince_ = platform::clock().TickMs();
        Write("Y");
        platform::clock().Sleep(50);
        Write("Y");
        break;
    default:
        break;
    }
    waits_.Pump();
}

void CallID::Block(const std::string& PhoneLine) {
    if (hardware_ != model::kWhozzCalling48 && hardware_ != model::kWhozzCalling48Memory) return;
    if (!IsWholeNumber(PhoneLine)) return;
    const int line = FieldNumber(PhoneLine);
    if (line < 0 || line > 99) return;
    // Remembered so that, with IgnoreBlocked, the call's end record is
    // swallowed as its start was.
    records_.BlockedLine = line;
    const std::string command = "W" + TwoDigitLine(line) + "\r";
    WritePaced(command, 60);
    WritePaced(command, 60);
}

}  // namespace devices
