#include "monitor/core/history/TimeStyle.h"

namespace history {

std::string TimeStyle(const std::string& value) { return value; }

}  // namespace history
