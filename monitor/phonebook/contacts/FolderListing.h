#pragma once
// What a contacts folder holds, as the index and the folder choice look at
// it: its files and sub-folders by name, hidden entries left out, in the
// order a user reads names.
#include <string>
#include <string_view>
#include <vector>

namespace contacts::listing {

struct Entries {
    std::vector<std::string> files, folders;  // names, sorted by NameBefore
};

// The folder's entries. A link to a file counts as the file; a link to a
// folder is left out, as a link back up the tree ("ln -s . x") would make
// the tree endless. Only regular files count as files: a FIFO or a device
// is no card.
Entries ListFolder(const std::string& folder);
// The ".vcf" files (any letter case) directly in the folder, by name.
std::vector<std::string> VCardNames(const std::string& folder);

bool EndsWithVcf(std::string_view name);
// Letter case ignored, then deciding between names otherwise alike.
bool NameBefore(std::string_view a, std::string_view b);

}  // namespace contacts::listing
