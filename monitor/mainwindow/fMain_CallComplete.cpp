// A call ends: its caller-list row gets the duration, answer and rings,
// the call log gets its line, and the line's pop-ups are told to close.
#include "monitor/mainwindow/fMain.h"

#include "common/HardwareModel.h"
#include "common/LIB.h"
#include "monitor/core/calls/CallLogFile.h"
#include "monitor/core/calls/CallTexts.h"
#include "monitor/core/calls/CallTimeText.h"
#include "monitor/core/calls/CleanCallerName.h"
#include "monitor/core/calls/TextFit.h"
#include "monitor/core/history/LoggedCalls.h"
#include "monitor/mainwindow/CallerListModel.h"
#include "monitor/core/settings/AppSettings.h"
#include "monitor/devices/lan/NetMessage.h"
#include "platform/MessageBoxes.h"

namespace mainwindow {

namespace keys = settings::keys;

void fMain::CompleteRows(const CallerRow& done) {
    // Only the rows of calls under way on the line: a finished call of the
    // same number and minute keeps its own duration.
    const std::string number = calls::TrimBlanks(done.number);
    const std::vector<int> open = Calls->OpenRows(done.line);
    for (auto at = open.rbegin(); at != open.rend(); ++at) {
        const int row = *at;
        CallerRow item = Calls->Row(row);
        if (item.type != done.type || item.dateTime != done.dateTime || calls::TrimBlanks(item.number) != number)
            continue;
        item.duration = done.duration;
        item.answered = done.answered;
        item.ring = done.ring;
        Calls->SetRow(row, item);
        Calls->CloseRow(row);
        NoteCallerRow(item);
    }
}

void fMain::CallComplete(const devices::CallEnd& call, const CallOrigin& origin) {
    const int CoLine = call.line;
    if (FilteredOut(CoLine) || !IsValidLine(CoLine)) return;
    const auto at = static_cast<std::size_t>(CoLine);
    // The unit's call ends with the time decided at its start, unless the
    // unit reported another since.
    std::string TimeOfCall = origin.fromNet ? call.time : UnitCallTime(CoLine, call.time, call.timeVersion);
    const std::string& CallType = call.callType;
    const std::int32_t Duration = call.duration;
    const bool answeredCall = call.answered;
    // A blocked call that is ignored stays ignored: no row, no log line.
    if (lines_.LineIgnored[at]) {
        lines_.LineIgnored[at] = false;
        lines_.LineCallerName[at].clear();
        lines_.LineRowTime[at].clear();
        lines_.LineStartDate[at].clear();
        return;
    }
    const std::string PhoneNumber = call.number.empty() ? "Error" : call.number;
    std::string CallerName = call.name;
    std::string Rings = call.rings;
    std::string number = calls::FilterNumbers(PhoneNumber, CallType, NumberFilter());
    const bool outgoing = CallType == "Out";
    if (outgoing) {
        if (calls::IsAbandonedOutDial(number, options_.AbandonedOutDial)) return;
        CallerName = calls::OutgoingCallName(CallerName);
        Rings = "   ";
    }
    if (number.empty()) return;
    StartTimer1();

    if (outgoing) {
        if (!lines_.LineCallerName[at].empty()) {
            CallerName = lines_.LineCallerName[at];
        } else if (!settings_->SharePhonebook && LIB::IsPhoneNumber(number)) {
            calls::CallerMatch match;
            CallerName = NameMatch(CoLine, number, CallerName, CallType, false, match);
        }
    }
    lines_.CallLine = std::to_string(CoLine);
    if (!outgoing) {
        CallerName = lines_.LineCallerName[at].empty() ? calls::CleanCallerName(CallerName) : lines_.LineCallerName[at];
        Rings = calls::FitRight(calls::TrimBlanks(Rings), 3);
    }

    number = LIB::MaskTel(number, CallType);
    const std::string answered = answeredCall ? "Yes" : "   ";
    const platform::LocalDateTime now = platform::clock().Now();
    TimeOfCall = calls::CallTimeText(TimeOfCall, now);
    // The row carries the date the call started, which is not today's
    // for a call that ends after midnight.
    const std::string rowTime = lines_.LineRowTime[at].empty() ? calls::RowTimeText(now, TimeOfCall) : lines_.LineRowTime[at];

    SendNet(origin, "COMPLETE",
            lan::JoinFields({lines_.CallLine, PhoneNumber, CallerName, TimeOfCall, CallType, std::to_string(Duration),
                             answeredCall ? "-1" : "0", Rings}));

    const std::string duration = LIB::FormatDuration(Duration, false);
    if (hardware::AbilitiesOf(unit_.DrolmHardware).outgoingAtEnd && outgoing) {
        // These units report an outgoing call only as it ends.
        if (options_.ShowAllCalls)
            AddCallerRow({lines_.CallLine, CallerName, number, calls::RowTimeText(now, TimeOfCall), "Out", duration, "", ""});
    } else {
        CompleteRows({lines_.CallLine, CallerName, number, rowTime, CallType, duration, answered, Rings});
    }

    if ((!settings_->ShareLogs || origin.serverLost) && (!unit_.IsEthernet || files_.WriteOwnLog) &&
        !files_.CallLogPath.empty() && !UnitLogsIt(call)) {
        // The units' DTMF digits are not captured, so the digits column stays empty.
        // Dated, as timed, by the call's start: a download matches the
        // unit's record of it by both. A call whose start this PC did not
        // see (a unit that reports it only as it ends) is dated by its time.
        const std::string date =
            lines_.LineStartDate[at].empty() ? calls::CallStartDate(now, TimeOfCall) : lines_.LineStartDate[at];
        const calls::CallLogLine logLine{date, TimeOfCall, number, CallerName, CoLine, CallType, duration,
                                         answeredCall, Rings, ""};
        // Every PC sharing the log heard the call the server lost: the
        // first to lock the log writes it, unless the server's line of it
        // or the unit's came first (lostLogMark: the log's size when this
        // PC first heard of the call).
        std::function<bool(int)> held;
        if (settings_->ShareLogs)
            held = [text = logLine.Text(), mark = origin.lostLogMark](int fd) {
                return history::RecentlyLogged(fd, text, mark);
            };
        LogCallLine(logLine, std::move(held));
    }

    lines_.LineCallerName[at].clear();
    lines_.LineRowTime[at].clear();
    lines_.LineStartDate[at].clear();
    AdjustForScrollBars();
    if (outgoing || settings_->Read(keys::PopMessenger) != 1 || settings_->Read(keys::AutoClosePopUpEndCall) != 1)
        return;
    KillAlertWindow(lines_.CallLine, std::max(settings_->Read(keys::AutoClosePopTime2), 0));
}

bool fMain::UnitLogsIt(const devices::CallEnd& call) const {
    return call.endedAway && hardware::AbilitiesOf(unit_.DrolmHardware).storedCalls &&
           settings_->Read(keys::DownLoad) != 0;
}

calls::AppendResult fMain::LogCallLine(const calls::CallLogLine& line, std::function<bool(int fd)> held) {
    const calls::AppendResult result =
        calls::AppendCallLogLine(files_.CallLogPath, line, settings_->DebugHardware, std::move(held));
    // Once a run: every call after it waits the same way, and the first
    // panel says that calls wait.
    if (result.errorNumber != 0 && !callLogUnwritableSaid_) {
        callLogUnwritableSaid_ = true;
        platform::ShowBox(calls::CallLogUnwritableText(files_.CallLogPath, result), platform::Buttons::OK,
                          platform::Icon::Exclamation, "Call Log");
    }
    return result;
}

void fMain::KillAlertWindow(const std::string& LineNo, int DelayTime) {
    emit AlertWindowCloseRequested(LineNo, DelayTime);
}

}  // namespace mainwindow
