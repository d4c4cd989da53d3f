#pragma once
// The program's version as four numbers joined by "." (major, minor, third
// and fourth part), as some error box captions show it.
#include <string>

namespace modMain {

std::string GetVersionString();

}  // namespace modMain
