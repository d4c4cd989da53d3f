#include "monitor/devices/LineStateMachine.h"

#include "common/LIB.h"
#include "common/RuntimeError.h"
#include "monitor/devices/UnitModel.h"
#include "monitor/devices/UnitTime.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"

#include <algorithm>
#include <cmath>

namespace devices {
namespace {

std::string TrimBlanks(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// The state as the error report of a missing line names it.
std::string StateText(CallStateCode state) {
    switch (state) {
    case kStateIdle: return "Idle";
    case kStateRinging: return "Ring";
    case kStateRingStopped: return "Ring Stop";
    case kStateAnswered: return "Answered";
    case kStateOutbound: return "Outbound";
    }
    return std::to_string(static_cast<int>(state));
}

}  // namespace

std::string RingsText(int rings) {
    if (rings == 0) return "   ";
    std::string text = std::to_string(rings);
    if (text.size() < 3) text.insert(0, 3 - text.size(), ' ');
    return text;
}

std::string CleanReportedName(const std::string& name) {
    std::string commas = TrimBlanks(name);
    for (char& c : commas)
        if (c == ',') c = ' ';
    std::string result;
    result.reserve(commas.size());
    for (std::size_t i = 0; i < commas.size(); ++i) {
        result += commas[i];
        if (commas[i] == ' ' && i + 1 < commas.size() && commas[i + 1] == ' ') ++i;
    }
    return result;
}

LineStateMachine::LineStateMachine(int lineCount, Transport transport)
    : lines_(static_cast<std::size_t>(lineCount > 0 ? lineCount : 0)),
      transport_(transport),
      events_(&NoDriverEvents()),
      host_(&DefaultDriverHost()) {}

LineCallState& LineStateMachine::At(int line) {
    if (!IsLine(line)) throw RuntimeError::SubscriptOutOfRange("CallID");
    return lines_[static_cast<std::size_t>(line - 1)];
}

const LineCallState& LineStateMachine::At(int line) const {
    if (!IsLine(line)) throw RuntimeError::SubscriptOutOfRange("CallID");
    return lines_[static_cast<std::size_t>(line - 1)];
}

std::int64_t LineStateMachine::EventTick() const { return arrival_ != 0 ? arrival_ : platform::clock().TickMs(); }

void LineStateMachine::StartNow(LineCallState& s) const {
    s.StartTime = RoundedSecondsSinceMidnight(platform::clock().Now());
    // 0 stands for "no call"; a tick of 0 is taken as 1 ms later.
    s.StartStamp = std::max<std::int64_t>(EventTick(), 1);
}

void LineStateMachine::RaiseStateChange(int line, CallStateCode code) { events_->StateChange(line, code); }

// Steps shared by "Idle" and by a ring that closes a busy line's call.
void LineStateMachine::GoIdle(LineCallState& s, int line, const std::string& ivr, bool endedAway) {
    if (!s.Number.empty()) Call_Complete(line, ivr, endedAway);
    s.StartTime = 0;
    s.StartStamp = 0;
    s.Status = "Idle";
    s.Answered = 0;
    s.SetCallTime("");
    s.Number.clear();
    s.CarriedSince = 0;
}

void LineStateMachine::CarryOver(int line, std::int64_t lostTick) {
    if (IsLine(line)) At(line).CarriedSince = std::max<std::int64_t>(lostTick, 1);
}

// A Whozz Calling unit reports one ring a call; the others a ring for each
// ring, and a ringing call goes on ringing.
bool LineStateMachine::BeginsAnotherCall(const LineCallState& s, CallStateCode state) const {
    if (state == kStateOutbound) return true;
    if (state != kStateRinging) return false;
    const bool ringPerCall = model_ == model::kWhozzCalling2 || model_ == model::kWhozzCalling48 ||
                             model_ == model::kWhozzCalling48Memory;
    return ringPerCall || s.Answered != 0 || s.Status == "Out";
}

void LineStateMachine::EndCarried(LineCallState& s, int line) {
    const ArrivalScope lost(*this, s.CarriedSince);
    GoIdle(s, line, "", true);
    RaiseStateChange(line, kStateIdle);
}

void LineStateMachine::Call_Status(int line, CallStateCode state, const std::string& ivr) {
    if (!IsLine(line)) {
        if (state != kStateRingStopped) ReportBadLine(line, state);
        return;
    }
    LineCallState& s = lines_[static_cast<std::size_t>(line - 1)];
    if (s.CarriedSince != 0 && BeginsAnotherCall(s, state)) EndCarried(s, line);
    const bool countsRings = transport_ == Transport::Serial &&
                             (model_ == model::kRochelle || model_ == model::kYesIdentifier);
    if (state == kStateIdle) {
        if (s.Number.empty()) ++unseenCallEnds_;
        GoIdle(s, line, ivr);
        if (countsRings) s.Rings = 0;
        RaiseStateChange(line, kStateIdle);
    } else if (state == kStateAnswered) {
        StartNow(s);
        s.Answered = -1;
        RaiseStateChange(line, kStateAnswered);
    } else if (state == kStateRinging) {
        s.Rings = countsRings ? s.Rings + 1 : 0;
        // A 2 or 4/8-line unit that rings on a busy line has started a new
        // call; the old one is closed with the unit's usual four rings. The
        // Ethernet parser closes it before the ring reaches here.
        if (transport_ == Transport::Serial &&
            (model_ == model::kWhozzCalling2 || model_ == model::kWhozzCalling48) &&
            s.Status != "Idle") {
            s.Rings = 4;
            GoIdle(s, line, "");
            RaiseStateChange(line, kStateIdle);
        }
        s.Status = "In";
        StartNow(s);
        events_->RingDetected(line, s.Rings);
        RaiseStateChange(line, kStateRinging);
    } else if (state == kStateOutbound) {
        s.Status = "Out";
        StartNow(s);
        s.Name = "Outgoing";
        RaiseStateChange(line, kStateOutbound);
    }
}

void LineStateMachine::Call_Complete(int line, const std::string& ivr, bool endedAway) {
    LineCallState& s = At(line);
    std::int32_t duration = 0;
    if (s.StartStamp != 0) {
        const std::int64_t ms = std::max<std::int64_t>(EventTick() - s.StartStamp, 0);
        duration = static_cast<std::int32_t>(std::llround(static_cast<double>(ms) / 1000.0));
    }
    events_->CallComplete({line, s.Number, s.Name, s.CallTime(), s.Status, duration, s.Answered != 0,
                           RingsText(s.Rings), ivr, s.CallTimeVersion(), endedAway});
}

void LineStateMachine::SetCallTime(int line, const std::string& callTime) {
    if (line > lineCount()) line = 1;
    if (IsLine(line)) lines_[static_cast<std::size_t>(line - 1)].SetCallTime(callTime);
}

void LineStateMachine::Call_Received(int line, const std::string& number, const std::string& name,
                                     const std::string& inOut) {
    if (line > lineCount()) line = 1;
    if (!IsLine(line)) return;  // errors of a caller-ID report are ignored
    LineCallState& s = lines_[static_cast<std::size_t>(line - 1)];
    const std::string kept = transport_ == Transport::Serial
                                 ? (LIB::IsAllDigits(number) ? LIB::DigitsOnly(number) : number)
                                 : LIB::RemoveChars(number, "-");
    // Another number than the carried call's is another call.
    if (s.CarriedSince != 0 && !s.Number.empty() && kept != s.Number) EndCarried(s, line);
    // A number on an idle line (caller ID with no ring before it, an
    // outbound record with no off-hook) starts its call: it ends with the
    // direction it came with and lasts from here.
    if (s.Status == "Idle") {
        s.Status = inOut == "Out" ? "Out" : "In";
        StartNow(s);
    }
    s.Number = kept;
    s.Name = CleanReportedName(name);
    // Ethernet units say so when the line brought no caller ID at all.
    if (transport_ == Transport::Ethernet && number == "No-CallerID") return;
    events_->CallReceived({line, s.Number, s.Name, s.CallTime(), inOut, s.CallTimeVersion()});
}

std::string LineStateMachine::BadLineReport(int line, CallStateCode state) const {
    const bool serial = transport_ == Transport::Serial;
    const RuntimeError error = RuntimeError::SubscriptOutOfRange("CallID");
    return "Error " + std::to_string(error.number()) + ": " + error.description() + "\r\n" +
           (serial ? "in Class CallID.Call_Status.\r\nThe error occured at line: "
                   : "in Class CallID_EL.Call_Status.\r\nThe error occured at Source line: ") +
           "0\r\n" + ErrorDateTime(platform::clock().Now()) + "\r\n\r\nProcessing the following...\r\n" +
           (serial ? "Line: " : "Tel Line#: ") + std::to_string(line) + "\r\nData: " +
           StateText(state) + "\r\n\r\nError also logged in ErrorLog.txt";
}

// The record is dropped after one report; a box that offered Retry would
// fail the same way for ever, so it offers OK only.
void LineStateMachine::ReportBadLine(int line, CallStateCode state) {
    const std::string report = BadLineReport(line, state);
    host_->WriteErrorLog(report + "\r\n" + std::string(35, '-'));
    if (boxes_ != nullptr)
        boxes_->Show(report, platform::Buttons::OK, platform::Icon::Critical, "Error");
    else
        platform::ShowBox(report, platform::Buttons::OK, platform::Icon::Critical, "Error");
}

}  // namespace devices
