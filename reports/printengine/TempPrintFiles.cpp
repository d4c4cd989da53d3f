#include "reports/printengine/TempPrintFiles.h"

#include "platform/Folders.h"
#include "platform/ReplacingFile.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace TempPrintFiles {

namespace {

// Each listed file with the descriptor that holds it while it is in use.
// Never destroyed: the exit handler reads it after static objects are gone
// when the program ends by exit() from anywhere (Qt's on a lost display),
// and a list made after the handler was registered would be destroyed
// before the handler runs.
std::map<std::string, int>& Listed() {
    static auto* const files = new std::map<std::string, int>;
    return *files;
}

void Forget(const std::string& path) {
    const auto it = Listed().find(path);
    if (it == Listed().end()) return;
    ::close(it->second);
    Listed().erase(it);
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
    const int fd = ::mkostemp(buffer.data(), O_CLOEXEC);
    if (fd < 0) return {};
    ::fchmod(fd, 0600);
    platform::HoldTemporary(fd);
    std::string path(buffer.data());
    Listed()[path] = fd;
    return path;
}

void Delete(const std::string& path) {
    if (path.empty()) return;
    std::remove(path.c_str());
    Forget(path);
}

void DeleteAll() {
    for (const auto& [path, fd] : Listed()) {
        std::remove(path.c_str());
        ::close(fd);
    }
    Listed().clear();
}

void RemoveLeftOver(const std::string& prefix) {
    platform::RemoveLeftTemporaries(platform::folders::TempFolder(), NamePrefix(prefix));
}

}  // namespace TempPrintFiles
