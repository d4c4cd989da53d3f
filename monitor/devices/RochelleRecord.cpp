/*
 * Parses Rochelle comma records and holds the pieces that YES units reuse. Proc_Rochelle skips
 * records while the unit initialises or when a record has no comma. Otherwise ParseRochelle runs
 * under ParseReportingErrors: it reads the line from the last field and dispatches on the first
 * field to caller ID, a state change or dialed digits, each of which lands in the line state
 * machine.
 */
#include "monitor/devices/RochelleRecord.h"

#include "common/RuntimeError.h"
#include "monitor/devices/RecordFields.h"
#include "monitor/devices/UnitTime.h"
#include "platform/Clock.h"

namespace devices {

// The overflow is caught, so a type such as 99999 counts as no type instead of being reported as
// an error.
int CommaRecordType(std::string_view field) {
    if (!IsWholeNumber(field)) return 0;
    try {
        return FieldNumber(field);
    } catch (const RuntimeError&) {
        return 0;
    }
}

void ApplyLineStateRecord(RecordContext& context, std::string_view code, int line) {
    code = TrimBlanks(code);
    if (code.size() != 1 || code[0] < '0' || code[0] > '4') return;
    // The record's digit is the state's own number.
    const auto state = static_cast<CallStateCode>(code[0] - '0');
    // An outbound call has no caller-ID record to bring its time.
    if (state == kStateOutbound && context.lines.IsLine(line))
        context.lines.At(line).SetCallTime(CallTimeText(platform::clock().Now()));
    context.lines.Call_Status(line, state);
}

void ReportCommaCaller(RecordContext& context, int line, const std::string& number,
                       const std::string& name) {
    context.lines.SetCallTime(line, CallTimeText(platform::clock().Now()));
    context.lines.Call_Received(line, number, name, "In");
}

void AppendDialedDigits(RecordContext& context, int line, std::string_view digits) {
    LineCallState& state = context.lines.At(line);
    // Digits for a line that is not in an outbound call are dropped.
    if (state.Status == "Out") state.Number += digits;
}

namespace {

void ParseRochelle(RecordContext& context, const std::string& record) {
    auto& f = context.fields;
    SplitFields(record, ',', f);
    // The line is read before the type. A record whose last field is not a number therefore raises
    // the type-mismatch report, even when its type is unknown.
    const int line = FieldNumber(f.back());
    if (!IsWholeNumber(f.front())) return;
    switch (CommaRecordType(f.front())) {
    case 1:
        ReportCommaCaller(context, line, std::string(FieldAt(f, 1)), std::string(FieldAt(f, 2)));
        break;
    case 2:
        ApplyLineStateRecord(context, FieldAt(f, 1), line);
        break;
    case 3:
        AppendDialedDigits(context, line, FieldAt(f, 1));
        break;
    default:
        break;
    }
}

}  // namespace

void Proc_Rochelle(RecordContext& context, const std::string& record) {
    if (context.Initialising || record.find(',') == std::string::npos) return;
    ParseReportingErrors(context, record, ParseRochelle, "\r\nin Class CallID.Proc_Rochelle.");
}

}  // namespace devices
