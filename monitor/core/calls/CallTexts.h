#pragma once
// The small texts and tests of a call as the main window shows, forwards,
// alerts and logs it.
#include "monitor/core/calls/CallTimeText.h"
#include "platform/Clock.h"

#include <optional>
#include <string>

namespace calls {

// The call time as the list and the log keep it ("Hh:Nnam/pm"): the
// reported time when it is one, else the time of now.
std::string CallTimeText(const std::string& reported, const platform::LocalDateTime& now);

// The list's date-and-time column: "mm/dd", three blanks, the call time.
std::string RowTimeText(const platform::LocalDateTime& today, const std::string& callTime);

// The stamp the alerts carry: "mmm dd, yyyy" in 12 characters, then the
// call time right-aligned in 9.
std::string AlertStamp(const platform::LocalDateTime& today, const std::string& callTime);

// An outgoing number too short to have been a real call under the
// abandoned-dial setting (7 or 10 digits; other settings keep all).
bool IsAbandonedOutDial(const std::string& number, int abandonedOutDial);

// The name of an outgoing call that the unit could only call "outbound"
// or "outgoing": "Outgoing Call"; any other name unchanged.
std::string OutgoingCallName(const std::string& name);

// The lookup number: an international "011" prefix dropped.
std::string LookupNumber(const std::string& number);

// The Time Matters screen-pop command for the caller, "" when the number
// is no ten-digit North-American one.
std::string TimeMattersMessage(std::string digits, const std::string& name, int countryCode);

}  // namespace calls
