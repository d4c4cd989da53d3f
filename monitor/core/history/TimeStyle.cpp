/*
 * Gives the caller list the call's time text unchanged, as a new string.
 */
#include "monitor/core/history/TimeStyle.h"

namespace history {

std::string TimeStyle(std::string_view value) { return std::string(value); }

}  // namespace history
