#pragma once
// The OS class the report program picks its window font by: 4, 5, 6, 10,
// or 998 for a product name it does not know.
#include <cstdint>
#include <string>
#include <variant>

namespace WinClass {

std::int32_t ClassOfProductName(const std::string& productName);
// Reads the product name from the machine's registry. Where the machine
// keeps none (the normal case here) the newest class is reported; a value
// that is there but cannot be read raises its error to the caller.
std::int32_t GetWinClass();

// One value by its full path: text (types 1 and 2) or a 32-bit number
// (types 3 and 4); errors are raised, never shown.
std::variant<std::string, std::int32_t> ReadValue(const std::string& path);

}  // namespace WinClass
