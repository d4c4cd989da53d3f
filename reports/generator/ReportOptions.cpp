/*
 * Reads fall back to the given default through ReadOr, and a write that the store reports as
 * failed is raised to the caller as RuntimeError 75.
 */
#include "reports/generator/ReportOptions.h"

#include "common/RuntimeError.h"
#include "platform/UserStore.h"

namespace ReportOptions {

std::string GetOptions(const std::string& appName, const std::string& section,
                       const std::string& key, const std::string& def) {
    return platform::userstore::ReadOr(appName, section, key, def);
}

void SaveOptions(const std::string& appName, const std::string& section, const std::string& key,
                 const std::string& value) {
    if (!platform::userstore::Write(appName, section, key, value))
        throw RuntimeError(75, "Reports", "Path/File access error");
}

}  // namespace ReportOptions
