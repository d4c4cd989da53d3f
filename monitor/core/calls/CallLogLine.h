#pragma once
// One finished call in the call log: fixed columns that the monitor's
// history, the download's match and the report program read by position.
//
//   1-10 date   12-18 time   19-37 number (right)   39-78 name
//   80-82 line  84-86 direction   88-94 duration (right)   96-98 "Yes"
//   100-102 rings (right)   104- DTMF digits
//
// Columns not listed are single blanks. The time runs straight into the
// number column, whose first place stays blank for texts of up to 18
// characters. A line without digits is exactly 103 characters, then CR LF.
#include <string>

namespace calls {

struct CallLogLine {
    std::string date;       // "mm/dd/yyyy"
    std::string time;       // "Hh:Nnam/pm"
    std::string number;     // the masked number, or "Private", "Unknown"...
    std::string name;
    int line = 0;           // 1-based line number
    std::string direction;  // "In" or "Out"
    std::string duration;   // LIB::FormatDuration text, "mm:ss" or "h:mm:ss"
    bool answered = false;
    std::string rings;      // the ring count, blanks for outgoing calls
    std::string digits;     // DTMF digits captured during the call, if any

    // The line without its CR LF. No field ever spills into the next one
    // and no control character gets in, whatever the unit reported.
    std::string Text() const;
};

// The number column's text: up to 19 characters as given; a longer text
// keeps its digits when they fit, else its last 19 characters.
std::string NumberColumn(const std::string& number);

}  // namespace calls
