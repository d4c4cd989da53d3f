#pragma once
// The unit's properties box: its reply and what each toggle letter means.
#include <string>

namespace devices {

// One line (with CR LF) per toggle letter that has a meaning, in the
// letters' order; the "s"/"S" line follows the "a" line.
std::string ToggleMeanings(const std::string& toggles);
// The serial driver's box text for the unit's reply.
std::string SerialPropertiesText(const std::string& reply, const std::string& toggles);
// The caption when it is long enough to name the unit.
std::string PropertiesTitle(const std::string& boxName);

}  // namespace devices
