#pragma once
// The short error box of the mail parts: "Error n: description", where it
// happened, the line, and the two clipboard lines; Abort, Retry, Ignore.
#include "platform/MessageBoxes.h"

#include <string>

namespace mail {

platform::Answer ShortErrorBox(int number, const std::string& description, const std::string& where, int line);

}  // namespace mail
