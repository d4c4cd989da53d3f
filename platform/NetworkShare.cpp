/*
 * Picks each share setting from its configured value, falling back to an environment variable.
 */
#include "platform/NetworkShare.h"

#include <cstdlib>

namespace platform::share {
namespace {

std::string ConfiguredOr(const std::string& configured, const char* variable) {
    // An empty configured value counts as unset; a variable that is set but empty comes back as an
    // empty string.
    if (!configured.empty()) return configured;
    const char* value = std::getenv(variable);
    return value != nullptr ? std::string(value) : std::string();
}

}  // namespace

std::string SharedAs(const std::string& configured) { return ConfiguredOr(configured, "QUORVANE_SHARED_AS"); }

std::string MountFolder(const std::string& configured) { return ConfiguredOr(configured, "QUORVANE_SHARE_MOUNT"); }

}  // namespace platform::share
