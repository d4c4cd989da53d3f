#pragma once
// The place of an unknown caller's area code, from "NPA.txt" in the
// program folder: one line per North-American area code, the three digits
// first, then the place name.
#include "platform/Folders.h"

#include <string>

namespace calls {

// The place name for a ten-character number, else "Unknown Name" (also
// when the file is missing or lists no such code). The file is read at
// each call, so an updated list applies at once.
std::string GetAreaName(const std::string& number,
                        const std::string& folder = platform::folders::ProgramFolder());

}  // namespace calls
