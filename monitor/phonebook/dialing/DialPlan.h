#pragma once
// What a number is dialed as: the outside-line prefix, then the long-
// distance 1 or not, then the number. Ten-digit local dialing decides from
// the local area codes and the learned rules (AreaCodeRules), and asks the
// user when neither does. Plain rules, no window: the caller passes the
// rule test and the question in.
#include <array>
#include <functional>
#include <string>

namespace dialing {

struct LocalDialing {
    std::string prefix;  // outside-line prefix as typed; only its digits are dialed
    bool tenDigitLocal = false;
    // The local area codes; "" or "0" is a code that is not set.
    std::array<std::string, 4> areaCodes;
};

// A local area code that is set ("" and "0" are not).
bool IsSetAreaCode(const std::string& code);

// The local area code the digits begin with, each compared over its own
// length; the last of the four that matches. "" when none does.
std::string MatchingAreaCode(const LocalDialing& local, const std::string& digits);

// Whether a number of more than nine digits that is not local gets the
// long-distance 1: not when it already carries an international "011" or
// is eleven digits beginning with 1.
bool TakesLongDistanceDigit(const std::string& digits);

struct DialPlan {
    bool cancelled = false;  // the user chose not to dial
    std::string number;      // the number as dialed: its digits, the chosen caption, or as given
    std::string dialString;  // what follows ATDT: digits only
};

// sixDigits: the area code and exchange; true when a learned rule makes it local.
using ExchangeTest = std::function<bool(const std::string& sixDigits)>;
// The user's choice for the number's digits: a button caption, or "abort".
using FormatQuestion = std::function<std::string(const std::string& digits)>;

// dialAsGiven (a speed-dial entry): the number is not tested against any
// rule, its digits follow the prefix.
DialPlan PlanDial(const LocalDialing& local, const std::string& number, bool dialAsGiven,
                  const ExchangeTest& isLocalExchange, const FormatQuestion& askFormat);

// The captions of the "Press Button To Dial" window for a number's digits,
// built from the digits so that any display mask gives the same rules.
struct DialFormatCaptions {
    std::string longDistance;  // "+1 " and the masked number
    std::string tenDigits;     // the masked number
    std::string local;         // the digits after the local area code
    std::string exchangeRule;  // "Always dial 555-123-xxxx as 10 digits"
    std::string areaCodeRule;  // "Always dial area code 555 as 10 digits"
};
DialFormatCaptions CaptionsFor(const LocalDialing& local, const std::string& digits);

}  // namespace dialing
