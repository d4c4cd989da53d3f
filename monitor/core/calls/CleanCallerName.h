#pragma once
// The name rule every reported caller name passes: the units' words for a
// withheld or unknown name become fixed texts, other names proper case.
#include <string>

namespace calls {

// Control characters (below 0x20, and DEL) first become blanks. Then
// "Unknown Name" for an empty name (blanks only counts as empty) or one
// that is really a number; "Unknown Name" or "Private Name" for the units'
// words; else the name without surrounding blanks in proper case.
// The caller's first and last name for the pop-up are reset by the
// pipeline, not here.
std::string CleanCallerName(const std::string& name);

// First letter of every blank-separated word upper case, the rest lower
// case, Windows-1252 letters included.
std::string ProperCase(const std::string& text);

}  // namespace calls
