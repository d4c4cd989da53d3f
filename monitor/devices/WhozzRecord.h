#pragma once
// Records of Whozz Calling units (models 3, 4, 5 and 7), fields separated by
// single blanks:
//   01 I S 0000 G A1 01/15 10:30 PM 5551234567 CALLER NAME
//   0  1 2 3    4 5  6     7     8  9          10...
// field 1: I inbound, O outbound, R ring, F off hook, N on hook; field 2 for
// I and O: S start, E end, B start of a call the unit blocked; field 5 the
// ring count after one leading character; 7 and 8 the time; 9 the number;
// 10 on the name (start records) or DTMF digits (end records). Lite/POS
// units (model 5) are read by columns: 13 "B" for a bad checksum, 33-44 the
// number, 48-62 the name.
#include "monitor/devices/RecordContext.h"

#include <string>

namespace devices {

// While the driver initialises the unit only its calls are taken: the
// unit goes on reporting them, and whatever else it sends then is no call.
void Proc_Whozz(RecordContext& context, const std::string& record);

// Every record of a call (its rings, start, end, line changes) carries the
// date; the unit's answers to commands do not.
inline bool IsWhozzCallRecord(const std::string& record) { return record.find('/') != std::string::npos; }

// Checks a record's line field: the line text that passed, or "Error",
// "Ignore" or "Stopped" (a line beyond the configured count).
std::string FixBadID(RecordContext& context, const std::string& PhoneLine,
                     const std::string& strEvent);

// The box shown when a record names a line beyond the configured count.
std::string LineTooHighText();

}  // namespace devices
