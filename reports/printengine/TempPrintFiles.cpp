#include "reports/printengine/TempPrintFiles.h"

#include "platform/Folders.h"
#include "platform/ReplacingFile.h"

#include <cstdio>
#include <cstdlib>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace TempPrintFiles {

namespace {

std::set<std::string>& Listed() {
    static std::set<std::string> files;
    return files;
}

void DeleteAllAtExit() { DeleteAll(); }

std::string NamePrefix(const std::string& prefix) { return prefix.substr(0, 3); }

}  // namespace

std::string Create(const std::string& prefix) {
    static const bool registered = (std::atexit(DeleteAllAtExit), true);
    (void)registered;
    std::string name = platform::folders::TempFolder() + "/" + NamePrefix(prefix) + "XXXXXX";
    std::vector<char> buffer(name.begin(), name.end());
    buffer.push_back('\0');
    const int fd = ::mkstemp(buffer.data());
    if (fd < 0) return {};
    ::fchmod(fd, 0600);
    ::close(fd);
    std::string path(buffer.data());
    Listed().insert(path);
    return path;
}

void Delete(const std::string& path) {
    if (path.empty()) return;
    std::remove(path.c_str());
    Listed().erase(path);
}

void DeleteAll() {
    for (const std::string& path : Listed()) std::remove(path.c_str());
    Listed().clear();
}

void RemoveLeftOver(const std::string& prefix) {
    platform::RemoveLeftTemporaries(platform::folders::TempFolder(), NamePrefix(prefix));
}

}  // namespace TempPrintFiles
