#include "reports/printengine/RecordFile.h"

#include "common/RuntimeError.h"

#include <cerrno>
#include <fcntl.h>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using printfile::kRecordLength;

namespace {

std::set<RecordFile*>& OpenHandles() {
    static std::set<RecordFile*> handles;
    return handles;
}

off_t OffsetOf(std::int64_t recordNumber) {
    return static_cast<off_t>((recordNumber - 1) * static_cast<std::int64_t>(kRecordLength));
}

}  // namespace

RecordFile::RecordFile() = default;

RecordFile::~RecordFile() { Close(); }

bool RecordFile::Open(const std::string& path, Mode mode) {
    Close();
    const int flags = (mode == Mode::ReadWrite ? O_RDWR : O_RDONLY) | O_CLOEXEC;
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0) return false;
    ::flock(fd, LOCK_SH | LOCK_NB);
    fd_ = fd;
    path_ = path;
    position_ = 1;
    OpenHandles().insert(this);
    return true;
}

void RecordFile::Close() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    OpenHandles().erase(this);
}

void RecordFile::Write(std::int64_t recordNumber, const printfile::RecordBytes& bytes) {
    if (fd_ < 0) throw RuntimeError(52, "TavelPrinter", "Bad file name or number");
    std::size_t done = 0;
    while (done < kRecordLength) {
        const ssize_t n =
            ::pwrite(fd_, bytes.data() + done, kRecordLength - done, OffsetOf(recordNumber) + done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == ENOSPC)
            throw RuntimeError(61, "TavelPrinter", "Disk full while writing the print file " + path_);
        throw RuntimeError(57, "TavelPrinter", "Device I/O error while writing the print file " + path_);
    }
    position_ = recordNumber + 1;
}

bool RecordFile::Read(std::int64_t recordNumber, printfile::RecordBytes& bytes) {
    if (fd_ < 0 || recordNumber < 1) return false;
    std::size_t done = 0;
    while (done < kRecordLength) {
        const ssize_t n =
            ::pread(fd_, bytes.data() + done, kRecordLength - done, OffsetOf(recordNumber) + done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            return false;
        }
    }
    position_ = recordNumber + 1;
    return true;
}

std::int64_t RecordFile::Length() const {
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) return 0;
    return st.st_size;
}

void RecordFile::CloseAll() {
    const std::set<RecordFile*> handles = OpenHandles();
    for (RecordFile* f : handles) f->Close();
}
