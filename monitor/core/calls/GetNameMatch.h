#pragma once
// Names a caller from the phonebook (or Outlook contacts) by an exact
// digit match and fills the line's call context for the rest of the call.
#include "monitor/phonebook/Database.h"

#include <cstdint>
#include <functional>
#include <string>

namespace calls {

// The line's and the call's context that the match fills.
struct CallerMatch {
    bool matched = false;        // the number matched a record or contact
    std::int32_t recordNo = 0;   // the matched phonebook record, 0 when none
    std::string address;         // street, CR LF, city and state
    bool noNotify = false;       // the record forbids page, e-mail and speech
    bool popped = false;         // a record or contact was popped for this call
    // A phonebook or contact list was really asked. False when the
    // phonebook is closed, unreachable or failed, so "not matched" means
    // nothing then (a white list must not block on it).
    bool searched = false;
    // The matched record's block flag ("Spare1") and wave file, read with
    // the rest of it.
    std::string blockFlag;
    std::string waveFile;
};

struct NameMatchOptions {
    bool useOutlook = false;       // callers are Outlook contacts
    bool popContact = false;       // screen-pop a matched incoming caller
    bool popOnlyOneLine = false;   // ...only on popLine
    int popLine = 0;
};

// The neighbours the match calls out to; any may be left empty.
struct NameMatchServices {
    // The shared phonebook database; the match leaves it on the matched
    // record, which the pipeline then updates.
    phonebook::Database* phonebook = nullptr;
    // The Outlook contact lookup: the contact's name or "" (it fills the
    // address and pops the contact itself).
    std::function<std::string(const std::string& number, const std::string& inOut, int coLine,
                              CallerMatch& match)>
        outlookContact;
    // Screen pop of the matched phonebook record.
    std::function<void(std::int32_t recordNo)> popRecord;
};

// The caller's name: the contact's name on a match, else name unchanged.
// match.address comes in holding the address a LAN message brought; a call
// from the LAN keeps it when the matched record has none.
std::string GetNameMatch(int coLine, const std::string& number, const std::string& name,
                         const std::string& inOut, bool fromNet, CallerMatch& match,
                         const NameMatchOptions& options, NameMatchServices& services);

}  // namespace calls
