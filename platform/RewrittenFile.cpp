#include "platform/RewrittenFile.h"

#include "platform/RegularFile.h"
#include "platform/ReplacingFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace platform {
namespace {

bool Ours(const struct stat& st) { return st.st_uid == ::geteuid(); }

bool NothingAt(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) != 0 && errno == ENOENT;
}

// The regular file at path, never through a link (ELOOP) and never
// anything else (ENOENT). ReplaceOnly takes only a handle of the name
// (O_PATH), which needs no permission on the file and opens nothing.
int OpenNamed(const std::string& path, RewrittenFile::Use use) {
    if (use == RewrittenFile::Use::ReadAndReplace) return OpenRegularFile(path, O_RDONLY | O_NOFOLLOW);
    const int fd = ::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int err = S_ISLNK(st.st_mode) ? ELOOP : ENOENT;
        ::close(fd);
        errno = err;
        return -1;
    }
    return fd;
}

// The file a link at path stands for, when the link is the user's own;
// nullopt with errno (ELOOP for a link of another user) otherwise.
std::optional<std::string> OwnLinksTarget(const std::string& path) {
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0) return std::nullopt;
    if (!S_ISLNK(link.st_mode) || !Ours(link)) {
        errno = ELOOP;
        return std::nullopt;
    }
    char* real = ::realpath(path.c_str(), nullptr);
    if (real == nullptr) return std::nullopt;
    std::string target = real;
    std::free(real);
    return target;
}

}  // namespace

RewrittenFile::RewrittenFile(std::string path, Use use) : target_(std::move(path)) {
    fd_ = OpenNamed(target_, use);
    if (fd_ < 0 && errno == ELOOP) {
        OpenLinksTarget(use);
    } else if (fd_ < 0 && errno == ENOENT && NothingAt(target_)) {
        absent_ = true;
        return;
    }
    if (fd_ < 0) Fail(errno);
    else if (::fstat(fd_, &opened_) != 0) Fail(errno);
}

RewrittenFile::~RewrittenFile() {
    if (fd_ >= 0) ::close(fd_);
}

// In a folder other users can write to, a link one of them planted must
// never have this program copy a file of ours where they can read it, nor
// overwrite a file of theirs: only our own link to our own file is taken.
void RewrittenFile::OpenLinksTarget(Use use) {
    const auto target = OwnLinksTarget(target_);
    if (!target) return;
    target_ = *target;
    fd_ = OpenNamed(target_, use);
    struct stat st {};
    if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || !Ours(st))) {
        ::close(fd_);
        fd_ = -1;
        errno = ELOOP;
    }
}

bool RewrittenFile::OursOpened() const { return fd_ >= 0 && Ours(opened_); }

void RewrittenFile::Fail(int err) {
    error_ = err;
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

std::optional<std::string> RewrittenFile::Read() {
    if (absent_) return std::string();
    std::string bytes;
    if (fd_ < 0 || ::lseek(fd_, 0, SEEK_SET) != 0 || !ReadRest(fd_, bytes)) {
        if (fd_ >= 0) error_ = errno;
        errno = error_ != 0 ? error_ : EBADF;
        return std::nullopt;
    }
    return bytes;
}

bool RewrittenFile::Replace(const std::string& bytes, mode_t added) {
    if (!ok()) {
        errno = error_;
        return false;
    }
    ReplacingFile file(target_, absent_ ? std::nullopt : std::optional<struct stat>(opened_));
    struct stat made {};
    if (added != 0 && file.ok() && (::fstat(file.fd(), &made) != 0 || ::fchmod(file.fd(), (made.st_mode & 07777) | added) != 0))
        return false;
    if (file.Write(bytes) && file.Commit()) return true;
    errno = file.errorNumber();
    return false;
}

bool ReplaceFileAtomically(const std::string& path, const std::string& bytes) {
    return RewrittenFile(path, RewrittenFile::Use::ReplaceOnly).Replace(bytes);
}

}  // namespace platform
