#pragma once
// The per-line state machine both unit drivers carry: the record parsers
// hand it line states (CallStateCode) and caller-ID reports, it keeps
// LineCallState for each line and raises RingDetected, StateChange,
// CallReceived and CallComplete.
#include "monitor/devices/DriverEvents.h"
#include "monitor/devices/DriverHost.h"
#include "monitor/devices/LineCallState.h"
#include "monitor/devices/RecordBoxes.h"

#include <cstdint>
#include <string>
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
    // The boxes of the driver's records; none: shown at once.
    void SetBoxes(RecordBoxes* boxes) { boxes_ = boxes; }
    void SetModel(int model) { model_ = model; }
    int model() const { return model_; }
    int lineCount() const { return static_cast<int>(lines_.size()); }
    bool IsLine(int line) const { return line >= 1 && line <= lineCount(); }

    // The line's state; throws the subscript error for a line outside
    // 1..lineCount, which the parsers report as their own.
    LineCallState& At(int line);
    const LineCallState& At(int line) const;

    // The ringing stopped changes nothing. A line outside 1..lineCount is
    // reported to the error log and in a box, and dropped.
    void Call_Status(int line, CallStateCode state, const std::string& ivr = "");
    // Stores and reports caller ID; a line above the count goes to line 1.
    // A number on an idle line starts the line's call in its direction.
    void Call_Received(int line, const std::string& number, const std::string& name,
                       const std::string& inOut);
    // Sets the call time of the line a caller-ID report for line will go to.
    void SetCallTime(int line, const std::string& callTime);
    // Raises CallComplete for the line's current call; endedAway: its end
    // came while the unit was away.
    void Call_Complete(int line, const std::string& ivr, bool endedAway = false);
    // The unit went away at lostTick with the line's call under way: the
    // call stays open, and the unit's end record, once it is back, ends it
    // with its whole length. A record that begins the line's next call
    // ends it first, at the loss, since its end came while the unit was
    // away.
    void CarryOver(int line, std::int64_t lostTick);

    // The tick the record being handled arrived at (0: now). A call lasts
    // from the arrival of the record that started it to that of the one
    // that ended it, however long the handlers took in between.
    void SetArrival(std::int64_t tick) { arrival_ = tick; }
    std::int64_t Arrival() const { return arrival_; }
    // The arrival of one record, for as long as it is handled; a record
    // handled inside (a handler that pumps events) has its own.
    class ArrivalScope {
    public:
        ArrivalScope(LineStateMachine& lines, std::int64_t tick) : lines_(lines), outer_(lines.Arrival()) {
            lines_.SetArrival(tick);
        }
        ~ArrivalScope() { lines_.SetArrival(outer_); }
        ArrivalScope(const ArrivalScope&) = delete;
        ArrivalScope& operator=(const ArrivalScope&) = delete;

    private:
        LineStateMachine& lines_;
        std::int64_t outer_;
    };

    // How many calls ended on a line that had no call under way for the PC:
    // calls whose start it did not see, which the unit keeps all the same.
    std::uint64_t UnseenCallEnds() const { return unseenCallEnds_; }

    // The error report of a state record for a line that does not exist.
    std::string BadLineReport(int line, CallStateCode state) const;

private:
    void GoIdle(LineCallState& s, int line, const std::string& ivr, bool endedAway = false);
    bool BeginsAnotherCall(const LineCallState& s, CallStateCode state) const;
    void EndCarried(LineCallState& s, int line);
    void StartNow(LineCallState& s) const;
    std::int64_t EventTick() const;
    void RaiseStateChange(int line, CallStateCode code);
    void ReportBadLine(int line, CallStateCode state);

    std::vector<LineCallState> lines_;
    Transport transport_;
    int model_ = 0;
    std::int64_t arrival_ = 0;
    std::uint64_t unseenCallEnds_ = 0;
    DriverEvents* events_;
    DriverHost* host_;
    RecordBoxes* boxes_ = nullptr;
};

// "@@@": the ring count right-aligned in three characters, three blanks for 0.
std::string RingsText(int rings);
// Trimmed, every "," a blank, then each pair of blanks one blank (one pass).
std::string CleanReportedName(const std::string& name);

}  // namespace devices
