#pragma once
// The per-user settings store, keyed by application title, section and key
// (what the system keeps under the user's own registry branch). One file per
// application title under $XDG_CONFIG_HOME; sections and keys compared
// without regard to letter case; values kept verbatim; a missing key is told
// apart from an empty value. Writers lock the file and replace it by rename.
#include <optional>
#include <string>
#include <vector>

namespace platform::userstore {

std::optional<std::string> Read(const std::string& appTitle, const std::string& section,
                                const std::string& key);
// The value, or def when the key is missing.
std::string ReadOr(const std::string& appTitle, const std::string& section,
                   const std::string& key, const std::string& def);
bool Write(const std::string& appTitle, const std::string& section, const std::string& key,
           const std::string& value);
// Adds an empty section when there is none (a key with no values yet).
bool EnsureSection(const std::string& appTitle, const std::string& section);
bool Delete(const std::string& appTitle, const std::string& section, const std::string& key);
bool DeleteSection(const std::string& appTitle, const std::string& section);
std::vector<std::string> Keys(const std::string& appTitle, const std::string& section);
std::vector<std::string> Sections(const std::string& appTitle);

// The file that holds one application title's settings.
std::string StorePath(const std::string& appTitle);

}  // namespace platform::userstore
