#include "platform/CheckedFileDevice.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace platform {
namespace {

// Qt writes a PDF in many small pieces: they go to the file in large ones.
constexpr std::size_t kWriteBytes = 64 * 1024;

}  // namespace

CheckedFileDevice::~CheckedFileDevice() {
    if (fd_ >= 0) ::close(fd_);
}

bool CheckedFileDevice::OpenFile(const std::string& path, const std::string& shownAs) {
    shownAs_ = shownAs;
    error_.clear();
    // The file was made for this job: a link put in its place is not followed.
    fd_ = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
    if (fd_ < 0) {
        Fail(errno);
        return false;
    }
    return open(QIODevice::WriteOnly);
}

void CheckedFileDevice::Fail(int errorNumber) {
    if (error_.empty()) error_ = "Cannot write " + shownAs_ + ": " + std::strerror(errorNumber);
}

qint64 CheckedFileDevice::readData(char*, qint64) { return -1; }

qint64 CheckedFileDevice::writeData(const char* data, qint64 size) {
    // After a failure the rest goes nowhere: the file is not used.
    if (error_.empty()) {
        gathered_.append(data, static_cast<std::size_t>(size));
        if (gathered_.size() >= kWriteBytes) WriteOut();
    }
    return size;
}

void CheckedFileDevice::WriteOut() {
    std::size_t done = 0;
    while (error_.empty() && done < gathered_.size()) {
        const ssize_t n = ::write(fd_, gathered_.data() + done, gathered_.size() - done);
        if (n > 0) done += static_cast<std::size_t>(n);
        else if (n < 0 && errno == EINTR) continue;
        else Fail(n < 0 ? errno : ENOSPC);
    }
    gathered_.clear();
}

bool CheckedFileDevice::Finish() {
    if (fd_ >= 0) {
        WriteOut();
        // A file on a network share may tell a failed write only here.
        if (::close(fd_) != 0) Fail(errno);
        fd_ = -1;
    }
    if (isOpen()) close();
    return error_.empty();
}

}  // namespace platform
