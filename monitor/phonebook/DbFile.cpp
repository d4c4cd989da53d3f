/*
 * Wraps one file descriptor of a database file and the file-system steps around it. Open and
 * CreateExclusive produce the handle. Positioned reads and writes loop until the whole range is
 * done, and Lock takes whole-file open-file-description locks on the same descriptor. ReadLayout
 * checks the header against the file's size. AtPath and ReplacedAtPath compare the inode and
 * device of the open descriptor with what the path names now, which is how compaction and other
 * processes notice a replaced file. The rename helpers then flush the folder so the new name
 * survives a crash.
 */
#include "monitor/phonebook/DbFile.h"

#include "monitor/phonebook/DbError.h"
#include "platform/FileModes.h"
#include "platform/RegularFile.h"
#include "platform/ReplacingFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace phonebook {
namespace {

// Flushes the folder's entries so that a finished rename or link is also on disk; a folder that
// cannot be opened is skipped without an error.
void SyncFolderOf(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    // The parent of a bare file name is empty, which means the current folder.
    if (folder.empty()) folder = ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Every call writes its counters into the phonebook. In a folder shared by
// a group, a file neither ours nor of the folder's group is one another
// user put there (a hard link to a private file of theirs): not ours to write.
bool KeptForUs(const struct stat& file, const std::string& path) {
    // A file owned by the effective user is always accepted. Any other file must share the
    // folder's group, and a folder that cannot be stat'ed rejects it.
    if (file.st_uid == ::geteuid()) return true;
    struct stat folder {};
    return ::stat(platform::files::FolderOf(path).c_str(), &folder) == 0 && file.st_gid == folder.st_gid;
}

}  // namespace

DbFile DbFile::Open(const std::string& path) {
    // A link is never followed: one planted in the shared folder would aim
    // the counters at a file outside it.
    int fd = platform::OpenRegularFile(path, O_RDWR | O_NOFOLLOW);
    bool readOnly = false;
    // Only a permission refusal or a read-only file system falls back to a read-only open;
    // readOnly then makes WriteAt throw and makes Lock take a shared lock.
    if (fd < 0 && (errno == EACCES || errno == EROFS)) {
        fd = platform::OpenRegularFile(path, O_RDONLY | O_NOFOLLOW);
        readOnly = true;
    }
    // Reported as a damaged file here, since ErrorFromErrno would turn ELOOP into DiskIo.
    if (fd < 0 && errno == ELOOP) throw DbError(DbErrorCode::BadFileFormat, path + ": a link, not a database file");
    if (fd < 0) throw ErrorFromErrno(errno, path);
    struct stat st {};
    // The descriptor is closed before throwing, because no DbFile exists yet whose destructor
    // would close it.
    if (::fstat(fd, &st) != 0 || !KeptForUs(st, path)) {
        ::close(fd);
        throw DbError(DbErrorCode::BadFileFormat, path + ": not a database file of this program's users");
    }
    return DbFile(fd, path, readOnly);
}

DbFile DbFile::CreateExclusive(const std::string& path) {
    const int fd = platform::files::CreateExclusive(path, O_WRONLY, platform::files::NewFileModeFor(path));
    if (fd < 0) throw ErrorFromErrno(errno, path);
    return DbFile(fd, path, false);
}

DbFile::~DbFile() { Close(); }

DbFile::DbFile(DbFile&& other) noexcept
    : fd_(other.fd_), path_(std::move(other.path_)), readOnly_(other.readOnly_) {
    // The moved-from handle gets -1, so its destructor's Close does nothing and only one object
    // owns the descriptor.
    other.fd_ = -1;
}

DbFile& DbFile::operator=(DbFile&& other) noexcept {
    if (this != &other) {
        // The self-assignment guard keeps this Close from closing the very descriptor that is
        // about to be taken over.
        Close();
        fd_ = other.fd_;
        path_ = std::move(other.path_);
        readOnly_ = other.readOnly_;
        other.fd_ = -1;
    }
    return *this;
}

void DbFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    // Resetting to -1 lets Close run twice, as an explicit Close followed by the destructor does,
    // without closing a number twice.
    fd_ = -1;
}

void DbFile::Fail(int err) const { throw ErrorFromErrno(err, path_); }

std::string DbFile::ReadUpTo(std::uint64_t offset, std::size_t n) const {
    std::string out(n, '\0');
    std::size_t done = 0;
    while (done < n) {
        // pread leaves the shared file offset alone. A short read continues from where it stopped,
        // and an interrupted one is retried.
        const ssize_t got = ::pread(fd_, out.data() + done, n - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) Fail(errno);
        // End of file: the result is shorter than n, so asking 32 bytes of a 10-byte file returns
        // 10.
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    out.resize(done);
    return out;
}

std::string DbFile::ReadAt(std::uint64_t offset, std::size_t n) const {
    std::string out = ReadUpTo(offset, n);
    if (out.size() != n) throw DbError(DbErrorCode::BadFileFormat, path_ + ": file ends inside a record");
    return out;
}

void DbFile::WriteAt(std::uint64_t offset, const std::string& bytes) {
    // Checked before any byte is written, so a read-only handle never gets a partial write.
    if (readOnly_) throw DbError(DbErrorCode::FileAccess, path_ + ": opened read-only");
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put =
            ::pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) Fail(errno);
        done += static_cast<std::size_t>(put);
    }
}

std::uint64_t DbFile::Size() const {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) Fail(errno);
    return static_cast<std::uint64_t>(st.st_size);
}

unsigned DbFile::Mode() const {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) Fail(errno);
    // Keeps the permission, setuid, setgid and sticky bits and drops the file-type bits.
    return st.st_mode & 07777;
}

unsigned DbFile::ReplacementMode() const {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) Fail(errno);
    return platform::ReplacementMode(path_, st);
}

void DbFile::SetMode(unsigned mode) {
    if (::fchmod(fd_, mode) != 0) Fail(errno);
}

bool DbFile::AtPath() const {
    struct stat mine {};
    struct stat there {};
    // lstat does not follow a symbolic link, so a link at the path never matches. The inode and
    // device together identify the file.
    return ::fstat(fd_, &mine) == 0 && ::lstat(path_.c_str(), &there) == 0 && S_ISREG(there.st_mode) &&
           mine.st_ino == there.st_ino && mine.st_dev == there.st_dev;
}

bool DbFile::ReplacedAtPath() const {
    struct stat mine {};
    struct stat there {};
    // A path that names nothing gives false, so a deleted file is not reported as replaced.
    if (::fstat(fd_, &mine) != 0 || ::stat(path_.c_str(), &there) != 0) return false;
    return mine.st_ino != there.st_ino || mine.st_dev != there.st_dev;
}

void DbFile::Sync() {
    if (::fsync(fd_) != 0) Fail(errno);
}

DbFile::Lock::Lock(const DbFile& file, bool exclusive) : fd_(file.fd_) {
    struct flock lock {};
    // A read-only handle cannot hold a write lock; it only reads anyway.
    lock.l_type = (exclusive && !file.readOnly_) ? F_WRLCK : F_RDLCK;
    // l_start and l_len stay 0 from the value-initialisation; a length of 0 covers the file to its
    // end, including later growth.
    lock.l_whence = SEEK_SET;
    while (::fcntl(fd_, F_OFD_SETLKW, &lock) != 0) {
        if (errno == EINTR) continue;
        // A file system without byte-range locks still works for one user.
        if (errno == ENOLCK || errno == EINVAL || errno == EOPNOTSUPP) break;
        file.Fail(errno);
    }
}

DbFile::Lock::~Lock() {
    // Unlocking the same whole range; the result is not checked, since a destructor cannot report
    // it by throwing.
    struct flock lock {};
    lock.l_type = F_UNLCK;
    lock.l_whence = SEEK_SET;
    ::fcntl(fd_, F_OFD_SETLK, &lock);
}

DbFileLayout ReadLayout(const DbFile& file, HeaderState& state) {
    // A file shorter than the prefix yields fewer bytes, for which HeaderSizeFrom gives 0, and
    // FromHeader then reports the short bytes as damaged.
    const std::string first = file.ReadUpTo(0, DbFileLayout::kPrefixSize);
    const std::size_t headerSize = DbFileLayout::HeaderSizeFrom(first);
    DbFileLayout layout = DbFileLayout::FromHeader(headerSize == 0 ? first : file.ReadUpTo(0, headerSize), state);
    const std::uint64_t needed = layout.headerSize() + state.recordCount * layout.recordSize();
    // The division rejects a count whose byte total would wrap before the size comparison. For
    // example, a 4192-byte header with 33-byte records and 10 records needs 4522 bytes.
    if (state.recordCount > (UINT64_MAX - layout.headerSize()) / layout.recordSize() || file.Size() < needed)
        throw DbError(DbErrorCode::BadFileFormat, file.path() + ": file shorter than its records");
    return layout;
}

void RenameNoReplace(const std::string& from, const std::string& to) {
    // With RENAME_NOREPLACE an existing target fails with EEXIST, which ErrorFromErrno turns into
    // FileExists.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        SyncFolderOf(to);
        return;
    }
    // Only errors that mean the flag is unsupported fall back to link; every other failure is
    // thrown.
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) throw ErrorFromErrno(errno, to);
    // File systems without the no-replace rename: a hard link fails on an
    // existing name just the same.
    if (::link(from.c_str(), to.c_str()) != 0) throw ErrorFromErrno(errno, to);
    ::unlink(from.c_str());
    // The result of unlinking the old name is not checked, since the contents are already
    // reachable under the new one.
    SyncFolderOf(to);
}

void RenameReplacing(const std::string& from, const std::string& to) {
    // On a single file system rename swaps the name in one step, so readers see either the old or
    // the new file. A target on another file system gives EXDEV, that is CrossDevice.
    if (::rename(from.c_str(), to.c_str()) != 0) throw ErrorFromErrno(errno, to);
    SyncFolderOf(to);
}

}  // namespace phonebook
