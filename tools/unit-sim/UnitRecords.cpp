/*
 * Builds the text records a simulated unit sends for each call event, in the format its model
 * number picks. Models 1 and 2 get comma-separated codes, 3, 4 and 7 get Whozz Calling
 * head-and-detail records, and 5 and 6 get a single fixed-width caller record. The Whozz and comma
 * builders read and reset a per-line LineState, so a hang-up can report the number and ring count
 * gathered earlier. Timestamps come from the local time passed in, not from the clock.
 */
#include "tools/unit-sim/UnitRecords.h"

#include <cstdio>

namespace unitsim {
namespace {

// strftime fills a 64-byte buffer; the patterns used here are all short.
std::string Format(const char* pattern, const std::tm& now) {
    char text[64];
    std::strftime(text, sizeof text, pattern, &now);
    return text;
}

// Pads with spaces to width, or cuts longer text down to width, so a field never shifts the ones
// after it.
std::string Padded(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

// "01 I S 0000 G A1 01/15 10:30 PM": the head every Whozz record shares.
std::string WhozzHead(int line, const char* kind, int rings, const std::tm& now) {
    char head[64];
    std::snprintf(head, sizeof head, "%02d %s 0000 G A%d ", line, kind, rings);
    return head + Format("%m/%d %I:%M %p", now);
}

std::vector<std::string> Whozz(const CallEvent& e, LineState& s, const std::tm& now) {
    switch (e.kind) {
    case CallEvent::Ring:
        // Each ring adds to the count that the caller and end records report, while the ring
        // record itself shows A0.
        ++s.rings;
        s.busy = true;
        return {WhozzHead(e.line, "R", 0, now)};
    case CallEvent::Caller:
        s.number = e.number;
        s.busy = true;
        return {WhozzHead(e.line, "I S", s.rings, now) + " " + e.number + " " + e.name};
    case CallEvent::Blocked:
        s.number = e.number;
        s.busy = true;
        return {WhozzHead(e.line, "I B", s.rings, now) + " " + e.number + " " + e.name};
    case CallEvent::Answer:
        s.answered = true;
        return {WhozzHead(e.line, "F", 0, now)};
    case CallEvent::Outbound:
        // An outbound call starts from a fresh state, dropping any rings or answer left on the
        // line.
        s = LineState{};
        s.outbound = s.busy = true;
        s.number = e.number;
        return {WhozzHead(e.line, "F", 0, now), WhozzHead(e.line, "O S", 0, now) + " " + e.number};
    case CallEvent::Hangup: {
        std::vector<std::string> records;
        // An N record comes only for answered or outbound calls; an unanswered incoming call ends
        // with its end record alone.
        if (s.answered || s.outbound) records.push_back(WhozzHead(e.line, "N", 0, now));
        // The end record repeats the number kept from the caller or outbound event, and is empty
        // if none came.
        records.push_back(WhozzHead(e.line, s.outbound ? "O E" : "I E", s.rings, now) + " " + s.number);
        s = LineState{};
        return records;
    }
    }
    return {};
}

// Only Hangup touches the state, resetting it; a caller and a blocked caller give the same record.
std::vector<std::string> Comma(int model, const CallEvent& e, LineState& s) {
    const std::string line = std::to_string(e.line);
    switch (e.kind) {
    case CallEvent::Ring:
        return {"2,1," + line};
    case CallEvent::Caller:
    case CallEvent::Blocked:
        return {"1," + e.number + "," + e.name + "," + line};
    case CallEvent::Answer:
        return {"2,3," + line};
    case CallEvent::Outbound:
        // After the off-hook record "2,4,LINE", model 1 reports the dialed number with code 3 and
        // model 2 with code 5.
        return {"2,4," + line, (model == 1 ? "3," : "5,") + e.number + "," + line};
    case CallEvent::Hangup:
        s = LineState{};
        return {"2,0," + line};
    }
    return {};
}

// Lite/POS and TCI units send one record per call, with the caller ID.
std::string LiteRecord(const CallEvent& e, const std::tm& now) {
    // With a one-digit ring count, the head (17 characters) plus date and time (14) plus a space
    // fill exactly 32. Then come the number in 12, three spaces and the name in 15, 62 characters
    // in all.
    return Padded(WhozzHead(e.line, "I S", 1, now) + " ", 32) + Padded(e.number, 12) + "   " +
           Padded(e.name, 15);
}

// Fixed 70-column record: line at column 0, MM/DD at 5, time at 17, number at 30 and name at 55,
// with spaces elsewhere.
std::string TciRecord(const CallEvent& e, const std::tm& now) {
    std::string r(70, ' ');
    char line[8];
    std::snprintf(line, sizeof line, "%02d", e.line);
    r.replace(0, 2, line);
    r.replace(5, 5, Format("%m/%d", now));
    r.replace(17, 8, Format("%I:%M %p", now));
    r.replace(30, 14, Padded(e.number, 14));
    r.replace(55, 15, Padded(e.name, 15));
    return r;
}

}  // namespace

// Models 5 and 6 send a record only for Caller and leave the line state untouched; unknown models
// send nothing.
std::vector<std::string> RecordsFor(int model, const CallEvent& event, LineState& line,
                                    const std::tm& now) {
    switch (model) {
    case 1:
    case 2:
        return Comma(model, event, line);
    case 3:
    case 4:
    case 7:
        return Whozz(event, line, now);
    case 5:
        if (event.kind == CallEvent::Caller) return {LiteRecord(event, now)};
        return {};
    case 6:
        if (event.kind == CallEvent::Caller) return {TciRecord(event, now)};
        return {};
    default:
        return {};
    }
}

}  // namespace unitsim
