#include "platform/SingleInstance.h"

#include "platform/Folders.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {
namespace {

int OpenLockFile(const std::string& folder, const std::string& file) {
    ::mkdir(folder.c_str(), 0700);
    return ::open((folder + "/" + file).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
}

}  // namespace

SingleInstance::SingleInstance(const std::string& name) {
    std::string file = name + ".lock";
    for (char& c : file)
        if (c == '/') c = '_';
    int fd = OpenLockFile(folders::RuntimeFolder(), file);
    // The shared temporary folder holds every user's files: the user's id
    // keeps one user's lock from shutting out another user's copy.
    if (fd < 0)
        fd = OpenLockFile(folders::TempFolder(), std::to_string(::getuid()) + "-" + file);
    if (fd < 0) {
        acquired_ = true;
        return;
    }
    int rc;
    while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {}
    if (rc != 0) {
        ::close(fd);
        return;
    }
    fd_ = fd;
    acquired_ = true;
}

SingleInstance::~SingleInstance() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace platform
