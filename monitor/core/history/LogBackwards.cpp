/*
 * Open keeps a descriptor and a ReverseLines over it. Each Earlier call takes the batch of lines
 * before Start() and moves start_ back, and Close drops both.
 */
#include "monitor/core/history/LogBackwards.h"

#include "platform/RegularFile.h"

#include <cerrno>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace history {

LogBackwards::~LogBackwards() { Close(); }

void LogBackwards::Close() {
    lines_.reset();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    size_ = start_ = 0;
    endsWithLineEnd_ = true;
}

bool LogBackwards::Open(const std::string& path) {
    const int fd = platform::OpenRegularFile(path);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        errno = err;
        return false;
    }
    char last = '\n';
    // The last byte is read now so Earlier can leave off a line end the log lacks; an empty file
    // counts as ending with one.
    if (st.st_size > 0 && ::pread(fd, &last, 1, st.st_size - 1) != 1) {
        const int err = errno != 0 ? errno : EIO;
        ::close(fd);
        errno = err;
        return false;
    }
    // Closing the previous log only here lets a failed Open leave it readable.
    Close();
    fd_ = fd;
    size_ = start_ = st.st_size;
    endsWithLineEnd_ = last == '\n';
    lines_ = std::make_unique<ReverseLines>(fd_, size_);
    return true;
}

std::optional<std::string> LogBackwards::Earlier(std::size_t bytes) {
    if (!lines_) return std::string();
    const bool lastLine = start_ == size_;
    // The lines come newest first; the text is theirs oldest first.
    std::vector<std::string> taken;
    std::size_t length = 0;
    std::string_view line;
    std::int64_t offset = start_;
    while (length < bytes && lines_->Next(line, offset)) {
        taken.emplace_back(line);
        // The batch ends at the first line bringing length to bytes or more; lines arrive without
        // CR, so each is rejoined with LF alone.
        length += line.size() + 1;
        start_ = offset;
    }
    if (lines_->error() != 0) {
        errno = lines_->error();
        return std::nullopt;
    }
    std::string text;
    text.reserve(length);
    for (auto it = taken.rbegin(); it != taken.rend(); ++it) {
        text += *it;
        text += '\n';
    }
    // Only the first batch holds the last line: a log ending "b" unterminated gives "a\nb\n", cut
    // to "a\nb".
    if (lastLine && !endsWithLineEnd_ && !text.empty()) text.pop_back();
    return text;
}

}  // namespace history
