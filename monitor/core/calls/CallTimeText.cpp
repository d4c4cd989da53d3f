#include "monitor/core/calls/CallTimeText.h"

#include "common/DateTimeText.h"

namespace calls {

std::string FormatCallDate(const platform::LocalDateTime& t) { return LIB::CallDateText(t); }

std::string FormatCallTime(const platform::LocalDateTime& t) { return LIB::CallTimeText(t); }

}  // namespace calls
