#include "monitor/core/history/StoredCalls.h"

#include "common/LIB.h"
#include "monitor/core/calls/CallCount.h"
#include "monitor/core/calls/CleanCallerName.h"
#include "monitor/core/calls/GetAreaName.h"
#include "monitor/core/calls/GetNameMatch.h"
#include "monitor/core/calls/TextFit.h"
#include "monitor/core/history/TimeStyle.h"
#include "monitor/phonebook/DbError.h"

#include <algorithm>

namespace history {
namespace {

std::vector<std::string> Records(const std::string& logArray) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < logArray.size()) {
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

std::optional<StoredCallEntry> Entry(const StoredCall& call, const StoredCallOptions& options,
                                     StoredCallLookup& lookup) {
    std::string number, name, rings, answered = "   ";
    const std::string direction = call.outgoing ? "Out" : "In";
    if (call.outgoing) {
        if ((options.abandonedOutDial == 7 && call.number.size() < 7) ||
            (options.abandonedOutDial == 10 && call.number.size() < 10))
            return std::nullopt;
        number = calls::FilterNumbers(call.number, "Out", options.numbers);
        name = "Outgoing Call";
        rings = "   ";
    } else {
        if (call.seconds > 0) answered = "Yes";
        number = calls::FilterNumbers(call.number, "", options.numbers);
        name = calls::CleanCallerName(call.name);
        rings = call.rings.empty() ? "   " : call.rings;
    }
    if (number.empty()) return std::nullopt;
    if (LIB::IsPhoneNumber(number)) {
        name = LookUp(number, name, !options.viewOnly && !call.outgoing, call.date, lookup);
        if (name == "Unknown Name")
            name = options.areaCodeFolder.empty() ? calls::GetAreaName(number)
                                                  : calls::GetAreaName(number, options.areaCodeFolder);
    }
    name = name.substr(0, 40);
    StoredCallEntry entry;
    // A masked number too long for its column keeps its digits.
    const std::string numberText = calls::FitRight(calls::NumberColumn(LIB::MaskTel(number, "")), 19);
    const std::string duration = LIB::FormatDuration(call.seconds, false);
    entry.logLine = {call.date, call.time, numberText, name, call.line, direction, duration, answered == "Yes",
                     rings, ""};
    entry.line = std::to_string(call.line);
    entry.name = name;
    entry.number = numberText;
    entry.dateTime = call.date.substr(0, 5) + "   " + TimeStyle(call.time);
    entry.type = direction;
    entry.duration = duration;
    entry.answered = answered;
    entry.rings = calls::FitRight(calls::TrimBlanks(rings), 3);
    return entry;
}

// Two log lines of one call: the same date, time, number, line and
// direction. The rest may differ when the call was logged as it came (the
// rings a Rochelle unit does not keep, the name the phonebook gave since).
bool SameCall(std::string_view a, std::string_view b) {
    const auto part = [](std::string_view text, std::size_t at, std::size_t length) {
        return at < text.size() ? text.substr(at, length) : std::string_view();
    };
    return part(a, 0, 37) == part(b, 0, 37) && part(a, 79, 3) == part(b, 79, 3) && part(a, 83, 3) == part(b, 83, 3);
}

// Whether the call is among the log's lines of its minute; asked without
// counting the call or making a contact of it.
bool Logged(const StoredCall& call, const StoredCallOptions& options, const StoredCallLookup& lookup) {
    StoredCallOptions asking = options;
    asking.viewOnly = true;
    StoredCallLookup quiet = lookup;
    quiet.addNewContacts = false;
    const auto entry = Entry(call, asking, quiet);
    if (!entry) return true;
    const std::string text = entry->logLine.Text();
    return std::any_of(options.loggedAtCutOff.begin(), options.loggedAtCutOff.end(),
                       [&](const std::string& line) { return SameCall(line, text); });
}

}  // namespace

std::vector<StoredCallEntry> TakeStoredCalls(const std::string& logArray, const StoredCallOptions& options,
                                             StoredCallLookup& lookup) {
    std::vector<StoredCallEntry> entries;
    if (options.model != 1 && options.model != 2 && options.model != 3 && options.model != 7) return entries;
    std::vector<std::string> records = Records(logArray);
    // A Rochelle unit that is no 2802 sends its newest call first.
    if (options.model == 1 && !options.is2802) std::reverse(records.begin(), records.end());
    // Until one record is newer than the last logged call, every record is
    // taken for one the log holds already; after it, every record counts.
    bool cutting = !options.viewOnly && options.cutOff.has_value();
    for (const std::string& record : records) {
        const auto call = ParseStoredCall(options.model, record, options.today, options.numbers.localeCountry);
        if (!call) continue;
        if (cutting) {
            const std::int64_t later = call->moment.Minutes() - options.cutOff->Minutes();
            if (later < 0) continue;
            // The last logged minute may hold only some of its calls (a
            // download cut short while it wrote them): the others are new.
            if (later == 0) {
                if (!call->number.empty() && !Logged(*call, options, lookup))
                    if (auto entry = Entry(*call, options, lookup)) entries.push_back(std::move(*entry));
                continue;
            }
            cutting = false;
        }
        if (call->number.empty()) continue;
        if (auto entry = Entry(*call, options, lookup)) entries.push_back(std::move(*entry));
    }
    return entries;
}

}  // namespace history
