/*
 * Turns Whozz Calling records into line state changes. Proc_Whozz filters records by transport and
 * initialisation, then passes them to ParseWhozz under ParseReportingErrors. ParseWhozz splits the
 * fields into the shared context, checks the line field with FixBadID, and dispatches by record
 * kind to the inbound, outbound, ring and hook handlers, which drive the line state machine. The
 * context carries state across records: the blocked line being swallowed, the open outbound calls,
 * and whether the line-too-high box was already shown.
 */
#include "monitor/devices/WhozzRecord.h"

#include "common/LIB.h"
#include "common/RuntimeError.h"
#include "monitor/devices/RecordFields.h"
#include "monitor/devices/UnitPacket.h"
#include "monitor/devices/UnitModel.h"
#include "platform/MessageBoxes.h"

namespace devices {
namespace {

bool AllDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// The value of a digit text, capped so a long run of digits stays large.
long DigitValue(std::string_view digits) {
    long value = 0;
    for (char c : digits) {
        value = value * 10 + (c - '0');
        // The value is capped at 1000000 as soon as it passes it, so a long run of digits cannot
        // overflow long and still compares above any line count.
        if (value > 1000000) return 1000000;
    }
    return value;
}

std::string CallTimeOf(const std::vector<std::string_view>& f) {
    // Fields "10:30" and "PM" give "10:30pm".
    return LowerCase(std::string(FieldAt(f, 7)) + std::string(FieldAt(f, 8)));
}

void InboundStart(RecordContext& context, const std::string& record, int line) {
    const auto& f = context.fields;
    const bool blocked = FieldAt(f, 2) == "B";
    const std::string name =
        f.size() > 10 ? std::string(TrimBlanks(JoinFrom(f, 10, " "))) : std::string("Unknown");
    const std::string callTime = CallTimeOf(f);
    const int model = context.lines.model();
    LineCallState& state = context.lines.At(line);
    // Lite units report a whole call in one record: the line rings, gets the caller and goes idle
    // at once, and a bad checksum gives the number "O".
    if (model == model::kWhozzCallingLite) {
        const bool badChecksum = Columns(record, 13, 1) == "B";
        const std::string number =
            badChecksum ? "O" : std::string(TrimBlanks(Columns(record, 33, 12)));
        const std::string liteName = badChecksum ? "Bad Checksum" : std::string(Columns(record, 48, 15));
        state.SetCallTime(callTime);
        context.lines.Call_Status(line, kStateRinging);
        context.lines.Call_Received(line, number, liteName, "In");
        context.lines.Call_Status(line, kStateIdle);
        return;
    }
    if (model != model::kWhozzCalling2 && model != model::kWhozzCalling48 &&
        model != model::kWhozzCalling48Memory)
        return;
    // The blocked call is not reported; its line is remembered so that InboundEnd swallows its end
    // record too.
    if (blocked && context.IgnoreBlocked) {
        context.BlockedLine = line;
        return;
    }
    const std::string number(FieldAt(f, 9));
    state.SetCallTime(callTime);
    // An R record may already have set the line ringing, so only an idle line is moved to ringing
    // here.
    if (state.Status == "Idle") context.lines.Call_Status(line, kStateRinging);
    context.lines.Call_Received(line, number, name, "In");
}

void InboundEnd(RecordContext& context, int line) {
    const auto& f = context.fields;
    if (context.BlockedLine == line && context.IgnoreBlocked) {
        // The blocked call is swallowed, its end too; but the line is free
        // again and must not stay busy until its next call.
        context.BlockedLine = 0;
        context.lines.At(line).Number.clear();
        context.lines.Call_Status(line, kStateIdle);
        return;
    }
    const std::string_view rings = FieldAt(f, 5);
    // A field "A1" gives 1 ring; the leading character is dropped.
    context.lines.At(line).Rings = FieldNumber(rings.empty() ? rings : rings.substr(1));
    const std::string ivr =
        context.CaptureDTMF ? std::string(TrimBlanks(JoinFrom(f, 10, ""))) : std::string();
    context.lines.Call_Status(line, kStateIdle, ivr);
}

void OutboundStart(RecordContext& context, int line) {
    const auto& f = context.fields;
    const std::string number(FieldAt(f, 9));
    const std::string callTime = CallTimeOf(f);
    LineCallState& state = context.lines.At(line);
    // Marks the call as open so that an N record does not idle the line while the call lasts.
    context.SetOutboundOpen(line, true);
    state.Number = number;
    state.SetCallTime(callTime);
    context.lines.Call_Received(line, number, "Outgoing Call", "Out");
}

void ParseWhozz(RecordContext& context, const std::string& record) {
    auto& f = context.fields;
    SplitFields(record, ' ', f);
    const std::string lineField = FixBadID(context, std::string(f[0]), record);
    if (lineField == "Error") {
        context.host->WriteErrorLog("Error 700: Missing Line Number in Class Proc_Whozz.\r\n" +
                                    PrintableBytes(record) + "\r\n" + std::string(35, '-'));
        return;
    }
    if (lineField == "Ignore") return;
    if (lineField == "Stopped") {
        // No call of the line is processed, but the port or socket stays
        // open and every other line's calls go on. A unit set to more lines
        // than configured reports every call of those lines: each record
        // goes to the error log, the box is shown once (taken before it
        // shows: more records arrive while it is open).
        context.host->WriteErrorLog(std::string("Error 9: Line Number Too High in Class ") +
                                    (context.serial ? "CallID" : "CallID_EL") + ".Proc_Whozz.\r\n" +
                                    PrintableBytes(record) + "\r\n" + std::string(35, '-'));
        // Every such record is logged, but the box is shown only once per context.
        if (context.lineTooHighShown) return;
        context.lineTooHighShown = true;
        context.boxes.Show(LineTooHighText(), platform::Buttons::OK, platform::Icon::Critical,
                           "Processing Calls Stopped");
        return;
    }
    // The Ethernet units' datagrams carry no "/" to tell a record by.
    if (!context.serial && (f.size() < 2 || !LIB::IsPhoneNumber(lineField))) return;
    const int line = FieldNumber(lineField);
    LineStateMachine& lines = context.lines;
    const std::string_view kind = f.size() > 1 ? f[1] : std::string_view();
    if (kind == "I") {
        const std::string_view phase = FieldAt(f, 2);
        if (phase == "S" || phase == "B")
            InboundStart(context, record, line);
        else if (phase == "E")
            InboundEnd(context, line);
    } else if (kind == "O") {
        const std::string_view phase = FieldAt(f, 2);
        if (phase == "S") {
            OutboundStart(context, line);
        } else if (phase == "E") {
            context.SetOutboundOpen(line, false);
            lines.Call_Status(line, kStateIdle);
        }
    } else if (kind == "R") {
        // On Ethernet, a ring on a busy line first closes the earlier call, recording 4 rings,
        // before the new ring starts.
        if (!context.serial && lines.At(line).Status != "Idle") {
            lines.At(line).Rings = 4;
            lines.Call_Status(line, kStateIdle);
        }
        lines.Call_Status(line, kStateRinging);
    } else if (kind == "F") {
        // Going off hook answers an inbound call; in any other state it starts an outbound one.
        lines.Call_Status(line, lines.At(line).Status == "In" ? kStateAnswered : kStateOutbound);
    } else if (kind == "N") {
        // Going on hook idles the line only when no call was answered and no outbound call is
        // open.
        if (lines.At(line).Answered == 0 && !context.IsOutboundOpen(line)) lines.Call_Status(line, kStateIdle);
    }
}

}  // namespace

std::string LineTooHighText() {
    return "Error: Line Number Too High.\r\n"
           "\r\n"
           "The line number for this call is higher than the total \r\n"
           "number of lines you have configured.\r\n"
           "\r\n"
           "Open the Configuration window and change the\r\n"
           "number of lines value to equal the total lines your\r\n"
           "hardware can monitor.\r\n"
           "\r\n"
           "If you have multiple boxes chained together make sure \r\n"
           "you have set each box to its proper range.\r\n"
           "\r\n"
           "After applying the change in Preferences, the software\r\n"
           "will resume monitoring.\r\n";
}

std::string FixBadID(RecordContext& context, const std::string& PhoneLine,
                     const std::string& strEvent) {
    if (TrimBlanks(PhoneLine).empty()) return "Error";
    std::string text = PhoneLine;
    if (!LIB::IsPhoneNumber(text)) {
        // After the characters "?", "#", "E" and "e" are removed, the text gets a second test.
        text = LIB::RemoveChars(text, "?", "#", "E", "e");
        if (!LIB::IsPhoneNumber(text)) return "Error";
    }
    // A sign or dash passes the phone-number test but names no line.
    if (!AllDigits(text)) return "Error";
    const long value = DigitValue(text);
    const long count = context.lines.lineCount();
    // Zero names no line, so "00" gives Error.
    if (value < 1) return "Error";
    if (value <= count) return text;
    // One or two digits beyond the count: "05" with four lines gives Stopped, or Ignore when the
    // first six characters hold a "V" or the record holds "00/00".
    if (text.size() < 3) {
        if (Contains(std::string_view(strEvent).substr(0, 6), "V") || Contains(strEvent, "00/00"))
            return "Ignore";
        return "Stopped";
    }
    // Chained units number their lines from 801 on.
    if (value >= 801 && value <= 998) {
        // The leading digit names the unit: with four lines, "802" gives line "02", while "805"
        // gives Error.
        const std::string rest = text.substr(1);
        const long restValue = DigitValue(rest);
        if (restValue >= 1 && restValue <= count) return rest;
    }
    return "Error";
}

void Proc_Whozz(RecordContext& context, const std::string& record) {
    if (context.Initialising && !IsWhozzCallRecord(record)) return;
    if (context.serial) {
        // A serial record without "/" carries no date, so it is not a call record.
        if (record.find('/') == std::string::npos) return;
    } else if (Contains(record, "?") || Contains(std::string_view(record).substr(0, 6), "V")) {
        return;
    }
    ParseReportingErrors(context, record, ParseWhozz, " in Class CallID.Proc_Whozz.\r\n");
}

}  // namespace devices
