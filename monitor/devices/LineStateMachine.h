#pragma once
// The per-line state machine both unit drivers carry: the record parsers
// hand it state texts and caller-ID reports, it keeps LineCallState for each
// line and raises RingDetected, StateChange, CallReceived and CallComplete.
#include "monitor/devices/DriverEvents.h"
#include "monitor/devices/DriverHost.h"
#include "monitor/devices/LineCallState.h"

#include <string>
#include <string_view>
#include <vector>

namespace devices {

class LineStateMachine {
public:
    enum class Transport { Serial, Ethernet };

    // lineCount is fixed for the life of the machine (a changed count takes
    // effect when the monitor restarts).
    LineStateMachine(int lineCount, Transport transport);

    void SetEvents(DriverEvents* events) { events_ = events ? events : &NoDriverEvents(); }
    void SetHost(DriverHost* host) { host_ = host ? host : &DefaultDriverHost(); }
    void SetModel(int model) { model_ = model; }
    int model() const { return model_; }
    int lineCount() const { return static_cast<int>(lines_.size()); }
    bool IsLine(int line) const { return line >= 1 && line <= lineCount(); }

    // The line's state; throws the subscript error for a line outside
    // 1..lineCount, which the parsers report as their own.
    LineCallState& At(int line);
    const LineCallState& At(int line) const;

    // state: "Idle", "Answered", "Ring" or "Outbound"; other texts ("Ring
    // Stop") change nothing. A line outside 1..lineCount is reported to the
    // error log and in a box, and dropped.
    void Call_Status(int line, std::string_view state, const std::string& ivr = "");
    // Stores and reports caller ID; a line above the count goes to line 1.
    // A number on an idle line starts the line's call in its direction.
    void Call_Received(int line, const std::string& number, const std::string& name,
                       const std::string& inOut);
    // Sets the call time of the line a caller-ID report for line will go to.
    void SetCallTime(int line, const std::string& callTime);
    // Raises CallComplete for the line's current call.
    void Call_Complete(int line, const std::string& ivr);

    // The error report of a state record for a line that does not exist.
    std::string BadLineReport(int line, std::string_view state) const;

private:
    void GoIdle(LineCallState& s, int line, const std::string& ivr);
    void StartNow(LineCallState& s) const;
    void RaiseStateChange(int line, int code);
    void ReportBadLine(int line, std::string_view state);

    std::vector<LineCallState> lines_;
    Transport transport_;
    int model_ = 0;
    DriverEvents* events_;
    DriverHost* host_;
};

// "@@@": the ring count right-aligned in three characters, three blanks for 0.
std::string RingsText(int rings);
// Trimmed, every "," a blank, then each pair of blanks one blank (one pass).
std::string CleanReportedName(const std::string& name);

}  // namespace devices
