/*
 * Turns a download's text into the entries to append and list. Records splits it into non-blank CR
 * LF lines; each is parsed by ParseStoredCall and passed through the caller rules by Ruled, which
 * can drop it. InTheLog then asks the log once for the records' days and matches them with
 * MatchStoredCalls. Only calls the log does not hold reach Named, so the phonebook is searched and
 * its counters kept only for calls that will be appended.
 */
#include "monitor/core/history/StoredCalls.h"

#include "common/HardwareModel.h"
#include "common/LIB.h"
#include "monitor/core/calls/CallCount.h"
#include "monitor/core/calls/CleanCallerName.h"
#include "monitor/core/calls/GetAreaName.h"
#include "monitor/core/calls/GetNameMatch.h"
#include "monitor/core/calls/TextFit.h"
#include "monitor/core/history/LoggedCalls.h"
#include "monitor/core/history/TimeStyle.h"
#include "monitor/phonebook/DbError.h"

#include <algorithm>

namespace history {
namespace {

std::vector<std::string> Records(const std::string& logArray) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < logArray.size()) {
        // Only CR LF ends a record; a lone LF stays inside one, and all-blank lines are dropped.
        std::size_t end = logArray.find("\r\n", start);
        if (end == std::string::npos) end = logArray.size();
        std::string line = logArray.substr(start, end - start);
        if (line.find_first_not_of(' ') != std::string::npos) lines.push_back(std::move(line));
        start = end + 2;
    }
    return lines;
}

// The caller's name from the phonebook or Outlook; a phonebook that fails
// names nobody and the call keeps the unit's name.
std::string LookUp(const std::string& number, const std::string& name, bool countCall, const std::string& date,
                   StoredCallLookup& lookup) {
    // With Outlook in use the phonebook counters are never touched, and an unmatched caller goes
    // to addNewContact only when addNewContacts is set; otherwise a matched record is made current
    // and counted under the call's date, a DbError leaving the call and its name.
    calls::NameMatchServices services;
    services.phonebook = lookup.phonebook;
    if (lookup.outlookContact)
        services.outlookContact = [&lookup](const std::string& n, const std::string&, int, calls::CallerMatch&) {
            return lookup.outlookContact(n);
        };
    calls::NameMatchOptions options;
    options.useOutlook = lookup.useOutlook;
    calls::CallerMatch match;
    const std::string found = calls::GetNameMatch(0, number, name, "Search", false, match, options, services);
    if (lookup.useOutlook) {
        if (!match.matched && lookup.addNewContacts && lookup.addNewContact) lookup.addNewContact(number, name);
        return found;
    }
    if (match.matched && countCall) {
        try {
            if (lookup.phonebook->CurrentRecord() != match.recordNo) lookup.phonebook->SetCurrentRecord(match.recordNo);
            calls::CountCall(*lookup.phonebook, date);
        } catch (const phonebook::DbError&) {
            // The counters are lost, never the call.
        }
    }
    return found;
}

// A call as the caller rules give it, before the phonebook names it.
struct RuledCall {
    StoredCall call;
    calls::CallLogLine logLine;  // without the phonebook's name
    std::string answered;        // "Yes" or three blanks
};

std::optional<RuledCall> Ruled(const StoredCall& call, const StoredCallOptions& options) {
    // A call with no number is dropped before any rule.
    if (call.number.empty()) return std::nullopt;
    std::string number, name, rings, answered = "   ";
    const std::string direction = call.outgoing ? "Out" : "In";
    if (call.outgoing) {
        // With abandonedOutDial 7 an outgoing "5551" is dropped; with 10 any outgoing number under
        // ten digits is; other values keep every outgoing call.
        if ((options.abandonedOutDial == 7 && call.number.size() < 7) ||
            (options.abandonedOutDial == 10 && call.number.size() < 10))
            return std::nullopt;
        number = calls::FilterNumbers(call.number, "Out", options.numbers);
        name = "Outgoing Call";
        rings = "   ";
    } else {
        // An incoming call is answered when it lasted any seconds; an outgoing call is never
        // marked answered.
        if (call.seconds > 0) answered = "Yes";
        number = calls::FilterNumbers(call.number, "", options.numbers);
        name = calls::CleanCallerName(call.name);
        rings = call.rings.empty() ? "   " : call.rings;
    }
    // The number filter can empty a number, and such a call is dropped.
    if (number.empty()) return std::nullopt;
    // A masked number too long for its column keeps its digits.
    const std::string numberText = calls::FitRight(calls::NumberColumn(LIB::MaskTel(number, "")), 19);
    RuledCall ruled{call, {call.date, call.time, numberText, name, call.line, direction,
                           LIB::FormatDuration(call.seconds, false), answered == "Yes", rings, ""},
                    answered};
    // The number the phonebook is asked for, not its masked text.
    ruled.call.number = number;
    return ruled;
}

StoredCallEntry Named(RuledCall ruled, const StoredCallOptions& options, StoredCallLookup& lookup) {
    const StoredCall& call = ruled.call;
    calls::CallLogLine& logLine = ruled.logLine;
    // Only phone numbers are looked up; any other keeps the name the rules gave, and "Unknown
    // Name" from the lookup falls back to the area name.
    if (LIB::IsPhoneNumber(call.number)) {
        // Counters are kept only for incoming calls and never in viewOnly.
        logLine.name = LookUp(call.number, logLine.name, !options.viewOnly && !call.outgoing, call.date, lookup);
        if (logLine.name == "Unknown Name")
            logLine.name = options.areaCodeFolder.empty() ? calls::GetAreaName(call.number)
                                                          : calls::GetAreaName(call.number, options.areaCodeFolder);
    }
    // Cut to 40 characters, the width of the log's name column.
    logLine.name = logLine.name.substr(0, 40);
    StoredCallEntry entry;
    entry.line = std::to_string(call.line);
    entry.name = logLine.name;
    entry.number = logLine.number;
    // The first five characters of "mm/dd/yyyy", three blanks, then the time.
    entry.dateTime = call.date.substr(0, 5) + "   " + TimeStyle(call.time);
    entry.type = logLine.direction;
    entry.duration = logLine.duration;
    entry.answered = ruled.answered;
    entry.rings = calls::FitRight(calls::TrimBlanks(logLine.rings), 3);
    entry.logLine = std::move(logLine);
    return entry;
}

// How each call stands against the log: looked for among the log's lines
// of the calls' days and the day after (a call that ran past midnight),
// asked for once. A guess is given as its text.
struct InLog {
    bool held = false;
    std::string guess;
};

std::vector<InLog> InTheLog(const std::vector<RuledCall>& ruled, const StoredCallOptions& options) {
    // Without a log to ask, every call counts as not held and without a guess, so each is taken.
    if (options.viewOnly || !options.loggedBetween || ruled.empty()) return std::vector<InLog>(ruled.size());
    std::int32_t first = ruled.front().call.moment.date.Serial(), last = first;
    std::vector<std::string> lines;
    lines.reserve(ruled.size());
    for (const RuledCall& r : ruled) {
        first = std::min(first, r.call.moment.date.Serial());
        last = std::max(last, r.call.moment.date.Serial());
        lines.push_back(r.logLine.Text());
    }
    // The range runs from the earliest record's day to the day after the latest: records of the
    // 3rd and the 5th ask for the 3rd through the 6th, so a call logged after midnight is found.
    const LogLinesResult log =
        options.loggedBetween(CalendarDate::FromSerial(first), CalendarDate::FromSerial(last + 1));
    std::vector<InLog> found;
    found.reserve(ruled.size());
    // Guesses are taken only when the lines returned are those since the last confirmed erase; a
    // guess's index becomes its line's text, which the entry reports.
    for (const StoredMatch& match : MatchStoredCalls(lines, log.lines, log.sinceErase))
        found.push_back({match.held, match.guess ? log.lines[*match.guess] : std::string()});
    return found;
}

}  // namespace

std::vector<StoredCallEntry> TakeStoredCalls(const std::string& logArray, const StoredCallOptions& options,
                                             StoredCallLookup& lookup) {
    std::vector<StoredCallEntry> entries;
    const hardware::ModelAbilities& can = hardware::AbilitiesOf(options.model);
    if (!can.storedCalls) return entries;
    std::vector<std::string> records = Records(logArray);
    // A Rochelle unit that is no 2802 sends its newest call first.
    if (can.family == hardware::RecordFamily::Rochelle && !options.is2802) std::reverse(records.begin(), records.end());
    std::vector<RuledCall> ruled;
    for (const std::string& record : records)
        if (const auto call = ParseStoredCall(options.model, record, options.today, options.numbers.localeCountry))
            if (auto r = Ruled(*call, options)) ruled.push_back(std::move(*r));
    // Matched before naming, so a call the log holds is never looked up or counted a second time.
    const std::vector<InLog> logged = InTheLog(ruled, options);
    for (std::size_t i = 0; i < ruled.size(); ++i) {
        if (logged[i].held) continue;
        entries.push_back(Named(std::move(ruled[i]), options, lookup));
        entries.back().replaces = logged[i].guess;
    }
    return entries;
}

}  // namespace history
