#pragma once
// The report program's per-user values, one key at a time, under the
// edition's title.
#include <string>

namespace ReportOptions {

// The value, or def when it is missing.
std::string GetOptions(const std::string& appName, const std::string& section,
                       const std::string& key, const std::string& def);
// Throws RuntimeError when the store cannot be written.
void SaveOptions(const std::string& appName, const std::string& section, const std::string& key,
                 const std::string& value);

}  // namespace ReportOptions
