#pragma once
// A copy of a contacts fixture folder in a temporary folder, so tests can
// change it.
#include "tests/support/TestEnv.h"

#include <chrono>
#include <filesystem>
#include <string>

namespace contacts::testing {

inline std::string FixtureFolder(const std::string& name) {
    return qvtest::SourceFolder() + "/tests/data/contacts/" + name;
}

// Files and folders an hour old, as an address book synchronised earlier
// is: changes made now are then told apart from them at once.
inline void AgeTree(const std::string& root) {
    const auto past = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        std::filesystem::last_write_time(entry.path(), past);
    std::filesystem::last_write_time(root, past);
}

// Copies tests/data/contacts/<name> into dir/<name>; its path.
inline std::string CopyFixture(const qvtest::TempDir& dir, const std::string& name) {
    const std::string target = dir / name;
    std::filesystem::copy(FixtureFolder(name), target, std::filesystem::copy_options::recursive);
    AgeTree(target);
    return target;
}

}  // namespace contacts::testing
