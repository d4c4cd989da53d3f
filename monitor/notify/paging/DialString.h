#pragma once
// What may go into a modem's dial command.
#include <string>

namespace notify {

// Only the characters a modem dials: digits, * # , W P T ! @ (either
// case) and the configured pause characters that are printable. A number
// from the network can hold anything, a CR that ends the command included.
std::string DialCharacters(const std::string& text, const std::string& pauseChars = "");

}  // namespace notify
