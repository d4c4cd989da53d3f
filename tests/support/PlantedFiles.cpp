#include "tests/support/PlantedFiles.h"

#include <sys/stat.h>
#include <unistd.h>

namespace qvtest {

std::string SecondUserSkipReason() {
    return ::geteuid() == 0 ? "" : "needs root to act as another user of the shared data folder";
}

bool ShareWithOfficeGroup(const std::string& folder) {
    return ::chown(folder.c_str(), 0, kOfficeGroup) == 0 && ::chmod(folder.c_str(), 02775) == 0;
}

bool PlantLinkAs(uid_t uid, const std::string& target, const std::string& path) {
    ::unlink(path.c_str());
    return ::symlink(target.c_str(), path.c_str()) == 0 && ::lchown(path.c_str(), uid, kOfficeGroup) == 0;
}

}  // namespace qvtest
