#pragma once
// Records of TCI MLX units (model 6), read by columns: 1-2 line, 18-25 the
// time as the unit prints it, 31-44 number, 56-70 name. Each record is a
// whole call: it rings, reports the caller and completes at once.
#include "monitor/devices/RecordContext.h"

#include <string>

namespace devices {

void Proc_TCI(RecordContext& context, const std::string& record);

// "10:30 PM", " 9:05am" or "22:30" as "Hh:Nnam/pm"; a text that is no time
// comes back lower case without blanks.
std::string TciCallTime(std::string_view printed);

}  // namespace devices
