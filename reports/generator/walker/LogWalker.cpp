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

// Where the line that begins at `at` ends (its line feed), if it does.
std::optional<std::size_t> LineFeedAfter(std::string_view text, std::size_t at) {
    const void* found = std::memchr(text.data() + at, '\n', text.size() - at);
    if (found == nullptr) return std::nullopt;
    return static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
}

// What the walk takes of a line as it stands before its line feed: the CR
// before the line feed dropped, the blanks at both ends trimmed.
std::string_view WalkedLine(std::string_view raw) {
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    return LogColumns::Trim(raw);
}

}  // namespace

std::optional<std::string_view> NextLineOf(std::string_view text, std::size_t& at) {
    while (at < text.size()) {
        const std::optional<std::size_t> lineFeed = LineFeedAfter(text, at);
        if (!lineFeed) return std::nullopt;
        const std::string_view line = WalkedLine(text.substr(at, *lineFeed - at));
        at = *lineFeed + 1;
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
    // Keep the part of a line not walked yet, at the front: never more
    // than a record's line, so the block has room.
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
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
        const std::optional<std::size_t> lineFeed = LineFeedAfter(held, begin_);
        if (!lineFeed) {
            // A line that already runs past any record's length: its
            // beginning is kept, the rest read past up to its line feed.
            if (!overlong_ && end_ - begin_ > kLongestLogLine) {
                overlongHead_.assign(held.substr(begin_, kLongestLogLine + 1));
                overlong_ = true;
            }
            if (overlong_) begin_ = end_;
            if (!Fill()) return std::nullopt;
            continue;
        }
        const std::string_view raw = held.substr(begin_, *lineFeed - begin_);
        begin_ = *lineFeed + 1;
        if (overlong_) {
            overlong_ = false;
            return std::string_view(overlongHead_);
        }
        if (raw.size() > kLongestLogLine) return raw.substr(0, kLongestLogLine + 1);
        if (const std::string_view line = WalkedLine(raw); !line.empty()) return line;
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
