#pragma once
// The machine-wide settings store (what the system reads from the local
// machine's registry branch): read-only for the programs, kept by the
// administrator in one file, $QUORVANE_MACHINE_STORE when set, else
// /etc/quorvane/machine-registry.ini. Same layout as the per-user store:
// sections and keys case-blind, values verbatim with "\\", "\r", "\n"
// escaped. A missing file is an empty store.
#include <optional>
#include <string>
#include <vector>

namespace platform::machinestore {

std::string StorePath();
std::optional<std::string> Read(const std::string& section, const std::string& key);
std::vector<std::string> Keys(const std::string& section);
std::vector<std::string> Sections();

}  // namespace platform::machinestore
