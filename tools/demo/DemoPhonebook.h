#pragma once
// Writes contacts into a phonebook file, making the file when it is
// missing: the demo's and the tests' way to a phonebook with known callers.
#include <string>
#include <utility>
#include <vector>

namespace demo {

using Fields = std::vector<std::pair<std::string, std::string>>;  // field name, value

// Appends one contact with the fields given; false (with the reason in
// error) when the file cannot be made or written.
bool AddContact(const std::string& path, const Fields& fields, std::string& error);

}  // namespace demo
