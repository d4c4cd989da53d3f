#pragma once
// What the record parsers of one driver share: the line state machine, the
// driver's flags they read and the few they keep between records.
#include "monitor/devices/DriverHost.h"
#include "monitor/devices/LineStateMachine.h"
#include "monitor/devices/RecordBoxes.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace devices {

struct RecordContext {
    explicit RecordContext(LineStateMachine& machine)
        : lines(machine), OutboundOpen(static_cast<std::size_t>(machine.lineCount()) + 1, false) {
        lines.SetBoxes(&boxes);
    }
    ~RecordContext() { lines.SetBoxes(nullptr); }
    RecordContext(const RecordContext&) = delete;
    RecordContext& operator=(const RecordContext&) = delete;

    LineStateMachine& lines;
    DriverHost* host = &DefaultDriverHost();
    bool serial = true;
    // Records are ignored while the driver initialises the unit.
    bool Initialising = false;
    // Calls the unit reports as blocked are not passed on.
    bool IgnoreBlocked = false;
    // Nothing turns DTMF capture on yet; end records then carry no digits.
    bool CaptureDTMF = false;
    // The line the driver last told to block; its end record is swallowed.
    int BlockedLine = 0;
    // Per line (index 1..line count): an outbound call is open, so the
    // line's on-hook record does not end it (its end record does).
    std::vector<bool> OutboundOpen;
    bool IsOutboundOpen(int line) const {
        return line >= 1 && static_cast<std::size_t>(line) < OutboundOpen.size() &&
               OutboundOpen[static_cast<std::size_t>(line)];
    }
    void SetOutboundOpen(int line, bool open) {
        if (line >= 1 && static_cast<std::size_t>(line) < OutboundOpen.size())
            OutboundOpen[static_cast<std::size_t>(line)] = open;
    }
    // The box for a line number beyond the configured count was shown.
    bool lineTooHighShown = false;
    // A driver that reports a parser's run-time error in a form of its own;
    // unset, the parser's report goes to the error log and an "Error" box.
    std::function<void(long long number, const std::string& description, const std::string& record)>
        reportParseError;
    // The boxes the records raise, the state machine's too: shown once
    // the record's handling is over.
    RecordBoxes boxes;
    // Scratch space for splitting, reused record after record.
    std::vector<std::string_view> fields;

    // Writes a parser's error report and a line of 35 "-" to the error log
    // and shows the report in an "Error" box with OK.
    void ReportError(const std::string& report);
};

// Runs a parser on the record; a run-time error inside it is reported as
// "Error " number ": " description + where + "The error occured at line: 0"
// CR LF + the record + CR LF, and the record is dropped.
void ParseReportingErrors(RecordContext& context, const std::string& record,
                          void (*parse)(RecordContext&, const std::string&), const char* where);

// "Error " number ": " description, then the parser's own continuation.
std::string ParserErrorText(long long number, const std::string& description,
                            const std::string& continuation);

}  // namespace devices
