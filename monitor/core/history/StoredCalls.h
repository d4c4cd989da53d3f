#pragma once
// What a download makes of the records a unit kept: each call in time
// order that the call log does not hold yet, its number and name through
// the caller rules and the phonebook, as the call-log line to append and
// the caller-list row to show.
#include "monitor/core/calls/CallLogLine.h"
#include "monitor/core/calls/FilterNumbers.h"
#include "monitor/core/history/LoggedCalls.h"
#include "monitor/core/history/StoredCallRecord.h"
#include "monitor/phonebook/Database.h"
#include "platform/Clock.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace history {

struct StoredCallOptions {
    int model = 0;          // the unit's model code
    bool is2802 = false;    // a Rochelle 2802, which sends its oldest call first
    bool viewOnly = false;  // only listed: every call, no phonebook counters
    // The call log's lines dated from one day to another (both included):
    // asked once, for the days of the records, in processing mode. A
    // record whose call is among them is in the log already. Where they
    // are only those written since the unit's last confirmed erase
    // (sinceErase), a line there that a client guessed of a call the unit
    // holds is that call's, and the record's line replaces it. None given:
    // every call is taken.
    std::function<LogLinesResult(CalendarDate from, CalendarDate to)> loggedBetween;
    int abandonedOutDial = 0;  // 7 or 10: shorter outgoing numbers are dropped
    calls::NumberFilterSettings numbers;
    platform::LocalDateTime today;
    std::string areaCodeFolder;  // where "NPA.txt" is; the program folder when empty
};

// Where the callers' names come from; any part may be left empty.
struct StoredCallLookup {
    phonebook::Database* phonebook = nullptr;
    bool useOutlook = false;
    // A caller Outlook does not know becomes a new contact (the user saves it).
    bool addNewContacts = false;
    std::function<std::string(const std::string& number)> outlookContact;
    std::function<void(const std::string& number, const std::string& name)> addNewContact;
};

struct StoredCallEntry {
    calls::CallLogLine logLine;
    // The log's line (its text) that logLine replaces, "" for one to append.
    std::string replaces;
    // The caller-list row.
    std::string line, name, number, dateTime, type, duration, answered, rings;
};

// The calls of the download text (records separated by CR LF) in the order
// they happened; in processing mode only those the log does not hold
// (MatchStoredCalls), each with the guess it replaces, if any. A matched
// incoming caller's phonebook counters are kept unless viewOnly. Nothing
// for a model that keeps no calls.
std::vector<StoredCallEntry> TakeStoredCalls(const std::string& logArray, const StoredCallOptions& options,
                                             StoredCallLookup& lookup);

}  // namespace history
