#include "reports/generator/walker/LogWalker.h"

#include "common/RuntimeError.h"
#include "platform/RegularFile.h"
#include "reports/generator/walker/LogColumns.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

constexpr const char* kSource = "fReport";
constexpr std::size_t kBlock = 1 << 20;

[[noreturn]] void AccessError(const std::string& path) {
    throw RuntimeError(75, kSource, "Path/File access error: " + path);
}

}  // namespace

std::optional<std::string_view> NextLineOf(std::string_view text, std::size_t& at) {
    while (at < text.size()) {
        const void* found = std::memchr(text.data() + at, '\n', text.size() - at);
        if (found == nullptr) return std::nullopt;
        const auto lineFeed = static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
        std::size_t end = lineFeed;
        if (end > at && text[end - 1] == '\r') --end;
        const std::string_view line = LogColumns::Trim(text.substr(at, end - at));
        at = lineFeed + 1;
        if (!line.empty()) return line;
    }
    return std::nullopt;
}

// --- a file

LogFileReader::LogFileReader(const std::string& path, bool missingIsEmpty) : path_(path) {
    fd_ = platform::OpenRegularFile(path);
    if (fd_ < 0) {
        if (errno == ENOENT && missingIsEmpty) {
            atEnd_ = true;
            return;
        }
        if (errno == ENOENT) throw RuntimeError(53, kSource, "File not found: " + path);
        AccessError(path);
    }
    buffer_.resize(kBlock);
}

LogFileReader::~LogFileReader() {
    if (fd_ >= 0) ::close(fd_);
}

bool LogFileReader::Fill() {
    if (atEnd_) return false;
    // Keep the part of a line not walked yet, at the front.
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
    // A line longer than the block: room for more of it.
    if (end_ == buffer_.size()) buffer_.resize(buffer_.size() * 2);
    for (;;) {
        const ssize_t n = ::read(fd_, buffer_.data() + end_, buffer_.size() - end_);
        if (n > 0) {
            end_ += static_cast<std::size_t>(n);
            return true;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) AccessError(path_);
        atEnd_ = true;
        return false;
    }
}

std::optional<std::string_view> LogFileReader::NextLine() {
    for (;;) {
        const std::string_view held(buffer_.data(), end_);
        if (const auto line = NextLineOf(held, begin_)) return line;
        if (!Fill()) return std::nullopt;
    }
}

// --- a text

std::optional<std::string_view> LogWalker::GetRecord(std::string_view text, std::size_t length,
                                                     std::int16_t stopFlag) {
    if (stopFlag == kReset) {
        Reset();
        return std::nullopt;
    }
    const auto line = NextLineOf(text.substr(0, std::min(length, text.size())), next_);
    if (!line) Reset();
    return line;
}
