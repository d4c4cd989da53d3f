#pragma once
// What a download makes of the records a unit kept: each call in time
// order, newer than the last logged call, its number and name through the
// caller rules and the phonebook, as the call-log line to append and the
// caller-list row to show.
#include "monitor/core/calls/CallLogLine.h"
#include "monitor/core/calls/FilterNumbers.h"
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
    bool viewOnly = false;  // only listed: no cut-off, no phonebook counters
    // The last logged call; records up to its minute are in the log already.
    std::optional<CallMoment> cutOff;
    // The log's lines of the cut-off's minute: a record of that minute is
    // in the log only when one of them is its call (date, time, number,
    // line and direction), not merely of its minute.
    std::vector<std::string> loggedAtCutOff;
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
    // The caller-list row.
    std::string line, name, number, dateTime, type, duration, answered, rings;
};

// The calls of the download text (records separated by CR LF) in the order
// they happened. A matched incoming caller's phonebook counters are kept
// unless viewOnly. Nothing for a model that keeps no calls.
std::vector<StoredCallEntry> TakeStoredCalls(const std::string& logArray, const StoredCallOptions& options,
                                             StoredCallLookup& lookup);

}  // namespace history
