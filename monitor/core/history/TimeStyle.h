#pragma once
// The time text of a caller-list row.
#include <string>
#include <string_view>

namespace history {

// The call's time as the list shows it: the "Hh:Nnam/pm" text the log and
// the units' records give, unchanged.
std::string TimeStyle(std::string_view value);

}  // namespace history
