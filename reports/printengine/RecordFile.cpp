/*
 * Reads and writes numbered fixed-length records with pread and pwrite, gathering consecutive
 * writes in buffer_ until they are flushed. A program-wide set of open handles lets CloseAll and
 * FlushAll reach every handle: Open adds a handle, and Close flushes it and removes it. A failed
 * write becomes a RuntimeError naming the file.
 */
#include "reports/printengine/RecordFile.h"

#include "common/RuntimeError.h"

#include <algorithm>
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

constexpr int kDiskFull = 61;
constexpr int kDeviceError = 57;

// Record 1 starts at byte 0, record 3 at byte 844.
off_t OffsetOf(std::int64_t recordNumber) {
    return static_cast<off_t>((recordNumber - 1) * static_cast<std::int64_t>(kRecordLength));
}

}  // namespace

RecordFile::RecordFile() = default;

RecordFile::~RecordFile() {
    try {
        Close();
    } catch (const RuntimeError&) {
        // A handle that goes away unclosed has nobody to tell.
    }
}

bool RecordFile::Open(const std::string& path, Mode mode) {
    Close();
    const int flags = (mode == Mode::ReadWrite ? O_RDWR : O_RDONLY) | O_CLOEXEC;
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0) return false;
    // A lock that cannot be had at once still leaves the file open, only with HoldsLock() false.
    locked_ = ::flock(fd, LOCK_SH | LOCK_NB) == 0;
    fd_ = fd;
    path_ = path;
    position_ = 1;
    OpenHandles().insert(this);
    return true;
}

void RecordFile::Close() {
    if (fd_ < 0) return;
    // The guard's destructor closes the descriptor and drops the handle from the set even when
    // Flush throws, so a failed flush never leaves a handle open.
    struct Closing {
        RecordFile& file;
        ~Closing() {
            ::close(file.fd_);
            file.fd_ = -1;
            OpenHandles().erase(&file);
        }
    } closing{*this};
    Flush();
}

void RecordFile::WriteAt(std::int64_t recordNumber, const std::uint8_t* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(fd_, data + done, size - done, OffsetOf(recordNumber) + static_cast<off_t>(done));
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        // A partial write continues from where it stopped and EINTR retries; a write of nothing or
        // any other error counts as a device error.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == ENOSPC)
            throw RuntimeError(kDiskFull, "TavelPrinter", "Disk full while writing the print file " + path_);
        throw RuntimeError(kDeviceError, "TavelPrinter", "Device I/O error while writing the print file " + path_);
    }
}

void RecordFile::Flush() {
    if (buffer_.empty() || fd_ < 0) return;
    std::vector<std::uint8_t> pending;
    // buffer_ is emptied before writing, so if WriteAt throws the records are gone and a later
    // Close does not try them again.
    pending.swap(buffer_);
    WriteAt(bufferStart_, pending.data(), pending.size());
    pending.clear();
    buffer_.swap(pending);  // keeps the buffer's room for the next records
}

void RecordFile::Write(std::int64_t recordNumber, const printfile::RecordBytes& bytes) {
    if (fd_ < 0) throw RuntimeError(52, "TavelPrinter", "Bad file name or number");
    const auto buffered = static_cast<std::int64_t>(buffer_.size() / kRecordLength);
    // A record inside the buffered run is overwritten in place, the record right after it is
    // appended, and anything else flushes first and starts a new run. With records 5 to 7
    // buffered, 6 overwrites, 8 appends, and 20 flushes and starts a run at 20.
    if (!buffer_.empty() && recordNumber >= bufferStart_ && recordNumber < bufferStart_ + buffered) {
        std::copy(bytes.begin(), bytes.end(), buffer_.begin() + (recordNumber - bufferStart_) * static_cast<std::int64_t>(kRecordLength));
    } else {
        if (!buffer_.empty() && recordNumber != bufferStart_ + buffered) Flush();
        if (buffer_.empty()) {
            buffer_.reserve(kBufferBytes + kRecordLength);
            bufferStart_ = recordNumber;
        }
        buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
    }
    position_ = recordNumber + 1;
    if (buffer_.size() >= kBufferBytes) Flush();
}

bool RecordFile::Read(std::int64_t recordNumber, printfile::RecordBytes& bytes) {
    if (fd_ < 0 || recordNumber < 1) return false;
    // Flushing first lets a read see records this handle still holds.
    Flush();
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
    const std::int64_t bufferEnd =
        buffer_.empty() ? 0 : static_cast<std::int64_t>(OffsetOf(bufferStart_)) + static_cast<std::int64_t>(buffer_.size());
    // Buffered records past the end of the file count too, so Length grows with every appended
    // record before it is written.
    return std::max<std::int64_t>(st.st_size, bufferEnd);
}

void RecordFile::CloseAll() {
    // The set is copied because each Close erases from it while the loop runs.
    const std::set<RecordFile*> handles = OpenHandles();
    for (RecordFile* f : handles) {
        try {
            f->Close();
        } catch (const RuntimeError&) {
            // Closing everything starts over: what could not be written
            // belonged to a document nobody goes on with.
        }
    }
}

void RecordFile::FlushAll() {
    for (RecordFile* f : OpenHandles()) f->Flush();
}
