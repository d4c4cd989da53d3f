#include "platform/ReplacingFile.h"

#include "platform/FileModes.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

using files::FolderOf;

mode_t ReplacementMode(const std::string& target, const std::optional<struct stat>& replaced) {
    if (!replaced) return files::NewFileModeFor(target);
    if (replaced->st_uid == ::geteuid()) return replaced->st_mode & 07777;
    return replaced->st_mode & files::NewFileModeFor(target);
}

ReplacingFile::ReplacingFile(std::string target) : target_(std::move(target)) {
    struct stat old {};
    const bool replaces = ::lstat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    Create(replaces ? std::optional<struct stat>(old) : std::nullopt);
}

ReplacingFile::ReplacingFile(std::string target, const std::optional<struct stat>& read)
    : target_(std::move(target)), replaces_(read ? Replaces::TheFileRead : Replaces::Nothing) {
    if (read) read_ = *read;
    Create(read);
}

void ReplacingFile::Create(const std::optional<struct stat>& replaced) {
    std::string name = target_ + ".XXXXXX";
    // mkstemp creates the name exclusively: nothing that already stands
    // there, a link included, is opened.
    fd_ = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd_ < 0) {
        Fail("Cannot create a file in " + FolderOf(target_), errno);
        return;
    }
    temp_ = name;
    HoldTemporary(fd_);
    // A new file in a shared folder stays writable by the others who share
    // it, as every file made there does.
    if (::fchmod(fd_, ReplacementMode(target_, replaced)) != 0) Fail("Cannot write " + target_, errno);
}

ReplacingFile::~ReplacingFile() { Discard(); }

void ReplacingFile::Fail(const std::string& what, int errorNumber) {
    if (!error_.empty()) return;
    error_ = what + ": " + std::strerror(errorNumber);
    errorNumber_ = errorNumber;
}

// Looked at just before the rename: another user of the folder may have
// put something else at the name since the file was read.
bool ReplacingFile::StillNamesWhatWasRead() {
    struct stat named {};
    const bool there = ::lstat(target_.c_str(), &named) == 0;
    switch (replaces_) {
        case Replaces::Anything: return true;
        case Replaces::Nothing: return !there && errno == ENOENT;
        case Replaces::TheFileRead:
            return there && S_ISREG(named.st_mode) && named.st_dev == read_.st_dev && named.st_ino == read_.st_ino;
    }
    return false;
}

bool ReplacingFile::RenameOverTarget() {
    if (!StillNamesWhatWasRead()) {
        Fail("Cannot replace " + target_, ENOENT);
        return false;
    }
    int renamed = 0;
    if (replaces_ == Replaces::Nothing) {
        // Where nothing was, nothing that came meanwhile is replaced either
        // (a file system without the no-replace rename had the look above).
        renamed = ::renameat2(AT_FDCWD, temp_.c_str(), AT_FDCWD, target_.c_str(), RENAME_NOREPLACE);
        if (renamed != 0 && (errno == EINVAL || errno == ENOSYS)) renamed = ::rename(temp_.c_str(), target_.c_str());
    } else {
        renamed = ::rename(temp_.c_str(), target_.c_str());
    }
    if (renamed == 0) return true;
    Fail("Cannot replace " + target_, errno == EEXIST ? ENOENT : errno);
    return false;
}

bool ReplacingFile::Write(const std::string& bytes) { return Write(bytes.data(), bytes.size()); }

bool ReplacingFile::Write(const char* data, std::size_t size) {
    if (!ok()) return false;
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd_, data + done, size - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            Fail("Cannot write " + target_, n < 0 ? errno : ENOSPC);
            return false;
        }
    }
    return true;
}

bool ReplacingFile::Commit() {
    if (!ok()) {
        Discard();
        return false;
    }
    if (::fsync(fd_) != 0) Fail("Cannot write " + target_, errno);
    if (::close(fd_) != 0) Fail("Cannot write " + target_, errno);
    fd_ = -1;
    if (error_.empty()) RenameOverTarget();
    if (!error_.empty()) {
        Discard();
        return false;
    }
    temp_.clear();
    const int folder = ::open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

void ReplacingFile::Discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
}

namespace {

bool MkstempName(const std::string& name, const std::string& prefix) {
    constexpr std::size_t kRandomChars = 6;
    if (name.size() != prefix.size() + kRandomChars || name.compare(0, prefix.size(), prefix) != 0) return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// Removes the name when it is still the regular file of this user that was
// looked at and no running program holds it.
void RemoveIfLeft(int folder, const std::string& name) {
    struct stat named {};
    if (::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode) ||
        named.st_uid != ::geteuid())
        return;
    const int fd = ::openat(folder, name.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct flock hold {};
    hold.l_type = F_WRLCK;
    hold.l_whence = SEEK_SET;
    struct stat opened {};
    if (::fcntl(fd, F_OFD_GETLK, &hold) == 0 && hold.l_type == F_UNLCK && ::fstat(fd, &opened) == 0 &&
        opened.st_dev == named.st_dev && opened.st_ino == named.st_ino)
        ::unlinkat(folder, name.c_str(), 0);
    ::close(fd);
}

}  // namespace

void HoldTemporary(int fd) {
    // A record lock of its own kind: the print engine's flock on the same
    // file tells whether its own handles have it open, and must not see this.
    struct flock hold {};
    hold.l_type = F_RDLCK;
    hold.l_whence = SEEK_SET;
    if (fd >= 0) ::fcntl(fd, F_OFD_SETLK, &hold);
}

void RemoveLeftTemporaries(const std::string& folder, const std::string& prefix) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (MkstempName(name, prefix)) RemoveIfLeft(::dirfd(dir), name);
    }
    ::closedir(dir);
}

void RemoveLeftReplacements(const std::string& target) {
    const std::size_t slash = target.rfind('/');
    RemoveLeftTemporaries(FolderOf(target), (slash == std::string::npos ? target : target.substr(slash + 1)) + ".");
}

}  // namespace platform
