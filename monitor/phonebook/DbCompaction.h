#pragma once
// Compaction of a database file: the live records are copied into a new
// file beside it, which is flushed and renamed over the old name, so a
// crash at any moment leaves either the old file or the new one. The old
// file is then marked superseded, which tells every process still holding
// it to open the new one. A file without deleted records is left as it is
// (unless it is of an older version, which the rewrite upgrades).
#include <cstdint>
#include <functional>
#include <string>

namespace phonebook {

using CompactionProgress = std::function<void(std::uint64_t done, std::uint64_t total)>;

void CompactFile(const std::string& path, const CompactionProgress& progress = {});

}  // namespace phonebook
