/*
 * Reads the machine store by parsing the whole file again on every call, so an edit shows at once.
 * Stored values pass through UnescapeValue.
 */
#include "platform/MachineStore.h"

#include "platform/IniText.h"
#include "platform/RegularFile.h"

#include <cstdlib>

namespace platform::machinestore {
namespace {

// A file that cannot be read parses as empty text: no sections, and every Read gives nullopt.
IniText Load() { return IniText::Parse(ReadWholeFile(StorePath()).value_or("")); }

}  // namespace

std::string StorePath() {
    if (const char* set = std::getenv("QUORVANE_MACHINE_STORE"); set != nullptr && *set != '\0')
        return set;
    return "/etc/quorvane/machine-registry.ini";
}

std::optional<std::string> Read(const std::string& section, const std::string& key) {
    const auto raw = Load().Get(section, key);
    if (!raw) return std::nullopt;
    return UnescapeValue(*raw);
}

std::vector<std::string> Keys(const std::string& section) { return Load().Keys(section); }

std::vector<std::string> Sections() { return Load().Sections(); }

}  // namespace platform::machinestore
