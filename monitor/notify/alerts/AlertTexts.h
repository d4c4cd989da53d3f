#pragma once
// The rules and texts of a call's alerts: whether a schedule is in force,
// what is spoken, what a numeric pager is dialed and what an alpha pager
// is sent. Plain functions, so each rule is tested without a window.
#include "monitor/core/settings/AlertSchedule.h"
#include "platform/Clock.h"

#include <string>

namespace notify {

// "hh:mm" of the time.
std::string HourMinuteText(const platform::LocalDateTime& now);

// The schedule rule every alert shares (speech, paging and mail).
using settings::InSchedule;

// The caller's number holds digits (a shown number such as "(555) 123-4567"
// does; "Private" does not).
bool HasDigits(const std::string& number);

// What the engine is asked to say for a caller on a line, repeated: the
// name in lower case, or the number's digits one by one for a caller known
// only as "Private Name", "Unknown Name" or "Long Distance"; then " on line "
// and the line; repeat 1 says it once, other counts say ", " and the text
// that many times; ". " ends it.
std::string SpokenText(const std::string& name, const std::string& number, const std::string& line, int repeat);

struct NumericPageSettings {
    std::string dialPrefix;
    std::string numericService;
    std::string pauseChar;
    std::string pageSuffix;
    bool stamp = false;
};

// The dial string of a numeric page, CR ended: prefix, service, pauses,
// the caller's digits ("1234567" for a caller without any when
// pageWithoutNumber), the suffix; "0*" before the digits with the stamp.
std::string NumericPageText(const NumericPageSettings& settings, const std::string& number, bool pageWithoutNumber);

// How long a numeric page holds the line before it hangs up.
int NumericPageWaitMs(const std::string& pauseChar);

// The text of an alpha page. callerText is the contact's name (matched) or
// the caller's name, "Unknown Name" when empty; formatAlpha wraps it for a
// 20-character display. The free form ends with the line and the stamp.
std::string AlphaPageText(const std::string& name, bool matchedName, const std::string& number,
                          const std::string& line, const std::string& stamp, bool formatAlpha);

// " mmm dd, yyyy  h:mm AM/PM": the time of the pager log's header lines.
std::string PagerLogTime(const platform::LocalDateTime& now);

// Rounds half to the even neighbour, as the pop-up's alpha and the alpha
// page's centring do.
int RoundHalfEven(double value);

}  // namespace notify
