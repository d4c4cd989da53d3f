#include "platform/SingleInstance.h"

#include "platform/FileModes.h"
#include "platform/Folders.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform {
namespace {

// A folder only this user can reach: a real folder (not a link), owned by
// this user, with no access for group or others. A folder of ours with a
// looser mode is tightened; anybody else's is never used, since whoever
// can write into it could hold or plant the lock.
bool IsOwnPrivateFolder(const std::string& folder) {
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return false;
    if ((st.st_mode & 077) == 0) return true;
    return ::chmod(folder.c_str(), 0700) == 0;
}

// The folders the lock may live in, best first. The system's per-user
// runtime folder when there is one; else a folder of the user's own in
// the temporary folder (local to this PC, as the lock must be), else one
// under the user's home.
std::vector<std::string> LockFolders() {
    std::vector<std::string> folders;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime != '\0')
        folders.push_back(runtime);
    const std::string user = std::to_string(::geteuid());
    folders.push_back(folders::TempFolder() + "/quorvane-" + user);
    const char* cache = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    if (cache != nullptr && *cache != '\0') folders.push_back(std::string(cache) + "/quorvane-locks");
    else if (home != nullptr && *home != '\0') folders.push_back(std::string(home) + "/.cache/quorvane-locks");
    return folders;
}

int OpenLockFile(const std::string& folder, const std::string& file) {
    for (std::size_t at = 1; (at = folder.find('/', at)) != std::string::npos; ++at)
        ::mkdir(folder.substr(0, at).c_str(), 0700);
    ::mkdir(folder.c_str(), 0700);
    if (!IsOwnPrivateFolder(folder)) return -1;
    return files::OpenOrCreate(folder + "/" + file, O_RDWR, 0600);
}

// The socket's address. A folder too deep for an address (108 bytes) is
// reached through a descriptor of it instead, which the kernel resolves.
class SocketAddress {
public:
    SocketAddress(const std::string& folder, const std::string& name) {
        std::string path = folder + "/" + name;
        if (path.size() >= sizeof(address_.sun_path)) {
            folderFd_ = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (folderFd_ < 0) return;
            path = "/proc/self/fd/" + std::to_string(folderFd_) + "/" + name;
        }
        valid_ = path.size() < sizeof(address_.sun_path);
        address_.sun_family = AF_UNIX;
        if (valid_) std::memcpy(address_.sun_path, path.c_str(), path.size() + 1);
    }
    ~SocketAddress() {
        if (folderFd_ >= 0) ::close(folderFd_);
    }
    SocketAddress(const SocketAddress&) = delete;
    SocketAddress& operator=(const SocketAddress&) = delete;

    bool Valid() const { return valid_; }
    const char* Path() const { return address_.sun_path; }
    const sockaddr* Raw() const { return reinterpret_cast<const sockaddr*>(&address_); }
    socklen_t Size() const { return sizeof(address_); }

private:
    sockaddr_un address_{};
    int folderFd_ = -1;
    bool valid_ = false;
};

int MakeSocket() { return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0); }

}  // namespace

SingleInstance::SingleInstance(const std::string& name) {
    std::string file = name;
    for (char& c : file)
        if (c == '/') c = '_';
    int fd = -1;
    for (const std::string& folder : LockFolders())
        if ((fd = OpenLockFile(folder, file + ".lock")) >= 0) {
            folder_ = folder;
            break;
        }
    if (fd < 0) {
        acquired_ = true;
        return;
    }
    socketName_ = file + ".sock";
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
    knocks_.reset();
    if (listener_ >= 0) {
        // Only the holder of the lock ever binds the name, so it is ours.
        const SocketAddress address(folder_, socketName_);
        if (address.Valid()) ::unlink(address.Path());
        ::close(listener_);
    }
    if (fd_ >= 0) ::close(fd_);
}

void SingleInstance::OnLaterStart(std::function<void()> show) {
    show_ = std::move(show);
    if (fd_ < 0 || listener_ >= 0) return;
    const SocketAddress address(folder_, socketName_);
    if (!address.Valid()) return;
    // What a copy killed before us left at the name is no one's now.
    ::unlink(address.Path());
    const int listener = MakeSocket();
    if (listener < 0) return;
    if (::bind(listener, address.Raw(), address.Size()) != 0 || ::listen(listener, 8) != 0) {
        ::close(listener);
        return;
    }
    listener_ = listener;
    knocks_ = std::make_unique<QSocketNotifier>(listener_, QSocketNotifier::Read);
    QObject::connect(knocks_.get(), &QSocketNotifier::activated, [this] { AcceptKnocks(); });
}

void SingleInstance::AcceptKnocks() {
    int knocked = 0;
    for (int peer; (peer = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0; ::close(peer)) {
        // The folder is this user's alone; the peer's own word confirms it.
        ucred who{};
        socklen_t size = sizeof(who);
        if (::getsockopt(peer, SOL_SOCKET, SO_PEERCRED, &who, &size) == 0 && who.uid == ::geteuid()) ++knocked;
    }
    if (knocked > 0 && show_) show_();
}

bool SingleInstance::AskRunningCopyToShow() const {
    if (acquired_ || folder_.empty()) return false;
    const SocketAddress address(folder_, socketName_);
    if (!address.Valid()) return false;
    const int knock = MakeSocket();
    if (knock < 0) return false;
    int rc;
    while ((rc = ::connect(knock, address.Raw(), address.Size())) != 0 && errno == EINTR) {}
    ::close(knock);
    return rc == 0;
}

}  // namespace platform
