#pragma once
// Private-profile settings files ("Quorvane.ini") with the semantics the
// system's files were written for: sections and keys compared without
// regard to letter case, values trimmed of surrounding blanks, reads cut to
// a given width, integer reads that take leading blanks, an optional minus
// and the digits that follow, CR LF line ends. A rewrite goes to a
// temporary file that is renamed over the original, keeping its mode.
#include <optional>
#include <string>

namespace platform::profile {

// The value of [section] key, or def when absent; at most maxLen - 1
// characters (the terminating byte of the classic call counts in maxLen).
std::string ReadString(const std::string& path, const std::string& section,
                       const std::string& key, const std::string& def, int maxLen);

// Leading blanks, an optional '-', then digits; no digit gives 0; an absent
// key gives def.
int ReadInt(const std::string& path, const std::string& section,
            const std::string& key, int def);

// Writes one key (creating the file and the section when needed); a value of
// std::nullopt deletes the key. False when the file could not be written.
bool WriteString(const std::string& path, const std::string& section,
                 const std::string& key, const std::optional<std::string>& value);

// Removes a whole section. False when the file could not be written.
bool DeleteSection(const std::string& path, const std::string& section);

}  // namespace platform::profile
