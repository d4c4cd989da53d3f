#pragma once
// One call a unit kept in its memory while no PC listened, read from the
// record the unit sends for it on a download. Rochelle and YES Identifier
// units send comma records of which only the last six fields count:
//
//   ...,mmddhhnn,number,name,direction,seconds,line
//
// (direction: Rochelle "1" for an outgoing call; YES "O" for an outgoing
// call, else the incoming call's rings). Whozz Calling 2 units and model 7
// send fields separated by single blanks, counted from 0: 1 line, 2 "mm/dd",
// 3 the time, 4 "I" for an incoming call, 6 seconds, 8 rings behind an "A"
// or "B", 9 the number; the name is the text from character 50 on.
#include "common/ParseDateMDY.h"
#include "platform/Clock.h"

#include <cstdint>
#include <optional>
#include <string>

namespace history {

// A call's date and minute.
struct CallMoment {
    CalendarDate date;
    int minuteOfDay = 0;  // 0 .. 1439
};

struct StoredCall {
    std::string date;  // "mm/dd/yyyy"
    std::string time;  // "Hh:Nnam/pm"
    CallMoment moment;
    int line = 0;
    bool outgoing = false;
    std::int32_t seconds = 0;
    std::string rings;   // as the unit gave it; "" for none
    std::string number;  // as the unit gave it, cleaned of its separators
    std::string name;    // "Unknown Name" when the unit gave none
};

// A record dated month/day carries no year: one of December read in
// January is last year's, any other this year's.
int StoredCallYear(int recordMonth, const platform::LocalDateTime& today);

// The call of one record of the model (1, 2, 3 or 7); nullopt when the
// record is no call of that model (too few fields, a date or time that is
// none). localeCountry 1 and 2 (North America) cut a Rochelle or YES
// number to its ten digits, an "011" number excepted.
std::optional<StoredCall> ParseStoredCall(int model, const std::string& record, const platform::LocalDateTime& today,
                                          int localeCountry);

}  // namespace history
